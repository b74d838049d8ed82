// Telling a font's format from its first bytes, and reading it with the
// reader of that format.
#include "readers.h"

namespace rawfont {

namespace {

Face single(Font f)
{
	Face face;
	face.font = std::move(f);
	return face;
}

Face psfface(const std::string &d, int)
{
	return single(readpsf(d));
}
Face textface(const std::string &d, int)
{
	return single(readtext(d));
}
Face hexface(const std::string &d, int)
{
	return single(readhex(d));
}
Face listingface(const std::string &d, int)
{
	return single(readlisting(d));
}
Face sheetface(const std::string &d, int)
{
	return single(readsheet(d));
}
Face sourceface(const std::string &d, int)
{
	return single(readsource(d));
}
Face gfxsourceface(const std::string &d, int)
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
	{"a PSF console font", ispsf, psfface},
	{"a BDF, PCF, TrueType, OpenType or Windows font", isfreetype, readfreetype},
	{"a text drawing", istext, textface},
	{"a Unifont .hex font", ishex, hexface},
	{"a listing of onoff", islisting, listingface},
	{"source text of rawfont", issource, sourceface},
	{"an Adafruit GFX font of rawfont", isgfxsource, gfxsourceface},
	{"a PNG picture", ispng, sheetface},                     // rawfont's own sheet; any other needs --grid
	{"a gzip-compressed file within one", gzipped, nullptr}, // gzip is unpacked once
	{"an ELF program or library", iself, nullptr},
	{"a ZIP archive", iszip, nullptr},
};

} // namespace

std::string readernames()
{
	std::string s;
	for (const Reader &r : readers)
		if (r.read)
			s += (s.empty() ? "" : "; ") + std::string(r.name);
	return s;
}

Face loadfont(const std::string &data, const std::string &filename, int rows, int size, int width, bool gunzipped,
	      Grid grid, int shifted, Rendering rendering)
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
	} else if (reader && reader->probe == isfreetype)
		face = readfreetype(data, size, rendering);
	else if (reader && reader->read)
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
