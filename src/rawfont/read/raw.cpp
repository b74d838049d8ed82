// The raw layout that rawfont writes: glyphs of `rows` bytes, a byte a
// row, one after another, of any number.
#include <memory>

#include "readers.h"

namespace rawfont {

Font readraw(const std::string &d, int rows)
{
	size_t height = static_cast<size_t>(rows);
	if (d.size() % height)
		fail("a raw font of " + std::to_string(rows) + " rows a glyph is a multiple of " + std::to_string(rows) +
		     " bytes long; this one has " + std::to_string(d.size()));
	size_t count = d.size() / height;
	Font f;
	f.format = "raw";
	f.width = 8;
	f.height = rows;
	f.ascent = rows;
	f.glyphs = static_cast<long>(count);
	f.defaultpage = "font";
	f.nochars = "has no Unicode map";
	f.bycode = [count](uint32_t n) { return n < count ? static_cast<long>(n) : noglyph; };
	auto bytes = std::make_shared<const std::string>(d);
	f.load = [bytes, rows, height](long i, Glyph &g) { rowglyph(*bytes, static_cast<size_t>(i) * height, 8, rows, g); };
	return f;
}

} // namespace rawfont
