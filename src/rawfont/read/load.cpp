// Reading the input whole under a cap, and telling its format from its
// first bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "readers.h"

namespace rawfont {

namespace {

[[noreturn]] void toolarge()
{
	fail(std::string("larger than ") + maxinputtext + ", more than any bitmap font");
}

// A file's bytes, read into their string from the size that fstat gave
// (0 for a pipe), with a byte more for the read that finds the end, and
// grown as the reads go on.
std::string readfd(int fd, size_t size)
{
	if (size > maxinput)
		toolarge();
	std::string data(size ? size + 1 : 1 << 12, '\0');
	size_t have = 0;
	for (;;) {
		if (have == data.size())
			data.resize(std::min(data.size() * 2, maxinput + 1));
		ssize_t n = read(fd, &data[have], data.size() - have);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			fail("cannot read:");
		if (n == 0) {
			data.resize(have);
			return data;
		}
		have += static_cast<size_t>(n);
		if (have > maxinput)
			toolarge();
	}
}

} // namespace

std::string readinput(const std::string &path, bool *gunzipped)
{
	bool in = path == "-";
	int fd = in ? 0 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		fail("cannot open:");
	struct stat st;
	std::string data;
	try {
		bool known = fstat(fd, &st) == 0;
		if (known && S_ISDIR(st.st_mode))
			fail("is a directory");
		data = readfd(fd, known && S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0);
	} catch (const Failure &) {
		if (!in)
			close(fd);
		throw;
	}
	if (!in)
		close(fd);
	bool packed = gzipped(data);
	if (packed)
		data = gunzip(data, maxinput);
	if (gunzipped)
		*gunzipped = packed;
	if (data.empty())
		fail("is empty");
	return data;
}

namespace {

Face single(Font f)
{
	Face face;
	face.font = std::move(f);
	return face;
}

Face psf(const std::string &d, int)
{
	return single(readpsf(d));
}
Face text(const std::string &d, int)
{
	return single(readtext(d));
}
Face hex(const std::string &d, int)
{
	return single(readhex(d));
}
Face listing(const std::string &d, int)
{
	return single(readlisting(d));
}
Face sheet(const std::string &d, int)
{
	return single(readsheet(d));
}
Face source(const std::string &d, int)
{
	return single(readsource(d));
}
Face gfxsource(const std::string &d, int)
{
	return single(readgfxsource(d));
}
bool iself(const std::string &d)
{
	return starts(d, "\x7f"
			 "ELF");
}
bool iszip(const std::string &d)
{
	return starts(d, "PK\x03\x04");
}

// The formats told by their bytes, in the order they are tried: a name,
// the probe, and the reader; a kind of file that is no font has none.
struct Reader {
	const char *name;
	bool (*probe)(const std::string &);
	Face (*read)(const std::string &data, int size);
};
constexpr Reader readers[] = {
	{"a PSF console font", ispsf, psf},
	{"a BDF, PCF, TrueType, OpenType or Windows font", isfreetype, readfreetype},
	{"a text drawing", istext, text},
	{"a Unifont .hex font", ishex, hex},
	{"a listing of onoff", islisting, listing},
	{"source text of rawfont", issource, source},
	{"an Adafruit GFX font of rawfont", isgfxsource, gfxsource},
	{"a PNG picture", ispng, sheet},                         // rawfont's own sheet; any other needs --grid
	{"a gzip-compressed file within one", gzipped, nullptr}, // gzip is unpacked once
	{"an ELF program or library", iself, nullptr},
	{"a ZIP archive", iszip, nullptr},
};

} // namespace

Face loadfont(const std::string &data, const std::string &filename, int rows, int size, int width, bool gunzipped,
	      Grid grid, int shifted)
{
	Face face;
	const Reader *reader = nullptr;
	for (const Reader &r : readers)
		if (!reader && r.probe(data))
			reader = &r;
	if (shifted >= 0) {
		if (!reader || reader->probe != islisting)
			refuse(std::string("--shifted reads a listing of onoff") +
			       (reader ? std::string("; this is ") + reader->name
				       : std::string(", which this is not")));
		face = single(readlisting(data, shifted));
	} else if (grid.width > 0) {
		if (!ispng(data))
			fail(std::string("--grid reads a PNG picture") +
			     (reader ? std::string("; this is ") + reader->name : std::string(", which this is not")));
		face = single(readgrid(data, grid.width, grid.height));
	} else if (rows > 0) {
		try {
			face = single(readraw(data, rows, width));
		} catch (const Failure &e) { // say what it is where that is why
			fail(e.msg + (reader && reader->read
					      ? std::string(" (it is ") + reader->name + ", read without -h)"
					      : ""));
		}
	} else if (reader && reader->read)
		face = reader->read(data, size);
	else if (reader)
		fail(std::string("is ") + reader->name + ", not a font");
	else if (gunzipped)
		fail("is gzip-compressed, and what it holds is no format rawfont reads (a raw font needs -h ROWS)");
	else
		fail("cannot tell its format (a raw font needs -h ROWS)");
	if (face.font.name.empty())
		face.font.name = filename == "-" ? "standard input" : leafname(filename);
	if (face.sizes.at) // each size keeps the face's name, or the file's
		face.sizes.at = [at = face.sizes.at, name = face.font.name](int n) {
			Font f = at(n);
			f.name = name;
			return f;
		};
	return face;
}

} // namespace rawfont
