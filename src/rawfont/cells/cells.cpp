// The glyph of each code, placed in a cell 8 pixels wide, or as wide as
// the font or as the cell asked for, on the font's
// baseline, with the codes that had no glyph and the glyphs that did not
// fit; and the size of a scalable font that fits a cell.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "cells.h"

#include "boxes.h"

namespace rawfont {

namespace {

// The font's glyph of a character: through its own map, or through the
// page that says what its codes mean.
struct Chars {
	const Font &f;
	const Page *codes = nullptr;   // what the font's codes mean, or null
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
		ch = g == noglyph   ? -1
		     : f.codeischar ? n
		     : codes        ? (n < 256 ? codes->chars[n] : -1)
		     : f.charof     ? f.charof(g)
				    : -1;
		return g;
	}
};

// The glyph's rows [y0, y1) or'ed into the cell's rows from p on, rows
// of rb bytes; the ink that lies outside the cell's columns.
template <size_t rb> uint64_t rowsin(const uint64_t *glyph, long y0, long y1, uint64_t inside, unsigned char *p)
{
	uint64_t out = 0;
	for (long y = y0; y < y1; y++, p += rb) {
		out |= glyph[y] & ~inside;
		uint32_t v = static_cast<uint32_t>(glyph[y] & inside);
		for (size_t k = 0; k < rb; k++)
			p[k] = static_cast<unsigned char>(p[k] | v >> (24 - 8 * k));
	}
	return out;
}

// Places a glyph of n rows, its top row `top` rows above the baseline,
// with its baseline on row `base` of a cell of `height` rows and `width`
// pixels, rows of rb bytes (1 to 4); false where a set pixel falls
// outside the cell.
bool place(const uint64_t *glyph, size_t n, int top, int base, int height, int width, size_t rb, unsigned char *rows)
{
	const uint64_t inside = ~0ull << (64 - width) >> 32; // the cell's columns
	// The glyph's rows [y0, y1) fall on the cell's rows; any ink outside
	// them, above or below the cell, or left or right of its columns,
	// is what does not fit.
	const long cy0 = static_cast<long>(base) - top, count = static_cast<long>(n);
	const long y0 = std::clamp(-cy0, 0L, count), y1 = std::clamp(height - cy0, y0, count);
	uint64_t out = 0;
	for (long y = 0; y < y0; y++)
		out |= glyph[y];
	for (long y = y1; y < count; y++)
		out |= glyph[y];
	// (a glyph wholly above or below the cell puts no row in it, and its
	// rows' place is none of the cell's)
	unsigned char *p = y0 < y1 ? rows + static_cast<size_t>(cy0 + y0) * rb : rows;
	switch (rb) { // each width of row its own loop, of a fixed count of bytes
	case 1: out |= rowsin<1>(glyph, y0, y1, inside, p); break;
	case 2: out |= rowsin<2>(glyph, y0, y1, inside, p); break;
	case 3: out |= rowsin<3>(glyph, y0, y1, inside, p); break;
	default: out |= rowsin<4>(glyph, y0, y1, inside, p); break;
	}
	return !out;
}

bool place(const Glyph &g, int base, int height, int width, size_t rb, unsigned char *rows)
{
	return place(g.rows.data(), g.rows.size(), g.top, base, height, width, rb, rows);
}

// Of `extra` rows to cut from a cell that has `above` blank rows at its
// top and `below` at its bottom: how many to cut from the top.  The blank
// rows go first, evenly where both sides have them (the odd row from the
// bottom); what blank rows cannot give is cut evenly too.
int blankfirst(int extra, int above, int below)
{
	int top = std::min(above, extra / 2);
	int bottom = std::min(below, extra - extra / 2);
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
				if (c.byglyph ? ch != c.chars[n] && std::find(c.also[n].begin(), c.also[n].end(), ch) ==
									    c.also[n].end()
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
		refuse("-n " + std::to_string(lay.count) +
		       ": a code page has 256 codes (-c font writes every glyph of the font)");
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
	// Where each code's glyph comes from: 0 the font, k fallback k, or
	// drawn by rawfont.
	constexpr size_t drawn = ~size_t{0};
	bool draw = lay.boxes == Layout::drawnboxes || (lay.boxes == Layout::outlineboxes && f.outlines);
	std::vector<size_t> source(static_cast<size_t>(c.count), 0);
	std::vector<int> taken(fallbacks.size(), 0);
	int drawncount = 0;
	for (int n = 0; n < c.count; n++) {
		long &gi = index[static_cast<size_t>(n)], ch;
		gi = lay.byglyph ? byglyph(f, n, ch) : chars.pick(page, n, ch);
		c.chars[static_cast<size_t>(n)] = ch;
		if (draw && !page.font && drawable(ch)) {
			source[static_cast<size_t>(n)] = drawn;
			gi = 0;
			drawncount++;
			continue;
		}
		for (size_t k = 0; gi == noglyph && !page.font && ch >= 0 && k < others.size(); k++)
			if (others[k].any() && (gi = others[k].glyph(ch)) != noglyph) {
				source[static_cast<size_t>(n)] = k + 1;
				taken[k]++;
			}
		if (gi == noglyph)
			c.missing.push_back(n);
	}
	if (lay.further)
		further(f, page, index, source, c);
	for (size_t k = 0; k < fallbacks.size(); k++)
		c.notes.push_back(std::to_string(taken[k]) + (taken[k] == 1 ? " glyph" : " glyphs") + " from the " +
				  fallbacks[k]->format + " font '" + fallbacks[k]->name + "'");
	if (drawncount)
		c.notes.push_back(std::to_string(drawncount) + " box drawing and block " +
				  (drawncount == 1 ? "character" : "characters") + " drawn to the cell's edges");
	// Each glyph is placed, raised by lay.raise, in the font's own cell,
	// which stands in the middle of the cell written, the odd row below.
	// Where the cell's width needs the glyphs' advances (a proportional
	// face) or a smaller cell cuts rows (first those blank in every glyph
	// written, then evenly), every glyph is loaded before any is placed;
	// else each is placed as it is loaded.  Loaded glyphs keep their rows
	// in one store: glyph n's are store[at[n]] on, rows[n] of them, its
	// top row top[n] rows above the baseline.
	const int extra = f.height - c.height;
	const bool later = !f.width || extra > 0;
	size_t rb = 0, glyphbytes = 0;
	int base = 0;
	// The cell: as given, else 8 wide for a font of 8 pixels or fewer and
	// the font's own width for a wider one; its bytes, and its baseline
	// where `cuttop` rows are cut from the top of the font's cell.
	auto cell = [&](int width, int cuttop) {
		c.width = width;
		c.proportional = f.proportional;
		c.cellwidth = lay.cellwidth ? lay.cellwidth : std::clamp(c.width, 8, maxwidth);
		if (c.width > c.cellwidth && !lay.crop)
			fail("the font is " + std::to_string(c.width) + " pixels wide, " +
			     (lay.cellwidth ? "the cell " + std::to_string(c.cellwidth)
					    : "more than " + std::to_string(maxwidth)) +
			     " (--crop keeps what lies inside the cell)");
		rb = static_cast<size_t>(c.rowbytes()), glyphbytes = rb * static_cast<size_t>(c.height);
		c.bytes.assign(static_cast<size_t>(c.count) * glyphbytes, 0);
		if (lay.advances)
			c.advances.assign(static_cast<size_t>(c.count), 0);
		base = f.ascent - lay.raise - cuttop;
		c.baseline = base;
	};
	std::vector<char> broken(static_cast<size_t>(c.count), 0);
	// Glyph g of a font of the raw layout, its rows copied to `to`, the
	// bits past its width cleared.
	auto copy = [&](unsigned char *to, size_t g) {
		const size_t bytes = static_cast<size_t>(f.height) * rb;
		const unsigned char *rows = f.bitmap + g * bytes;
		std::memcpy(to, rows, bytes);
		if (f.width % 8) // the last byte of each row: its pixels alone
			for (size_t k = rb - 1; k < bytes; k += rb)
				to[k] = static_cast<unsigned char>(to[k] & 0xff00u >> f.width % 8);
		return true;
	};
	// Code n's glyph, of `n` rows from `glyph` on, its top `top` rows
	// above the baseline, in its cell; or where `copied`, the font's own
	// glyph's bytes.
	auto put = [&](size_t i, const uint64_t *glyph, size_t n, int top, int advance, bool copied = false) {
		bool drew = source[i] == drawn;
		if (lay.advances)
			c.advances[i] = drew ? c.cellwidth : std::clamp(advance, 0, c.cellwidth);
		unsigned char *at = &c.bytes[i * glyphbytes];
		bool whole =
			drew     ? drawbox(c.chars[i], c.cellwidth, c.height, at)
			: copied ? copy(at + static_cast<size_t>(base - f.height) * rb, static_cast<size_t>(index[i]))
				 : place(glyph, n, top, base, c.height, c.cellwidth, rb, at);
		if (!whole) {
			c.unfit.push_back(static_cast<int>(i));
			if (!lay.crop)
				std::fill(at, at + glyphbytes, 0);
		}
		if (!page.font && page.reverse[i] && !broken[i] && (whole || lay.crop)) // ink and paper swapped
			for (size_t k = 0; k < glyphbytes; k++) {
				int left = c.cellwidth - 8 * static_cast<int>(k % rb); // the cell's pixels in this byte
				at[k] = static_cast<unsigned char>(~at[k] & (left >= 8 ? 0xff : 0xff00 >> left));
			}
	};
	if (!later)
		cell(f.width, extra / 2);
	// A font of the raw layout (PSF, raw) whose rows are the cell's, in
	// its columns and rows: each glyph's bytes copied, as load and place
	// would draw them.
	const bool copies = !later && f.bitmap && f.width <= c.cellwidth && (f.width + 7) / 8 == c.rowbytes() &&
			    base >= f.height && base <= c.height;
	Glyph g;
	std::vector<uint64_t> store;
	// (room for a font's usual rows: a cell many times taller than any
	// glyph, as an outline face's line box at a large size may be, grows
	// only as its glyphs need)
	if (later)
		store.reserve(static_cast<size_t>(c.count) * static_cast<size_t>(std::min(f.height, maxrows)));
	std::vector<size_t> at, rows;
	std::vector<int> top, advance;
	if (later) {
		at.assign(static_cast<size_t>(c.count), 0), rows.assign(static_cast<size_t>(c.count), 0);
		top.assign(static_cast<size_t>(c.count), 0), advance.assign(static_cast<size_t>(c.count), 0);
	}
	int widest = 0;
	long inktop = f.height, inkbottom = -1; // rows of the font's cell
	for (int n = 0; n < c.count; n++) {
		const size_t i = static_cast<size_t>(n);
		if (index[i] == noglyph)
			continue;
		size_t k = source[i];
		if (k == drawn) {
			if (!later)
				put(i, nullptr, 0, 0, 0);
			continue;
		}
		if (copies && !k) {
			put(i, nullptr, 0, 0, f.width, true);
			continue;
		}
		(k ? *fallbacks[k - 1] : f).load(index[i], g);
		if (!g.failed.empty()) {
			c.failed.push_back(n);
			c.notes.push_back("the glyph of " + hexcode(n) + " is blank: " + g.failed);
			broken[i] = 1;
		}
		if (!later) {
			put(i, g.rows.data(), g.rows.size(), g.top, g.advance);
			continue;
		}
		widest = std::max(widest, g.advance);
		at[i] = store.size();
		rows[i] = g.rows.size();
		top[i] = g.top;
		advance[i] = g.advance;
		store.insert(store.end(), g.rows.begin(), g.rows.end());
		// The ink's first and last rows.
		size_t first = 0, last = g.rows.size();
		while (first < last && !g.rows[first])
			first++;
		while (last > first && !g.rows[last - 1])
			last--;
		if (first < last) {
			long row0 = static_cast<long>(f.ascent) - lay.raise - g.top;
			inktop = std::min(inktop, row0 + static_cast<long>(first));
			inkbottom = std::max(inkbottom, row0 + static_cast<long>(last - 1));
		}
	}
	if (!later)
		return c;
	int cuttop = extra / 2;
	if (extra > 0) {
		int above = static_cast<int>(std::clamp<long>(inktop, 0, f.height));
		int below = static_cast<int>(std::clamp<long>(f.height - 1 - inkbottom, 0, f.height));
		cuttop = blankfirst(extra, above, below);
		int cutbottom = extra - cuttop, blank = std::min(cuttop, above) + std::min(cutbottom, below);
		c.notes.push_back("the cell of " + std::to_string(f.height) + " rows cut to " +
				  std::to_string(c.height) + ": " + std::to_string(cuttop) + " from the top, " +
				  std::to_string(cutbottom) + " from the bottom" +
				  (blank == extra ? ", all blank" : ""));
	}
	cell(f.width ? f.width : widest, cuttop);
	for (int n = 0; n < c.count; n++) {
		const size_t i = static_cast<size_t>(n);
		if (index[i] != noglyph)
			put(i, source[i] == drawn ? nullptr : store.data() + at[i], rows[i], top[i], advance[i]);
	}
	return c;
}

namespace {

// The font at size s before it is measured: what a fit asks of its
// width and glyphs alone.
Font unmeasured(const Sizes &sizes, int s)
{
	return sizes.unmeasured ? sizes.unmeasured(s) : sizes.at(s);
}

// What stops size s: "" where every glyph of the page fits; ascii:
// whether the printable ASCII ones fit; wide: whether it is too wide, as
// every larger size will be.  The font at s is left in f, where it was
// made (a face too wide is not).  onlystop: only what stops it is
// asked for, not whether the ASCII glyphs fit (ascii is then false).
std::string tryat(const Sizes &sizes, int s, const Page &page, const Page *from, const Layout &fit, bool &ascii,
		  bool &wide, Font &f, bool onlystop = false)
{
	ascii = false;
	wide = true;
	std::string at = "at " + std::to_string(s) + " pixels ";
	int width = unmeasured(sizes, s).width; // as the measured font's
	if (width > fit.cellwidth)
		return at + "the face is " + std::to_string(width) + " wide";
	f = sizes.at(s);
	Chars chars(f, from);
	int extra = f.height - fit.cellheight;
	if (onlystop && f.width && f.height >= 1 && extra <= 4 && (page.font ? !!f.bycode : chars.any())) {
		// The rows the cell cuts hang on every glyph's ink, but lie
		// between none and `extra` from the top: a glyph that fits, or
		// does not, at each of those fits or does not, and the first that
		// does not ends the search without the codes after it drawn.
		// Where a glyph fits at some of them only, every glyph is placed.
		wide = false;
		int cut0 = extra > 0 ? 0 : extra / 2, cut1 = std::max(extra, cut0);
		size_t rb = static_cast<size_t>(fit.cellwidth + 7) / 8;
		std::vector<unsigned char> rows(rb * static_cast<size_t>(fit.cellheight));
		long failed = -2; // the character of the first glyph that cannot be drawn
		bool sure = true;
		Glyph g;
		for (int n = 0; n < fit.count && sure; n++) {
			long ch;
			long gi = chars.pick(page, n, ch);
			if (gi == noglyph)
				continue;
			f.load(gi, g);
			if (!g.failed.empty() && failed == -2)
				failed = ch;
			int fits = 0;
			for (int cut = cut0; cut <= cut1; cut++)
				fits += place(g, f.ascent - fit.raise - cut, fit.cellheight, fit.cellwidth, rb,
					      rows.data());
			if (!fits)
				return at + shown(ch) + " does not fit the cell";
			sure = fits == cut1 - cut0 + 1;
		}
		if (sure)
			return failed == -2 ? "" : at + shown(failed) + " cannot be drawn";
		wide = true;
	}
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

// Whether some glyph of the page surely does not fit at the font's size,
// found without placing them all: one that cannot be drawn, that is too
// wide, that has ink outside the cell's columns, or ink beyond the rows
// of the cell from the others' ink; or the face too wide.  The codes in
// `first` are tried first, and the one that shows it is put there.  false
// says nothing: every glyph may yet fit.
bool surelyunfit(const Font &f, const Page &page, const Page *from, const Layout &fit, std::vector<int> &first)
{
	if (f.width > fit.cellwidth)
		return true;
	Chars chars(f, from);
	if (page.font ? !f.bycode : !chars.any())
		return false;
	uint64_t inside = ~0ull << (64 - fit.cellwidth) >> 32;
	long high = 0, low = 0; // the ink's rows, from the baseline up
	bool ink = false;
	std::vector<int> order = first;
	for (int n = 0; n < fit.count; n++)
		order.push_back(n);
	Glyph g;
	for (int n : order) {
		long ch;
		long gi = chars.pick(page, n, ch);
		if (gi == noglyph)
			continue;
		f.load(gi, g);
		bool unfit = !g.failed.empty() || (!f.width && g.advance > fit.cellwidth);
		for (size_t y = 0; y < g.rows.size() && !unfit; y++) {
			uint64_t r = g.rows[y];
			if (!r)
				continue;
			long row = static_cast<long>(g.top) - static_cast<long>(y);
			high = ink ? std::max(high, row) : row;
			low = ink ? std::min(low, row) : row;
			ink = true;
			unfit = (r & elsewhere) || (r & ~inside) || high - low >= fit.cellheight;
		}
		if (unfit) {
			first.erase(std::remove(first.begin(), first.end(), n), first.end());
			first.insert(first.begin(), n);
			return true;
		}
	}
	return false;
}

// The outline sizes' search, size by size from 1: each size ranks by how
// much of the page fits it: every glyph (2), the printable ASCII ones
// (1), or less (0).  The largest size of the best rank wins; the search
// ends after four sizes in a row below that rank, or too wide, as every
// larger size will be.  rank, at and why: the best rank, its size, and
// what stopped the size above it.
void everysize(const Sizes &sizes, const Page &page, const Page *from, const Layout &fit, int &rank, int &at,
	       std::string &why, Font &font)
{
	rank = 0, at = 0;
	int worse = 0;
	for (int s = 1; s <= 4 * fit.cellheight && worse < 4; s++) {
		if (std::find(sizes.strikes.begin(), sizes.strikes.end(), s) != sizes.strikes.end())
			continue;
		bool a, wide;
		Font f;
		std::string stop = tryat(sizes, s, page, from, fit, a, wide, f);
		int r = stop.empty() ? 2 : a ? 1 : 0;
		if (r > 0 && r >= rank)
			rank = r, at = s, worse = 0, why.clear(), font = f;
		else if (rank > 0 || wide)
			worse++;
		else
			worse = 0;
		if (!stop.empty() && at == s - 1)
			why = stop;
	}
}

// The same search, where the face's line box and advance say where the
// answer lies: from the largest size they fit, down to the first size at
// which every glyph fits, then up as the search from 1 goes on from
// there, a size past the one above the best only drawn until a glyph
// shows that it does not fit.  The sizes below are taken to rank so that
// the search from 1 reaches that size; where no size that low fits every
// glyph, the search from 1 is made.
void fromthemetrics(const Sizes &sizes, const Page &page, const Page *from, const Layout &fit, int &rank, int &at,
		    std::string &why, Font &font)
{
	int last = 4 * fit.cellheight;
	auto strike = [&sizes](int s) {
		return std::find(sizes.strikes.begin(), sizes.strikes.end(), s) != sizes.strikes.end();
	};
	std::map<int, Font> bare;
	auto at0 = [&](int s) -> const Font & {
		auto it = bare.find(s);
		return it != bare.end() ? it->second : bare.emplace(s, unmeasured(sizes, s)).first->second;
	};
	auto inbox = [&](int s) {
		const Font &f = at0(s);
		return f.height <= fit.cellheight && f.width <= fit.cellwidth;
	};
	// The line box and the advance grow with the size.
	const Font &probe = at0(fit.cellheight);
	int guess = std::clamp(fit.cellheight * fit.cellheight / std::max(probe.height, 1), 1, last);
	if (probe.width > 0)
		guess = std::min(guess, std::max(1, fit.cellheight * fit.cellwidth / probe.width));
	while (guess > 1 && !inbox(guess))
		guess--;
	while (guess < last && inbox(guess + 1))
		guess++;

	struct Tried {
		bool made = false, unfit = false;
		int rank = 0;
		std::string stop;
		Font font;
	};
	std::map<int, Tried> tried;
	std::vector<int> first;             // the codes that showed a size unfit
	auto full = [&](int s) -> Tried & { // its rank 2 or less
		Tried &t = tried[s];
		if (!t.made) {
			bool a, wide;
			t.stop = tryat(sizes, s, page, from, fit, a, wide, t.font, true);
			t.rank = t.stop.empty() ? 2 : a ? 1 : 0;
			t.made = true;
		}
		return t;
	};
	auto fits = [&](int s) { // whether every glyph fits
		Tried &t = tried[s];
		if (!t.made && !t.unfit)
			t.unfit = surelyunfit(at0(s), page, from, fit, first);
		return !t.unfit && full(s).rank == 2;
	};
	int low = 0;
	for (int s = guess; s >= 1 && !low; s--)
		if (!strike(s) && fits(s))
			low = s;
	if (!low) {
		everysize(sizes, page, from, fit, rank, at, why, font);
		return;
	}
	rank = 2, at = low;
	why.clear();
	for (int s = low + 1, worse = 0; s <= last && worse < 4; s++) {
		if (strike(s))
			continue;
		bool above = at == s - 1; // what stops it is the answer's
		bool all = above ? full(s).rank == 2 : fits(s);
		if (all)
			at = s, worse = 0, why.clear();
		else
			worse++;
		if (!all && above)
			why = full(s).stop;
	}
	font = full(at).font;
}

} // namespace

Fit fitsize(const Sizes &sizes, const Page &page, const Page *from, const Layout &lay, bool fromone)
{
	Layout fit = lay;
	fit.cellheight = lay.cellheight ? lay.cellheight : fitheight;
	fit.cellwidth = lay.cellwidth ? lay.cellwidth : fitwidth;
	fit.crop = true;
	// The largest size that fits every glyph of the page, else the
	// largest at which the printable ASCII ones fit: the strikes first,
	// largest first, then the outline sizes from small to large, until a
	// few sizes in a row have failed past the last that fitted (every
	// glyph, or else the printable ASCII ones), or have been too wide.
	int best = 0, ascii = 0;
	Font bestfont, asciifont;
	std::string above, aboveascii; // what stopped the size above each
	std::vector<int> strikes = sizes.strikes;
	std::sort(strikes.rbegin(), strikes.rend());
	for (int s : strikes) {
		bool a, wide;
		Font f;
		std::string stop = tryat(sizes, s, page, from, fit, a, wide, f);
		if (stop.empty()) {
			best = s, bestfont = f;
			break;
		}
		if (a && !ascii)
			ascii = s, aboveascii = above, asciifont = f;
		above = stop;
	}
	if (!best && sizes.scalable) {
		int rank = 0, at = 0;
		std::string why;
		Font f;
		try {
			if (!fromone)
				fromthemetrics(sizes, page, from, fit, rank, at, why, f);
		} catch (const Failure &) { // where a size cannot be made: as the search from 1 finds it
			fromone = true;
		}
		if (fromone)
			everysize(sizes, page, from, fit, rank, at, why, f);
		if (rank == 2)
			best = at, above = why, bestfont = f;
		else if (rank == 1 && !ascii)
			ascii = at, aboveascii = why, asciifont = f;
	}
	if (!best && !ascii)
		fail("no size fits a cell of " + std::to_string(fit.cellwidth) + "x" + std::to_string(fit.cellheight));
	Fit chosen{best ? bestfont : asciifont, lay, best ? above : aboveascii};
	chosen.layout.cellheight = fit.cellheight;
	return chosen;
}

} // namespace rawfont
