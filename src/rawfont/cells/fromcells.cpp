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

} // namespace

GlyphSet glyphsfromcells(const Cells &c)
{
	GlyphSet s;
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
	}
	return s;
}

} // namespace rawfont
