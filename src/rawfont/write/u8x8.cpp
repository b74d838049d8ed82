// u8x8's tile font: the first code, the last, the tiles across and down a
// glyph, then every code's tiles from the first to the last, row by row,
// a tile 8 bytes of columns, the top pixel in bit 0.  The tiles' bottom
// row is the lowest ink row of the glyphs, x = 0 the origin (a glyph that
// starts left of it is moved to it); a code without a glyph is blank.
#include <algorithm>

#include "fonts.h"
#include "screens.h"

namespace rawfont {

FontFile u8x8font(const GlyphSet &s, const std::string &name, const std::string &title)
{
	FontFile out;
	std::vector<const Boxed *> glyphs; // by code
	long past = 0;
	int bottom = 0, top = 0, right = 1;
	bool any = false;
	for (const Boxed &g : s.glyphs) {
		if (g.code < 0 || g.code > 255) {
			past++;
			continue;
		}
		glyphs.push_back(&g);
		if (g.width == 0)
			continue;
		bottom = any ? std::min(bottom, g.y) : g.y;
		top = any ? std::max(top, g.y + g.height) : g.y + g.height;
		right = std::max(right, std::max(g.x, 0) + g.width);
		any = true;
	}
	std::stable_sort(glyphs.begin(), glyphs.end(),
			 [](const Boxed *a, const Boxed *b) { return a->code < b->code; });
	if (past)
		out.notes.push_back(counted(past, "glyph") + " past code 255 left out: u8x8's codes end there");
	if (glyphs.empty())
		refuse("no glyph of a code from 0 to 255 to write in u8x8's tile font");
	int tw = (right + 7) / 8, th = std::max(1, (top - bottom + 7) / 8);
	long first = glyphs.front()->code, last = glyphs.back()->code;
	std::string bytes = {static_cast<char>(first), static_cast<char>(last), static_cast<char>(tw),
			     static_cast<char>(th)};
	size_t tiles = static_cast<size_t>(tw * th), start = bytes.size();
	bytes.resize(start + static_cast<size_t>(last - first + 1) * tiles * 8, '\0');
	int high = bottom + th * 8 - 1; // the height of the tiles' top row above the baseline
	for (const Boxed *g : glyphs)
		for (int row = 0; row < g->height; row++)
			for (int col = 0; col < g->width; col++) {
				if (!g->level(col, row))
					continue;
				int x = std::max(g->x, 0) + col, y = high - (g->y + g->height - 1 - row);
				size_t tile = static_cast<size_t>((y / 8) * tw + x / 8),
				       at = start + (static_cast<size_t>(g->code - first) * tiles + tile) * 8 +
					    static_cast<size_t>(x % 8);
				bytes[at] = static_cast<char>(bytes[at] | 1 << (y % 8));
			}
	out.what = "u8x8 tile font of " + counted(last - first + 1, "code") + " (" + hexcode(first) + " to " +
		   hexcode(last) + "), " + std::to_string(tw) + "x" + std::to_string(th) + " tiles, " +
		   counted(static_cast<long>(bytes.size()), "byte");
	out.data = carray(bytes, name, "U8X8_FONT_SECTION",
			  "made by rawfont from " + title + ": " + out.what + "; include it after u8x8.h");
	out.next = "for u8x8: include FILE after u8x8.h, then u8x8_SetFont(&u8x8, " + name + ")";
	return out;
}

} // namespace rawfont
