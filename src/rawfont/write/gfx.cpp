// The Adafruit GFX font format: a C header of three tables.  The bitmap
// holds each glyph cut to the box of its ink, its rows bit after bit, the
// first pixel in bit 7, each glyph from a byte of its own; the glyph table
// gives each glyph's offset in it, its box, its advance and the box's
// offset from the cursor, which stands on the baseline (y grows
// downward); the font record points at both and gives the codes and the
// line's advance.  GFXglyph and GFXfont are the library's own types,
// which the header uses without defining them.
#include <algorithm>
#include <vector>

#include "write.h"

namespace rawfont {

namespace {

// The format's fields of a byte: a cell always fits them.
static_assert(maxwidth <= 255 && maxrows <= 255, "a glyph's box, its advance and the line fit a byte");
constexpr size_t maxbitmap = 65535;

// The box of a glyph's ink in its cell; w == 0 for none.
struct Box {
	int x = 0, w = 0, h = 0;
	int y = 0;
};

Box inkbox(const Cells &c, int n)
{
	int x0 = c.cellwidth, y0 = c.height, y1 = -1;
	int x1 = -1;
	for (int y = 0; y < c.height; y++) {
		uint32_t r = c.row(n, y);
		if (!r)
			continue;
		y0 = std::min(y0, y);
		y1 = y;
		x0 = std::min(x0, __builtin_clz(r));
		x1 = std::max(x1, 31 - __builtin_ctz(r));
	}
	if (y1 < 0)
		return {};
	Box b;
	b.x = x0, b.y = y0, b.w = x1 - x0 + 1, b.h = y1 - y0 + 1;
	return b;
}

} // namespace

std::string gfxfont(const Cells &c, const Source &how)
{
	const Dialect &d = *how.dialect;
	// The advance of a monospace face: the font's own width, where the
	// cell is wider.
	int mono = c.width > 0 && c.width < c.cellwidth ? c.width : c.cellwidth;
	std::string bitmap, glyphs;
	size_t size = 0;
	for (int n = how.first; n <= how.last; n++) {
		Box b = inkbox(c, n);
		std::string name = glyphcomment(d, n, c.chars[static_cast<size_t>(n)]);
		int yoff = b.w ? b.y - c.baseline : 0;
		if (yoff < -128 || yoff > 127)
			fail("the glyph of " + hexcode(n) + " stands " + std::to_string(-yoff) +
			     " rows above the baseline, past the Adafruit GFX font format's yOffset of -128 to 127");
		int advance = c.advances.empty() ? mono : c.advances[static_cast<size_t>(n)];
		glyphs += "\t{ " + std::to_string(size) + ", " + std::to_string(b.w) + ", " + std::to_string(b.h) +
			  ", " + std::to_string(advance) + ", " + std::to_string(b.x) + ", " + std::to_string(yoff) +
			  " }, /* " + name + " */\n";
		if (!b.w)
			continue;
		bitmap += "\t/* " + name + ", " + std::to_string(b.w) + "x" + std::to_string(b.h) + "\n";
		unsigned acc = 0, bits = 0;
		std::vector<unsigned> bytes;
		for (int y = b.y; y < b.y + b.h; y++) {
			bitmap += "\t   ";
			for (int x = b.x; x < b.x + b.w; x++) {
				bool on = c.pixel(n, y, x);
				bitmap += on ? '#' : '.';
				acc = acc << 1 | (on ? 1u : 0u);
				if (++bits == 8)
					bytes.push_back(acc), acc = bits = 0;
			}
			bitmap += "\n";
		}
		if (bits)
			bytes.push_back(acc << (8 - bits));
		bitmap += "\t */";
		for (size_t k = 0; k < bytes.size(); k++)
			bitmap += (k % 12 ? " " : "\n\t") + hexcode(static_cast<long>(bytes[k])) + ",";
		bitmap += "\n";
		size += bytes.size();
	}
	if (size > maxbitmap)
		fail("the bitmap is " + std::to_string(size) +
		     " bytes, more than the 65535 that the Adafruit GFX font format holds");
	if (!size) // no glyph has a pixel: C takes no empty table
		bitmap = "\t0x00\n";
	int count = how.last - how.first + 1;
	std::string s = "/* " + commentsafe(d, "made by rawfont from " + how.title) + ": " + std::to_string(count) +
			" glyphs (codes " + hexcode(how.first) + " to " + hexcode(how.last) + "), " +
			std::to_string(size) + " bytes of bitmap, lines of " + std::to_string(c.height) +
			" rows, code page " + c.page + ", in the Adafruit GFX font format */\n";
	s += "#include <stdint.h>\n#ifdef __AVR__\n#include <avr/pgmspace.h>\n#elif !defined(PROGMEM)\n#define PROGMEM\n#endif\n\n";
	s += "const uint8_t " + how.label + "_bitmaps[] PROGMEM = {\n" + bitmap + "};\n\n";
	s += "const GFXglyph " + how.label + "_glyphs[] PROGMEM = {\n" + glyphs + "};\n\n";
	s += "const GFXfont " + how.label + " PROGMEM = { (uint8_t *)" + how.label + "_bitmaps, (GFXglyph *)" +
	     how.label + "_glyphs, " + hexcode(how.first) + ", " + hexcode(how.last) + ", " + std::to_string(c.height) +
	     " };\n";
	return s;
}

} // namespace rawfont
