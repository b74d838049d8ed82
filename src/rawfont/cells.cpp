// The glyph of each code, placed in a cell 8 pixels wide, or as wide as
// the font or as the cell asked for, on the font's
// baseline, with the codes that had no glyph and the glyphs that did not
// fit; and the size of a scalable font that fits a cell.
#include <algorithm>
#include <map>
#include <set>

#include "cells.h"

namespace rawfont {

namespace {

// The font's glyph of a character: through its own map, or through the
// page that says what its codes mean.
struct Chars {
	const Font &f;
	const Page *codes = nullptr; // what the font's codes mean, or null
	std::map<long, uint32_t> code; // character -> the first code that has it

	// A code's own character comes before another code's further one;
	// a code in reverse video does not show its character.
	Chars(const Font &font, const Page *from) : f(font), codes(from)
	{
		if (!codes)
			return;
		for (int n = 255; n >= 0; n--)
			if (codes->chars[n] >= 0 && !codes->reverse[n])
				code[codes->chars[n]] = static_cast<uint32_t>(n);
		for (const auto &[n, more] : codes->also) // (no map gives a code in reverse video more)
			for (long ch : more)
				code.emplace(ch, static_cast<uint32_t>(n));
	}
	bool any() const { return codes ? static_cast<bool>(f.bycode) : static_cast<bool>(f.bychar); }
	long glyph(long ch) const
	{
		// Where a font's codes are taken for characters, a control code's
		// glyph is no picture of that control but of something else (an
		// X11 font keeps VT100 graphics there): it stands for none.
		if (f.codeischar && (ch < 0x20 || (ch >= 0x7f && ch < 0xa0)))
			return noglyph;
		if (!codes)
			return f.bychar(static_cast<uint32_t>(ch));
		auto it = code.find(ch);
		return it == code.end() ? noglyph : f.bycode(it->second);
	}
	// The glyph that code n stands for under the page, and its character:
	// the glyph of its own character, else of the first further one the
	// font has.
	long pick(const Page &page, int n, long &ch) const
	{
		if (!page.font) {
			ch = page.chars[n];
			long g = ch < 0 ? noglyph : glyph(ch);
			auto more = page.also.find(n);
			for (size_t k = 0; g == noglyph && more != page.also.end() && k < more->second.size(); k++)
				g = glyph(more->second[k]);
			return g;
		}
		long g = f.bycode(static_cast<uint32_t>(n));
		ch = g == noglyph ? -1 : f.codeischar ? n : codes ? (n < 256 ? codes->chars[n] : -1) : f.charof ? f.charof(g) : -1;
		return g;
	}
};

// Places glyph g with its baseline on row `base` of a cell of `height`
// rows and `width` pixels, rows of rb bytes; false where a set pixel falls
// outside the cell.
bool place(const Glyph &g, int base, int height, int width, size_t rb, unsigned char *rows)
{
	bool whole = true;
	uint64_t inside = ~0ull << (64 - width) >> 32; // the cell's columns
	for (size_t y = 0; y < g.rows.size(); y++) {
		uint64_t r = g.rows[y];
		if (!r)
			continue;
		long cy = static_cast<long>(base) - g.top + static_cast<long>(y);
		if (cy < 0 || cy >= height) {
			whole = false;
			continue;
		}
		whole = whole && !(r & elsewhere) && !(r & ~inside);
		r &= inside;
		unsigned char *p = rows + static_cast<size_t>(cy) * rb;
		for (size_t k = 0; k < rb; k++)
			p[k] = static_cast<unsigned char>(p[k] | (r >> (24 - 8 * k) & 0xff));
	}
	return whole;
}

// Of `extra` rows to cut from a cell that has `above` blank rows at its
// top and `below` at its bottom: how many to cut from the top.  The blank
// rows go first, evenly where both sides have them (the odd row from the
// bottom); what blank rows cannot give is cut evenly too.
int blankfirst(int extra, int above, int below)
{
	int top = std::min(above, extra / 2), bottom = std::min(below, extra - extra / 2);
	int more = std::min(above - top, extra - top - bottom); // the top's blank rows, for the bottom's lack
	top += more;
	bottom += std::min(below - bottom, extra - top - bottom);
	return top + (extra - top - bottom) / 2;
}

// Glyph n of the font in its own order, and its first character.
long byglyph(const Font &f, int n, long &ch)
{
	long g = n < f.glyphs ? n : noglyph;
	std::vector<uint32_t> all = g != noglyph && f.charsof ? f.charsof(g) : std::vector<uint32_t>{};
	ch = all.empty() ? -1 : static_cast<long>(all[0]);
	return g;
}

// The further characters and the sequences that the font's own map gives
// each code's glyph, where the glyph is the font's own as it is: a
// character that another code has already stays there, a code's own
// character first.
void further(const Font &f, const Page &page, const std::vector<long> &index, const std::vector<size_t> &source,
	     Cells &c)
{
	c.also.assign(c.chars.size(), {});
	c.sequences.assign(c.chars.size(), {});
	std::set<long> taken(c.chars.begin(), c.chars.end());
	std::set<std::vector<uint32_t>> seqs;
	for (size_t n = 0; n < index.size(); n++) {
		if (index[n] == noglyph || source[n] || (!page.font && page.reverse[n]))
			continue;
		// In the font's own order every glyph keeps all its characters, as
		// its table lists them, a character listed twice included.
		if (f.charsof)
			for (uint32_t ch : f.charsof(index[n]))
				if (c.byglyph ? ch != c.chars[n] && std::find(c.also[n].begin(), c.also[n].end(), ch) == c.also[n].end()
					      : taken.insert(ch).second)
					c.also[n].push_back(ch);
		if (f.sequencesof)
			for (const std::vector<uint32_t> &s : f.sequencesof(index[n]))
				if (seqs.insert(s).second)
					c.sequences[n].push_back(s);
	}
}

std::string shown(long ch)
{
	if (ch > 0x20 && ch < 0x7f)
		return "'" + std::string(1, static_cast<char>(ch)) + "'";
	return codepoint(ch);
}

} // namespace

Cells makecells(const Font &f, const Page &page, const Page *from, const Layout &lay,
		const std::vector<const Font *> &fallbacks)
{
	Chars chars(f, from);
	std::vector<Chars> others; // the fallbacks, by character
	for (const Font *fb : fallbacks)
		others.emplace_back(*fb, nullptr);
	if (page.font && !f.bycode && !lay.byglyph)
		fail("a " + f.format + " font has no order of its own: give a code page with -c");
	if (!page.font && !chars.any())
		fail(f.nochars + (f.ownpage.empty() ? "" : ", which iconv does not know") +
		     ": give --from PAGE to say what its codes mean, or -c font");
	if (f.height < 1)
		fail("a cell of no rows");
	if (!page.font && lay.count > 256)
		refuse("-n " + std::to_string(lay.count) + ": a code page has 256 codes (-c font writes every glyph of the font)");
	if (!lay.cellheight && f.height > maxrows)
		fail("a cell of " + std::to_string(f.height) + " rows is taller than " + std::to_string(maxrows) +
		     ", the most onoff reads (--cell-height puts it in fewer)");

	Cells c;
	c.height = lay.cellheight ? lay.cellheight : f.height;
	c.count = lay.count;
	c.page = page.name;
	c.byglyph = lay.byglyph;
	c.from = chars.codes && !page.font ? chars.codes->name : "";
	c.chars.assign(static_cast<size_t>(c.count), -1);
	std::vector<long> index(static_cast<size_t>(c.count));
	std::vector<size_t> source(static_cast<size_t>(c.count), 0); // 0: the font; k: fallback k
	std::vector<int> taken(fallbacks.size(), 0);
	for (int n = 0; n < c.count; n++) {
		long &gi = index[static_cast<size_t>(n)], ch;
		gi = lay.byglyph ? byglyph(f, n, ch) : chars.pick(page, n, ch);
		c.chars[static_cast<size_t>(n)] = ch;
		for (size_t k = 0; gi == noglyph && !page.font && ch >= 0 && k < others.size(); k++)
			if (others[k].any() && (gi = others[k].glyph(ch)) != noglyph) {
				source[static_cast<size_t>(n)] = k + 1;
				taken[k]++;
			}
		if (gi == noglyph)
			c.missing.push_back(n);
	}
	further(f, page, index, source, c);
	for (size_t k = 0; k < fallbacks.size(); k++)
		c.notes.push_back(std::to_string(taken[k]) + (taken[k] == 1 ? " glyph" : " glyphs") + " from the " +
				  fallbacks[k]->format + " font '" + fallbacks[k]->name + "'");
	// The glyphs are loaded first, for the width of a proportional face
	// and the rows a smaller cell may cut; then placed, raised by
	// lay.raise, in the font's own cell, which stands in the middle of the
	// cell written, the odd row below.  A smaller cell cuts first the rows
	// that are blank in every glyph written, then evenly.
	std::vector<Glyph> glyphs(static_cast<size_t>(c.count));
	int widest = 0;
	long inktop = f.height, inkbottom = -1; // rows of the font's cell
	for (int n = 0; n < c.count; n++) {
		if (index[static_cast<size_t>(n)] == noglyph)
			continue;
		Glyph &g = glyphs[static_cast<size_t>(n)];
		size_t k = source[static_cast<size_t>(n)];
		(k ? *fallbacks[k - 1] : f).load(index[static_cast<size_t>(n)], g);
		if (!g.failed.empty()) {
			c.failed.push_back(n);
			c.notes.push_back("the glyph of " + hexcode(n) + " is blank: " + g.failed);
		}
		widest = std::max(widest, g.advance);
		for (size_t y = 0; y < g.rows.size(); y++)
			if (g.rows[y]) {
				long row = static_cast<long>(f.ascent) - lay.raise - g.top + static_cast<long>(y);
				inktop = std::min(inktop, row);
				inkbottom = std::max(inkbottom, row);
			}
	}
	// The cell: as given, else 8 wide for a font of 8 pixels or fewer and
	// the font's own width for a wider one.
	c.width = f.width ? f.width : widest;
	c.proportional = f.proportional;
	c.cellwidth = lay.cellwidth ? lay.cellwidth : std::clamp(c.width, 8, maxwidth);
	if (c.width > c.cellwidth && !lay.crop)
		fail("the font is " + std::to_string(c.width) + " pixels wide, " +
		     (lay.cellwidth ? "the cell " + std::to_string(c.cellwidth) : "more than " + std::to_string(maxwidth)) +
		     " (--crop keeps what lies inside the cell)");
	int extra = f.height - c.height, cuttop = extra / 2;
	if (extra > 0) {
		int above = static_cast<int>(std::clamp<long>(inktop, 0, f.height));
		int below = static_cast<int>(std::clamp<long>(f.height - 1 - inkbottom, 0, f.height));
		cuttop = blankfirst(extra, above, below);
		int cutbottom = extra - cuttop, blank = std::min(cuttop, above) + std::min(cutbottom, below);
		c.notes.push_back("the cell of " + std::to_string(f.height) + " rows cut to " + std::to_string(c.height) + ": " +
				  std::to_string(cuttop) + " from the top, " + std::to_string(cutbottom) +
				  " from the bottom" + (blank == extra ? ", all blank" : ""));
	}
	size_t rb = static_cast<size_t>(c.rowbytes()), glyphbytes = rb * static_cast<size_t>(c.height);
	c.bytes.assign(static_cast<size_t>(c.count) * glyphbytes, 0);
	if (lay.advances)
		c.advances.assign(static_cast<size_t>(c.count), 0);
	int base = f.ascent - lay.raise - cuttop;
	c.baseline = base;
	for (int n = 0; n < c.count; n++) {
		if (index[static_cast<size_t>(n)] == noglyph)
			continue;
		const Glyph &g = glyphs[static_cast<size_t>(n)];
		if (lay.advances)
			c.advances[static_cast<size_t>(n)] = std::clamp(g.advance, 0, c.cellwidth);
		unsigned char *rows = &c.bytes[static_cast<size_t>(n) * glyphbytes];
		bool whole = place(g, base, c.height, c.cellwidth, rb, rows);
		if (!whole) {
			c.unfit.push_back(n);
			if (!lay.crop)
				std::fill(rows, rows + glyphbytes, 0);
		}
		if (!page.font && page.reverse[n] && g.failed.empty() && (whole || lay.crop)) // ink and paper swapped
			for (size_t k = 0; k < glyphbytes; k++) {
				int left = c.cellwidth - 8 * static_cast<int>(k % rb); // the cell's pixels in this byte
				rows[k] = static_cast<unsigned char>(~rows[k] & (left >= 8 ? 0xff : 0xff00 >> left));
			}
	}
	return c;
}

namespace {

// What stops size s: "" where every glyph of the page fits; ascii:
// whether the printable ASCII ones fit; wide: whether it is too wide, as
// every larger size will be.
std::string tryat(const Sizes &sizes, int s, const Page &page, const Page *from, const Layout &fit, bool &ascii, bool &wide)
{
	Font f = sizes.at(s);
	ascii = false;
	wide = true;
	std::string at = "at " + std::to_string(s) + " pixels ";
	if (f.width > fit.cellwidth)
		return at + "the face is " + std::to_string(f.width) + " wide";
	Cells c = makecells(f, page, from, fit);
	if (c.width > fit.cellwidth)
		return at + "the widest glyph is " + std::to_string(c.width) + " wide";
	ascii = true;
	wide = false;
	for (const std::vector<int> *v : {&c.unfit, &c.failed})
		for (int n : *v) {
			long ch = c.chars[static_cast<size_t>(n)];
			ascii = ascii && !(ch >= 0x20 && ch < 0x7f);
		}
	if (!c.unfit.empty())
		return at + shown(c.chars[static_cast<size_t>(c.unfit[0])]) + " does not fit the cell";
	if (!c.failed.empty())
		return at + shown(c.chars[static_cast<size_t>(c.failed[0])]) + " cannot be drawn";
	return "";
}

} // namespace

Fit fitsize(const Sizes &sizes, const Page &page, const Page *from, const Layout &lay)
{
	Layout fit = lay;
	fit.cellheight = lay.cellheight ? lay.cellheight : fitheight;
	fit.cellwidth = lay.cellwidth ? lay.cellwidth : fitwidth;
	fit.crop = true;
	// The largest size that fits every glyph of the page, else the
	// largest at which the printable ASCII ones fit: the strikes first,
	// largest first, then the outline sizes from small to large, until a
	// few sizes in a row have failed past the last that fitted, or have
	// been too wide.
	int best = 0, ascii = 0;
	std::string above, aboveascii; // what stopped the size above each
	std::vector<int> strikes = sizes.strikes;
	std::sort(strikes.rbegin(), strikes.rend());
	for (int s : strikes) {
		bool a, wide;
		std::string stop = tryat(sizes, s, page, from, fit, a, wide);
		if (stop.empty()) {
			best = s;
			break;
		}
		if (a && !ascii)
			ascii = s, aboveascii = above;
		above = stop;
	}
	if (!best && sizes.scalable) {
		// Each outline size ranks by how much of the page fits it: every
		// glyph (2), the printable ASCII ones (1), or less (0).  The
		// largest size of the best rank wins; the search ends after four
		// sizes in a row below that rank, or too wide, as every larger
		// size will be.
		int rank = 0, at = 0, worse = 0;
		std::string why; // what stopped the size above `at`
		for (int s = 1; s <= 4 * fit.cellheight && worse < 4; s++) {
			if (std::find(sizes.strikes.begin(), sizes.strikes.end(), s) != sizes.strikes.end())
				continue;
			bool a, wide;
			std::string stop = tryat(sizes, s, page, from, fit, a, wide);
			int r = stop.empty() ? 2 : a ? 1 : 0;
			if (r > 0 && r >= rank)
				rank = r, at = s, worse = 0, why.clear();
			else if (rank > 0 || wide)
				worse++;
			else
				worse = 0;
			if (!stop.empty() && at == s - 1)
				why = stop;
		}
		if (rank == 2)
			best = at, above = why;
		else if (rank == 1 && !ascii)
			ascii = at, aboveascii = why;
	}
	if (!best && !ascii)
		fail("no size fits a cell of " + std::to_string(fit.cellwidth) + "x" + std::to_string(fit.cellheight));
	Fit chosen{sizes.at(best ? best : ascii), lay, best ? above : aboveascii};
	chosen.layout.cellheight = fit.cellheight;
	return chosen;
}

} // namespace rawfont
