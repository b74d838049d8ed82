// The glyph of each code, placed in an 8-pixel cell on the font's
// baseline, with the codes that had no glyph and the glyphs that did not
// fit.
#include <algorithm>

#include "font.h"

namespace rawfont {

namespace {

// The glyph that code n stands for under the page, or noglyph.
long pick(const Font &f, const std::string &page, int n, long &ch)
{
	if (page == "font") {
		long g = f.bycode(static_cast<uint32_t>(n));
		ch = g == noglyph ? -1 : f.codeischar ? n : f.charof ? f.charof(g) : -1;
		return g;
	}
	ch = pagechar(page, n);
	return ch < 0 ? noglyph : f.bychar(static_cast<uint32_t>(ch));
}

} // namespace

Cells makecells(const Font &f, const std::string &page, int count, bool crop)
{
	if (page == "font" && !f.bycode)
		fail("a " + f.format + " font has no order of its own: give a code page with -c");
	if (page != "font" && !f.bychar)
		fail(f.nochars + ": only -c font serves it");
	if (f.height < 1)
		fail("a cell of no rows");
	if (f.height > 64)
		fail("a cell of " + std::to_string(f.height) + " rows is taller than 64, the most onoff reads");

	Cells c;
	c.height = f.height;
	c.count = count;
	c.page = page;
	c.bytes.assign(static_cast<size_t>(count) * static_cast<size_t>(f.height), 0);
	c.chars.assign(static_cast<size_t>(count), -1);
	std::vector<long> index(static_cast<size_t>(count));
	for (int n = 0; n < count; n++) {
		index[static_cast<size_t>(n)] = pick(f, page, n, c.chars[static_cast<size_t>(n)]);
		if (index[static_cast<size_t>(n)] == noglyph)
			c.missing.push_back(n);
	}
	std::vector<Glyph> glyphs(static_cast<size_t>(count));
	c.width = f.width;
	for (int n = 0; n < count; n++)
		if (index[static_cast<size_t>(n)] != noglyph) {
			glyphs[static_cast<size_t>(n)] = f.load(index[static_cast<size_t>(n)]);
			if (!f.width) // a proportional face: as wide as its widest glyph
				c.width = std::max(c.width, glyphs[static_cast<size_t>(n)].advance);
		}
	if (c.width > 8 && !crop)
		fail("the font is " + std::to_string(c.width) +
		     " pixels wide, the cell 8 (--crop keeps what lies inside the cell)");

	for (int n = 0; n < count; n++) {
		const Glyph &g = glyphs[static_cast<size_t>(n)];
		unsigned char *rows = &c.bytes[static_cast<size_t>(n) * static_cast<size_t>(f.height)];
		bool cut = false;
		for (int y = 0; y < g.h; y++)
			for (int x = 0; x < g.w; x++) {
				if (!g.px[static_cast<size_t>(y * g.w + x)])
					continue;
				long cx = static_cast<long>(g.left) + x, cy = static_cast<long>(f.ascent) - g.top + y;
				if (cx < 0 || cx > 7 || cy < 0 || cy >= f.height)
					cut = true;
				else
					rows[cy] = static_cast<unsigned char>(rows[cy] | 0x80 >> cx);
			}
		if (cut) {
			c.unfit.push_back(n);
			if (!crop)
				std::fill(rows, rows + f.height, 0);
		}
	}
	return c;
}

} // namespace rawfont
