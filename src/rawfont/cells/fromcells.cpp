#include "fromcells.h"

#include <algorithm>

namespace rawfont {

namespace {

// The glyph of code n cut to its ink; 0 x 0 where it has none.
Boxed boxed(const Cells &c, int n, int advance)
{
	Boxed b;
	b.code = n;
	if (static_cast<size_t>(n) < c.chars.size() && c.chars[static_cast<size_t>(n)] >= 0)
		b.chars.push_back(static_cast<uint32_t>(c.chars[static_cast<size_t>(n)]));
	if (static_cast<size_t>(n) < c.also.size())
		for (long ch : c.also[static_cast<size_t>(n)])
			b.chars.push_back(static_cast<uint32_t>(ch));
	if (static_cast<size_t>(n) < c.sequences.size())
		b.sequences = c.sequences[static_cast<size_t>(n)];
	b.advance = advance;
	int x0 = 32, x1 = -1, y0 = -1, y1 = -1;
	for (int y = 0; y < c.height; y++)
		if (uint32_t r = c.row(n, y)) {
			y0 = y0 < 0 ? y : y0;
			y1 = y;
			x0 = std::min(x0, __builtin_clz(r));
			x1 = std::max(x1, 31 - __builtin_ctz(r));
		}
	if (y1 < 0)
		return b;
	b.x = x0;
	b.y = c.baseline - 1 - y1;
	b.width = x1 - x0 + 1;
	b.height = y1 - y0 + 1;
	for (int y = y0; y <= y1; y++)
		for (int x = x0; x <= x1; x++)
			b.pixels.push_back(c.pixel(n, y, x) ? 1 : 0);
	return b;
}

// The font's own glyph of the cell's character, where it is the one in
// the cell (its rows those of the cell, at the cell's baseline): its finer
// advance where the cells keep advances, and at bpp above 1 its levels
// cut to the box of those above 0; else false.
bool fromfont(const Cells &c, int n, const Font &font, int bpp, Boxed &b)
{
	long ch = static_cast<size_t>(n) < c.chars.size() ? c.chars[static_cast<size_t>(n)] : -1;
	long gi = ch >= 0 && font.bychar ? font.bychar(static_cast<uint32_t>(ch)) : noglyph;
	if (gi == noglyph)
		return false;
	Glyph g;
	font.load(gi, g);
	if (bpp > 1 && (g.bpp != bpp || g.levels.size() != g.rows.size() * rowbits))
		return false;
	// Glyph row r is cell row r + shift.
	long shift = c.baseline - g.top;
	for (int y = 0; y < c.height; y++) {
		long r = y - shift;
		uint64_t want = r >= 0 && r < static_cast<long>(g.rows.size()) ? g.rows[static_cast<size_t>(r)] : 0;
		if (want != c.row(n, y))
			return false;
	}
	if (!c.advances.empty() && g.advance == b.advance)
		b.fineadvance = g.fineadvance;
	if (bpp == 1)
		return true;
	int x0 = rowbits, x1 = -1, r0 = -1, r1 = -1;
	for (size_t r = 0; r < g.rows.size(); r++)
		for (int x = 0; x < rowbits; x++)
			if (g.levels[r * rowbits + static_cast<size_t>(x)]) {
				r0 = r0 < 0 ? static_cast<int>(r) : r0;
				r1 = static_cast<int>(r);
				x0 = std::min(x0, x), x1 = std::max(x1, x);
			}
	b.pixels.clear();
	b.width = b.height = b.x = b.y = 0;
	if (r1 < 0)
		return true;
	b.x = x0;
	b.y = g.top - r1 - 1;
	b.width = x1 - x0 + 1;
	b.height = r1 - r0 + 1;
	for (int r = r0; r <= r1; r++)
		for (int x = x0; x <= x1; x++)
			b.pixels.push_back(g.levels[static_cast<size_t>(r) * rowbits + static_cast<size_t>(x)]);
	return true;
}

} // namespace

GlyphSet glyphsfromcells(const Cells &c, const Font *font, int bpp)
{
	GlyphSet s;
	s.bpp = bpp;
	s.ascent = c.baseline;
	s.descent = c.height - c.baseline;
	s.lineheight = c.height;
	s.proportional = c.proportional && !c.advances.empty();
	int mono = c.width > 0 && c.width < c.cellwidth ? c.width : c.cellwidth;
	std::vector<bool> missing(static_cast<size_t>(c.count), false);
	for (int n : c.missing)
		missing[static_cast<size_t>(n)] = true;
	for (int n = 0; n < c.count; n++) {
		if (missing[static_cast<size_t>(n)]) {
			s.missing.push_back(n);
			continue;
		}
		s.glyphs.push_back(boxed(c, n, c.advances.empty() ? mono : c.advances[static_cast<size_t>(n)]));
		if (!(font && fromfont(c, n, *font, bpp, s.glyphs.back())) && bpp > 1)
			for (uint8_t &v : s.glyphs.back().pixels)
				v = static_cast<uint8_t>(v ? (1 << bpp) - 1 : 0);
	}
	return s;
}

} // namespace rawfont
