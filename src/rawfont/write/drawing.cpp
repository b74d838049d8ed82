// The text drawing of the cells, which the text reader reads back to the
// same bytes.  Blank glyphs are left out; above each drawn glyph a
// comment gives its character, where it is known.
#include "write.h"

namespace rawfont {

std::string drawing(const Cells &c, const std::string &source)
{
	std::string s = "; " + source + ", code page " + c.page + "\n";
	s += "height " + std::to_string(c.height) + "\nglyphs " + std::to_string(c.count) + "\n";
	if (c.cellwidth != 8)
		s += "width " + std::to_string(c.cellwidth) + "\n";
	size_t glyphbytes = static_cast<size_t>(c.rowbytes() * c.height);
	for (int g = 0; g < c.count; g++) {
		const unsigned char *rows = &c.bytes[static_cast<size_t>(g) * glyphbytes];
		bool blank = true;
		for (size_t k = 0; k < glyphbytes; k++)
			blank = blank && !rows[k];
		if (blank)
			continue;
		s += "\n";
		long ch = c.chars[static_cast<size_t>(g)];
		if (ch >= 0) {
			s += "; " + codepoint(ch);
			if (ch >= 0x20 && ch != 0x7f && (ch < 0x80 || ch >= 0xa0))
				s += " " + utf8(static_cast<uint32_t>(ch));
			s += "\n";
		}
		s += "glyph " + hexnum(static_cast<unsigned long>(g), 2) + "\n";
		for (int y = 0; y < c.height; y++) {
			uint32_t r = c.row(g, y);
			for (int x = 0; x < c.cellwidth; x++)
				s += r >> (31 - x) & 1 ? '#' : '.';
			s += '\n';
		}
	}
	return s;
}

} // namespace rawfont
