// Reading the input whole, gunzipping it under a cap, and telling its
// format from its first bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "font.h"

namespace rawfont {

// Does not return, so callers holding a descriptor or a zlib stream must release it first, as
// readinput and gunzip do.
void fail(const std::string &msg)
{
	throw Failure{msg};
}

// Unpacks rows padded to whole bytes, high bit first: at width 9 a row takes 2 bytes, and pixel 8
// is the top bit of the second. The caller must ensure that d holds height such rows from at.
Glyph rowglyph(const std::string &d, size_t at, int width, int height)
{
	Glyph g;
	g.w = width;
	g.h = height;
	g.top = height;
	g.advance = width;
	g.px.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
	size_t rowbytes = (static_cast<size_t>(width) + 7) / 8;
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++) {
			unsigned b = static_cast<unsigned char>(d[at + static_cast<size_t>(y) * rowbytes + static_cast<size_t>(x) / 8]);
			g.px[static_cast<size_t>(y * width + x)] = static_cast<unsigned char>(b >> (7 - x % 8) & 1);
		}
	return g;
}

// Steps i past one line and trims its trailing blanks and carriage return. An empty line still
// returns true, while a final newline adds no extra line.
bool nextline(const std::string &d, size_t &i, std::string &line)
{
	if (i >= d.size())
		return false;
	size_t nl = d.find('\n', i);
	// A last line without a newline leaves i at size + 1, which the test at the top also takes as
	// the end.
	if (nl == std::string::npos)
		nl = d.size();
	size_t end = nl;
	while (end > i && (d[end - 1] == '\r' || d[end - 1] == ' ' || d[end - 1] == '\t'))
		end--;
	line.assign(d, i, end - i);
	i = nl + 1;
	return true;
}

namespace {

bool gzipped(const std::string &data)
{
	return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
	       static_cast<unsigned char>(data[1]) == 0x8b;
}

// Inflates every gzip member in turn; a result past cap is refused before
// it is unpacked further, so a small bomb costs no more than cap.
std::string gunzip(const std::string &data, size_t cap)
{
	// Zeroed fields select zlib's default allocators; adding 16 to the window bits makes it expect
	// a gzip header.
	z_stream z{};
	if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
		fail("cannot start gunzip");
	std::string out;
	char buf[1 << 16];
	z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
	z.avail_in = static_cast<uInt>(data.size());
	int rc = Z_OK;
	// Stops only when a member has ended and no input is left, so bytes after a member are read as
	// another one.
	while (rc != Z_STREAM_END || z.avail_in > 0) {
		if (rc == Z_STREAM_END) { // another member follows
			if (inflateReset(&z) != Z_OK)
				break;
		}
		z.next_out = reinterpret_cast<Bytef *>(buf);
		z.avail_out = sizeof buf;
		rc = inflate(&z, Z_NO_FLUSH);
		size_t got = sizeof buf - z.avail_out;
		if (rc != Z_OK && rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && got)) {
			inflateEnd(&z);
			fail(rc == Z_BUF_ERROR ? "compressed data cut short" : "broken compressed data");
		}
		// Checked before appending, so out never grows past cap and at most one buffer is unpacked
		// in excess.
		if (out.size() + got > cap) {
			inflateEnd(&z);
			fail("unpacks to more than 64 MiB, more than any bitmap font");
		}
		out.append(buf, got);
		if (rc == Z_BUF_ERROR && z.avail_in == 0) {
			inflateEnd(&z);
			fail("compressed data cut short");
		}
	}
	inflateEnd(&z);
	return out;
}

} // namespace

// Standard input is descriptor 0 and is left open, hence the tests of fd before each close after
// reading starts.
std::string readinput(const std::string &path)
{
	int fd = path == "-" ? 0 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		fail(std::string("cannot open: ") + strerror(errno));
	struct stat st;
	if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
		close(fd);
		fail("is a directory");
	}
	std::string data;
	char buf[1 << 16];
	for (;;) {
		ssize_t n = read(fd, buf, sizeof buf);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0) {
			// Saved because close may change errno.
			int e = errno;
			if (fd)
				close(fd);
			fail(std::string("cannot read: ") + strerror(e));
		}
		if (n == 0)
			break;
		if (data.size() + static_cast<size_t>(n) > maxinput) {
			if (fd)
				close(fd);
			fail("larger than 64 MiB, more than any bitmap font");
		}
		data.append(buf, static_cast<size_t>(n));
	}
	if (fd)
		close(fd);
	// The cap applies twice, to the bytes read and to the unpacked result. Only one layer of gzip
	// is removed.
	if (gzipped(data))
		data = gunzip(data, maxinput);
	// Tested after unpacking, so a gzip file of nothing is refused too.
	if (data.empty())
		fail("is empty");
	return data;
}

// A given row count skips detection altogether. Otherwise the first test that accepts the data
// decides, so their order matters; size reaches only the FreeType reader.
Font loadfont(const std::string &data, const std::string &filename, int rows, int size)
{
	Font f;
	if (rows > 0)
		f = readraw(data, rows);
	else if (ispsf(data))
		f = readpsf(data);
	else if (isfreetype(data))
		f = readfreetype(data, size);
	else if (istext(data))
		f = readtext(data);
	else if (ishex(data))
		f = readhex(data);
	else
		fail("cannot tell the format of {} (a raw font needs -h ROWS)");
	// A font without a name of its own takes the file's: "fonts/a.fnt" gives "a.fnt".
	if (f.name.empty()) {
		size_t slash = filename.rfind('/');
		f.name = filename == "-" ? "standard input" : filename.substr(slash == std::string::npos ? 0 : slash + 1);
	}
	return f;
}

} // namespace rawfont
