// The text drawing of the cells, which the text reader reads back to the
// same bytes.  Blank glyphs are left out; above each drawn glyph a
// comment gives its character, where it is known.
#include <algorithm>
#include <cstring>

#include "write.h"

namespace rawfont {

namespace {

// The eight pixels of each byte, bit 7 first, as the drawing writes them.
struct Pictures {
	char of[256][8];
	Pictures()
	{
		for (int b = 0; b < 256; b++)
			for (int x = 0; x < 8; x++)
				of[b][x] = b & 0x80 >> x ? '#' : '.';
	}
};

} // namespace

std::string drawing(const Cells &c, const std::string &source)
{
	std::string s = "; " + source + ", code page " + c.page + "\n";
	s += "height " + std::to_string(c.height) + "\nglyphs " + std::to_string(c.count) + "\n";
	if (c.cellwidth != 8)
		s += "width " + std::to_string(c.cellwidth) + "\n";
	static const Pictures pictures;
	const auto &picture = pictures.of;
	size_t glyphbytes = static_cast<size_t>(c.rowbytes() * c.height);
	s.reserve(s.size() + static_cast<size_t>(c.count) * (static_cast<size_t>(c.height * (c.cellwidth + 1)) + 32));
	for (int g = 0; g < c.count; g++) {
		const unsigned char *rows = &c.bytes[static_cast<size_t>(g) * glyphbytes];
		bool blank = true;
		for (size_t k = 0; k < glyphbytes; k++)
			blank = blank && !rows[k];
		if (blank)
			continue;
		long ch = c.chars[static_cast<size_t>(g)];
		if (ch >= 0) {
			s += "\n; ";
			s += codepoint(ch);
			if (ch >= 0x20 && ch != 0x7f && (ch < 0x80 || ch >= 0xa0)) {
				s += ' ';
				s += utf8(static_cast<uint32_t>(ch));
			}
		}
		s += "\nglyph ";
		s += hexnum(static_cast<unsigned long>(g), 2);
		s += '\n';
		// Each row in place, eight pixels at a time from a byte's picture.
		size_t w = static_cast<size_t>(c.cellwidth), rb = static_cast<size_t>(c.rowbytes()), at = s.size();
		s.resize(at + static_cast<size_t>(c.height) * (w + 1));
		char *p = &s[at];
		for (int y = 0; y < c.height; y++, rows += rb) {
			size_t k = 0, x = 0;
			for (; x + 8 <= w; k++, x += 8) // whole bytes: a copy of a fixed length
				memcpy(p + x, picture[rows[k]], 8);
			if (x < w)
				memcpy(p + x, picture[rows[k]], w - x);
			p += w;
			*p++ = '\n';
		}
	}
	return s;
}

} // namespace rawfont
