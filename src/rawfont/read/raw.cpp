// The raw layout that rawfont writes: glyphs of `rows` rows of
// (width + 7) / 8 bytes, bit 7 of a row's first byte its leftmost pixel,
// one after another, of any number.
#include <memory>

#include "readers.h"

namespace rawfont {

Font readraw(const std::string &d, int rows, int width)
{
	size_t height = static_cast<size_t>(rows), rowbytes = (static_cast<size_t>(width) + 7) / 8,
	       glyph = height * rowbytes;
	if (d.size() % glyph)
		fail("a raw font of " + std::to_string(rows) + " rows" +
		     (rowbytes > 1 ? " of " + std::to_string(rowbytes) + " bytes" : "") + " a glyph is a multiple of " +
		     std::to_string(glyph) + " bytes long; this one has " + std::to_string(d.size()));
	size_t count = d.size() / glyph;
	Font f;
	f.format = "raw";
	f.width = width;
	f.height = rows;
	f.ascent = rows;
	f.glyphs = static_cast<long>(count);
	f.defaultpage = "font";
	f.nochars = "has no Unicode map";
	f.bycode = [count](uint32_t n) { return n < count ? static_cast<long>(n) : noglyph; };
	auto bytes = std::make_shared<const std::string>(d);
	f.load = [bytes, rows, width, glyph](long i, Glyph &g) {
		rowglyph(*bytes, static_cast<size_t>(i) * glyph, width, rows, g);
	};
	f.bitmap = reinterpret_cast<const unsigned char *>(bytes->data());
	return f;
}

} // namespace rawfont
