// The glyph of each code, placed in a cell 8 pixels wide on the font's
// baseline, with the codes that had no glyph and the glyphs that did not
// fit; and the size of a scalable font that fits a cell.
#include <algorithm>
#include <map>

#include "cells.h"

namespace rawfont {

namespace {

// The font's glyph of a character: through its own map, or through the
// page that says what its codes mean.
struct Chars {
	const Font &f;
	const Page *codes = nullptr; // what the font's codes mean, or null
	std::map<long, uint32_t> code; // character -> the first code that has it

	Chars(const Font &font, const Page *from) : f(font), codes(from)
	{
		if (!codes)
			return;
		for (int n = 255; n >= 0; n--)
			if (codes->chars[n] >= 0)
				code[codes->chars[n]] = static_cast<uint32_t>(n);
	}
	bool any() const { return codes ? static_cast<bool>(f.bycode) : static_cast<bool>(f.bychar); }
	long glyph(long ch) const
	{
		if (!codes)
			return f.bychar(static_cast<uint32_t>(ch));
		auto it = code.find(ch);
		return it == code.end() ? noglyph : f.bycode(it->second);
	}
	// The glyph that code n stands for under the page, and its character.
	long pick(const Page &page, int n, long &ch) const
	{
		if (!page.font) {
			ch = page.chars[n];
			return ch < 0 ? noglyph : glyph(ch);
		}
		long g = f.bycode(static_cast<uint32_t>(n));
		ch = g == noglyph ? -1 : f.codeischar ? n : codes ? codes->chars[n] : f.charof ? f.charof(g) : -1;
		return g;
	}
};

// Places glyph g with its baseline on row `base` of a cell of `height`
// rows; false where a set pixel falls outside the cell.
bool place(const Glyph &g, int base, int height, unsigned char *rows)
{
	bool whole = true;
	for (size_t y = 0; y < g.rows.size(); y++) {
		uint16_t r = g.rows[y];
		if (!r)
			continue;
		long cy = static_cast<long>(base) - g.top + static_cast<long>(y);
		if (cy < 0 || cy >= height) {
			whole = false;
			continue;
		}
		whole = whole && !(r & elsewhere);
		rows[cy] = static_cast<unsigned char>(rows[cy] | (r & 0xff));
	}
	return whole;
}

std::string shown(long ch)
{
	if (ch > 0x20 && ch < 0x7f)
		return "'" + std::string(1, static_cast<char>(ch)) + "'";
	return codepoint(ch);
}

} // namespace

Cells makecells(const Font &f, const Page &page, const Page *from, const Layout &lay)
{
	Chars chars(f, from);
	if (page.font && !f.bycode)
		fail("a " + f.format + " font has no order of its own: give a code page with -c");
	if (!page.font && !chars.any())
		fail(f.nochars + (f.ownpage.empty() ? "" : ", which iconv does not know") +
		     ": give --from PAGE to say what its codes mean, or -c font");
	if (f.height < 1)
		fail("a cell of no rows");
	if (!lay.cellheight && f.height > maxrows)
		fail("a cell of " + std::to_string(f.height) + " rows is taller than " + std::to_string(maxrows) +
		     ", the most onoff reads (--cell-height puts it in fewer)");

	Cells c;
	c.height = lay.cellheight ? lay.cellheight : f.height;
	c.count = lay.count;
	c.page = page.name;
	c.from = chars.codes && !page.font ? chars.codes->name : "";
	c.bytes.assign(static_cast<size_t>(c.count) * static_cast<size_t>(c.height), 0);
	c.chars.assign(static_cast<size_t>(c.count), -1);
	std::vector<long> index(static_cast<size_t>(c.count));
	for (int n = 0; n < c.count; n++) {
		index[static_cast<size_t>(n)] = chars.pick(page, n, c.chars[static_cast<size_t>(n)]);
		if (index[static_cast<size_t>(n)] == noglyph)
			c.missing.push_back(n);
	}
	// One glyph at a time, placed as it is loaded: the font's own cell
	// stands in the middle of the cell written, the odd row below; a
	// smaller cell cuts it the same way.
	int base = f.ascent + (c.height - f.height) / 2;
	c.width = f.width;
	Glyph g;
	for (int n = 0; n < c.count; n++) {
		if (index[static_cast<size_t>(n)] == noglyph)
			continue;
		f.load(index[static_cast<size_t>(n)], g);
		if (!g.failed.empty()) {
			c.failed.push_back(n);
			c.notes.push_back("the glyph of " + hexcode(n) + " is blank: " + g.failed);
		}
		if (!f.width) // a proportional face: as wide as its widest glyph
			c.width = std::max(c.width, g.advance);
		unsigned char *rows = &c.bytes[static_cast<size_t>(n) * static_cast<size_t>(c.height)];
		if (!place(g, base, c.height, rows)) {
			c.unfit.push_back(n);
			if (!lay.crop)
				std::fill(rows, rows + c.height, 0);
		}
	}
	if (c.width > 8 && !lay.crop)
		fail("the font is " + std::to_string(c.width) +
		     " pixels wide, the cell 8 (--crop keeps what lies inside the cell)");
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
	wide = true; // mutants: skip (false: a face too wide stays too wide at larger sizes, the search only runs longer)
	std::string at = "at " + std::to_string(s) + " pixels ";
	if (f.width > 8)
		return at + "the face is " + std::to_string(f.width) + " wide";
	Cells c = makecells(f, page, from, fit);
	if (c.width > 8)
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
	fit.crop = true;
	// The largest size that fits every glyph of the page, else the
	// largest at which the printable ASCII ones fit: the strikes first,
	// largest first, then the outline sizes from small to large, until a
	// few sizes in a row have failed past the last that fitted (every
	// glyph, or else the printable ASCII ones), or have been too wide.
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
		int failed = 0, fits = 0, asciifits = 0;
		for (int s = 1; s <= 4 * fit.cellheight && failed < 4; s++) {
			if (std::find(sizes.strikes.begin(), sizes.strikes.end(), s) != sizes.strikes.end())
				continue;
			bool a, wide;
			std::string stop = tryat(sizes, s, page, from, fit, a, wide);
			if (stop.empty())
				fits = s, failed = 0, above.clear();
			else if (a && !fits) // the printable ASCII glyphs still fit
				failed = 0;
			else if (fits || asciifits || wide)
				failed++;
			else
				failed = 0;
			if (a)
				asciifits = s, aboveascii.clear();
			if (!stop.empty() && fits == s - 1)
				above = stop;
			if (!stop.empty() && asciifits == s - 1)
				aboveascii = stop;
		}
		best = fits;
		ascii = ascii ? ascii : asciifits;
	}
	if (!best && !ascii)
		fail("no size fits a cell of 8x" + std::to_string(fit.cellheight));
	Fit chosen{sizes.at(best ? best : ascii), lay, best ? above : aboveascii};
	chosen.layout.cellheight = fit.cellheight;
	return chosen;
}

} // namespace rawfont
