// The glyph of each code, placed in a cell 8 pixels wide, or as wide as
// the font or as the cell asked for, on the font's baseline, with the
// codes that had no glyph and the glyphs that did not fit.
#include <algorithm>
#include <cstring>
#include <set>

#include "cells.h"

#include "boxes.h"

namespace rawfont {

Chars::Chars(const Font &font, const Page *from) : f(font), codes(from)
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

long Chars::glyph(long ch) const
{
	// Where a font's codes are taken for characters, a control code's
	// glyph is no picture of that control but of something else (an
	// X11 font keeps VT100 graphics there): it stands for none.
	if (f.codeischar && iscontrol(ch))
		return noglyph;
	if (!codes)
		return f.bychar(static_cast<uint32_t>(ch));
	auto it = code.find(ch);
	return it == code.end() ? noglyph : f.bycode(it->second);
}

Chars::Pick Chars::pick(const Page &page, int n) const
{
	if (!page.font) {
		long ch = n < 256 ? page.chars[n] : -1; // (the layout holds a page's count to 256)
		long g = ch < 0 ? noglyph : glyph(ch);
		auto more = page.also.find(n);
		for (size_t k = 0; g == noglyph && more != page.also.end() && k < more->second.size(); k++)
			g = glyph(more->second[k]);
		return {g, ch};
	}
	long g = f.bycode(static_cast<uint32_t>(n));
	long ch = g == noglyph   ? -1
		  : f.codeischar ? n
		  : codes        ? (n < 256 ? codes->chars[n] : -1)
		  : f.charof     ? f.charof(g)
				 : -1;
	return {g, ch};
}

namespace {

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

// Where a glyph of n rows, its top row `top` rows above the baseline,
// falls with its baseline on row `base` of a cell of `height` rows: its
// rows [y0, y1) fall on the cell's rows, from row cy0 + y0 on, and the ink
// of the others, above or below the cell, does not fit (out).
struct Span {
	long cy0, y0, y1;
	uint64_t out;
};
Span span(const uint64_t *glyph, size_t n, int top, int base, int height)
{
	const long cy0 = static_cast<long>(base) - top, count = static_cast<long>(n);
	const long y0 = std::clamp(-cy0, 0L, count), y1 = std::clamp(height - cy0, y0, count);
	uint64_t out = 0;
	for (long y = 0; y < y0; y++)
		out |= glyph[y];
	for (long y = y1; y < count; y++)
		out |= glyph[y];
	return {cy0, y0, y1, out};
}

// The columns of a cell `width` pixels wide, in a glyph's row.
uint64_t columns(int width)
{
	return ~0ull << (64 - width) >> 32;
}

// Places a glyph of n rows, its top row `top` rows above the baseline,
// with its baseline on row `base` of a cell of `height` rows and `width`
// pixels, rows of rb bytes (1 to 4); false where a set pixel falls
// outside the cell, above or below it, or left or right of its columns.
bool placerows(const uint64_t *glyph, size_t n, int top, int base, int height, int width, size_t rb,
	       unsigned char *rows)
{
	const Span s = span(glyph, n, top, base, height);
	const uint64_t inside = columns(width);
	uint64_t out = s.out;
	// (a glyph wholly above or below the cell puts no row in it, and its
	// rows' place is none of the cell's)
	unsigned char *p = s.y0 < s.y1 ? rows + static_cast<size_t>(s.cy0 + s.y0) * rb : rows;
	switch (rb) { // each width of row its own loop, of a fixed count of bytes
	case 1: out |= rowsin<1>(glyph, s.y0, s.y1, inside, p); break;
	case 2: out |= rowsin<2>(glyph, s.y0, s.y1, inside, p); break;
	case 3: out |= rowsin<3>(glyph, s.y0, s.y1, inside, p); break;
	default: out |= rowsin<4>(glyph, s.y0, s.y1, inside, p); break;
	}
	return !out;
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
Chars::Pick byglyph(const Font &f, int n)
{
	long g = n < f.glyphs ? n : noglyph;
	std::vector<uint32_t> all = g != noglyph && f.charsof ? f.charsof(g) : std::vector<uint32_t>{};
	return {g, all.empty() ? -1 : static_cast<long>(all[0])};
}

// What is asked of the cells: the font, its page, the layout.
struct Ask {
	const Font &f;
	const Page &page;
	const Layout &lay;
};

} // namespace

void checkcount(const Page &page, const Layout &lay)
{
	if (!page.font && lay.count > 256)
		refuse("-n " + std::to_string(lay.count) +
		       ": a code page has 256 codes (-c font writes every glyph of the font)");
}

int checkrows(const Font &f, const Layout &lay)
{
	if (f.height < 1)
		fail("a cell of no rows");
	if (!lay.cellheight && f.height > maxrows)
		fail("a cell of " + std::to_string(f.height) + " rows is taller than " + std::to_string(maxrows) +
		     ", the most onoff reads (--cell-height puts it in fewer)");
	return lay.cellheight ? lay.cellheight : f.height;
}

namespace {

// What makes a font and a page unable to give cells at all.
void check(const Ask &a, const Chars &chars)
{
	const Font &f = a.f;
	if (a.page.font && !f.bycode && !a.lay.byglyph)
		fail("a " + f.format + " font has no order of its own: give a code page with -c");
	if (!a.page.font && !chars.any())
		fail(f.nochars + (f.ownpage.empty() ? "" : ", which iconv does not know") +
		     ": give --from PAGE to say what its codes mean, or -c font");
	checkcount(a.page, a.lay);
	checkrows(f, a.lay);
}

// Where a code's glyph comes from: 0 the font, k fallback k, or drawn by
// rawfont.
constexpr size_t drawn = ~size_t{0};

// Each code's glyph: its index in the font it comes from (noglyph:
// none), where it comes from, and whether it could not be drawn.
struct Choice {
	std::vector<long> index;
	std::vector<size_t> source;
	std::vector<char> broken;
	std::vector<int> taken; // the glyphs each fallback gave
	int drawn = 0;          // the codes drawn by rawfont
};

// Each code's glyph and character: the font's, else drawn, else a
// fallback's in turn; the codes that have none are missing.
Choice choose(const Ask &a, const Chars &chars, const std::vector<Chars> &others, Cells &c)
{
	const size_t count = static_cast<size_t>(c.count);
	Choice ch{std::vector<long>(count), std::vector<size_t>(count, 0), std::vector<char>(count, 0),
		  std::vector<int>(others.size(), 0)};
	const Layout &lay = a.lay;
	bool draw = lay.boxes == Layout::drawnboxes || (lay.boxes == Layout::outlineboxes && a.f.outlines);
	for (int n = 0; n < c.count; n++) {
		const size_t i = static_cast<size_t>(n);
		Chars::Pick p = lay.byglyph ? byglyph(a.f, n) : chars.pick(a.page, n);
		c.chars[i] = p.ch;
		c.reversed[i] = !a.page.font && i < 256 && a.page.reverse[i];
		if (draw && !a.page.font && drawable(p.ch)) {
			ch.source[i] = drawn;
			ch.index[i] = 0;
			ch.drawn++;
			continue;
		}
		for (size_t k = 0; p.glyph == noglyph && !a.page.font && p.ch >= 0 && k < others.size(); k++)
			if (others[k].any() && (p.glyph = others[k].glyph(p.ch)) != noglyph) {
				ch.source[i] = k + 1;
				ch.taken[k]++;
			}
		ch.index[i] = p.glyph;
		if (p.glyph == noglyph)
			c.missing.push_back(n);
	}
	return ch;
}

// The further characters and the sequences that the font's own map gives
// each code's glyph, where the glyph is the font's own as it is: a
// character that another code has already stays there, a code's own
// character first.
void further(const Font &f, const Page &page, const Choice &choice, Cells &c)
{
	const std::vector<long> &index = choice.index;
	c.also.assign(c.chars.size(), {});
	c.sequences.assign(c.chars.size(), {});
	std::set<long> taken(c.chars.begin(), c.chars.end());
	std::set<std::vector<uint32_t>> seqs;
	for (size_t n = 0; n < index.size(); n++) {
		if (index[n] == noglyph || choice.source[n] || (!page.font && page.reverse[n]))
			continue;
		// In the font's own order every glyph keeps all its characters and
		// sequences, as its table lists them, a character listed twice
		// included (its first is the code's own).
		// Under a page a control code of a font whose codes are its
		// characters is none (see Chars::glyph).
		std::vector<uint32_t> all = f.charsof ? f.charsof(index[n]) : std::vector<uint32_t>{};
		for (size_t k = c.byglyph ? 1 : 0; k < all.size(); k++)
			if (c.byglyph || (!(f.codeischar && iscontrol(all[k])) && taken.insert(all[k]).second))
				c.also[n].push_back(all[k]);
		if (f.sequencesof)
			for (const std::vector<uint32_t> &s : f.sequencesof(index[n]))
				if (c.byglyph || seqs.insert(s).second)
					c.sequences[n].push_back(s);
	}
}

// The notes of the glyphs that came from elsewhere than the font.
void notesources(const std::vector<const Font *> &fallbacks, const Choice &choice, Cells &c)
{
	for (size_t k = 0; k < fallbacks.size(); k++)
		c.notes.push_back(std::to_string(choice.taken[k]) + (choice.taken[k] == 1 ? " glyph" : " glyphs") +
				  " from the " + fallbacks[k]->format + " font '" + fallbacks[k]->name + "'");
	if (choice.drawn)
		c.notes.push_back(std::to_string(choice.drawn) + " box drawing and block " +
				  (choice.drawn == 1 ? "character" : "characters") + " drawn to the cell's edges");
}

// The cell: as given, else 8 wide for a font of 8 pixels or fewer and the
// font's own width for a wider one; its bytes, and its baseline where
// `cuttop` rows are cut from the top of the font's cell.
void shapecell(const Ask &a, int width, int cuttop, Cells &c)
{
	const Layout &lay = a.lay;
	c.width = width;
	c.proportional = a.f.proportional;
	c.cellwidth = lay.cellwidth ? lay.cellwidth : std::clamp(c.width, onoffwidth, maxwidth);
	if (c.width > c.cellwidth && !lay.crop)
		fail("the font is " + std::to_string(c.width) + " pixels wide, " +
		     (lay.cellwidth ? "the cell " + std::to_string(c.cellwidth)
				    : "more than " + std::to_string(maxwidth)) +
		     " (--crop keeps what lies inside the cell)");
	c.bytes.assign(static_cast<size_t>(c.count) * static_cast<size_t>(c.rowbytes() * c.height), 0);
	if (lay.advances)
		c.advances.assign(static_cast<size_t>(c.count), 0);
	c.baseline = a.f.ascent - lay.raise - cuttop;
}

// Glyph g of a font of the raw layout, its rows copied to `to`, the bits
// past its width cleared.
bool copyglyph(const Font &f, size_t rb, size_t g, unsigned char *to)
{
	const size_t bytes = static_cast<size_t>(f.height) * rb;
	const unsigned char *rows = f.bitmap + g * bytes;
	std::memcpy(to, rows, bytes);
	if (f.width % 8) // the last byte of each row: its pixels alone
		for (size_t k = rb - 1; k < bytes; k += rb)
			to[k] = static_cast<unsigned char>(to[k] & 0xff00u >> f.width % 8);
	return true;
}

// A cell's ink and paper swapped, in its columns alone.
void reverse(const Cells &c, size_t rb, size_t glyphbytes, unsigned char *at)
{
	for (size_t k = 0; k < glyphbytes; k++) {
		int left = c.cellwidth - 8 * static_cast<int>(k % rb); // the cell's pixels in this byte
		at[k] = static_cast<unsigned char>(~at[k] & (left >= 8 ? 0xff : 0xff00 >> left));
	}
}

// A glyph's rows to place: `n` of them from `rows` on, its top `top` rows
// above the baseline; or, where `copied`, the font's own glyph's bytes.
struct Rows {
	const uint64_t *rows = nullptr;
	size_t n = 0;
	int top = 0, advance = 0;
	bool copied = false;
};

// Code i's glyph in its cell, its advance kept where asked; a glyph that
// does not fit is unfit, and blank unless cropped; reverse video swapped.
void put(const Ask &a, const Choice &choice, size_t i, const Rows &g, Cells &c)
{
	const size_t rb = static_cast<size_t>(c.rowbytes()), glyphbytes = rb * static_cast<size_t>(c.height);
	const int base = c.baseline;
	bool drew = choice.source[i] == drawn;
	if (a.lay.advances) {
		int held = std::clamp(g.advance, 0, c.cellwidth);
		c.advances[i] = drew ? c.cellwidth : held;
	}
	unsigned char *at = &c.bytes[i * glyphbytes];
	bool whole = drew       ? drawbox(c.chars[i], c.cellwidth, c.height, at)
		     : g.copied ? copyglyph(a.f, rb, static_cast<size_t>(choice.index[i]),
					    at + static_cast<size_t>(base - a.f.height) * rb)
				: placerows(g.rows, g.n, g.top, base, c.height, c.cellwidth, rb, at);
	if (!whole) {
		c.unfit.push_back(static_cast<int>(i));
		if (!a.lay.crop)
			std::fill(at, at + glyphbytes, 0);
	}
	if (!a.page.font && a.page.reverse[i] && !choice.broken[i] && (whole || a.lay.crop)) // ink and paper swapped
		reverse(c, rb, glyphbytes, at);
}

// Code n's glyph loaded into g from the font it comes from; one that
// cannot be drawn is noted, and left blank.
void load(const Ask &a, const std::vector<const Font *> &fallbacks, int n, Choice &choice, Glyph &g, Cells &c)
{
	const size_t i = static_cast<size_t>(n), k = choice.source[i];
	(k ? *fallbacks[k - 1] : a.f).load(choice.index[i], g);
	if (!g.failed.empty()) {
		c.failed.push_back(n);
		c.notes.push_back("the glyph of " + hexcode(n) + " is blank: " + g.failed);
		choice.broken[i] = 1;
	}
}

// Every glyph placed as it is loaded, in the font's own cell, which
// stands in the middle of the cell written, the odd row below.  A font of
// the raw layout (PSF, raw) whose rows are the cell's, in its columns and
// rows, has each glyph's bytes copied, as load and place would draw them.
void placeeach(const Ask &a, const std::vector<const Font *> &fallbacks, Choice &choice, Cells &c)
{
	const Font &f = a.f;
	shapecell(a, f.width, (f.height - c.height) / 2, c);
	const bool narrow = f.width <= c.cellwidth;
	const bool samebytes = (f.width + 7) / 8 == c.rowbytes();
	const bool inside = c.baseline >= f.height && c.baseline <= c.height;
	const bool copies = f.bitmap && narrow && samebytes && inside;
	Rows bytes; // the font's own glyph's
	bytes.advance = f.width;
	bytes.copied = true;
	Glyph g;
	for (int n = 0; n < c.count; n++) {
		const size_t i = static_cast<size_t>(n);
		if (choice.index[i] == noglyph)
			continue;
		size_t k = choice.source[i];
		if (k == drawn || (copies && !k)) { // a box drawn takes nothing of a glyph's
			put(a, choice, i, k == drawn ? Rows{} : bytes, c);
			continue;
		}
		load(a, fallbacks, n, choice, g, c);
		put(a, choice, i, {g.rows.data(), g.rows.size(), g.top, g.advance}, c);
	}
}

// Every glyph loaded before any is placed: their rows in one store (glyph
// n's are store[at[n]] on, rows[n] of them, its top row top[n] rows above
// the baseline), the widest advance, and the rows of the font's cell that
// hold ink in any of them.
struct Loaded {
	std::vector<uint64_t> store;
	std::vector<size_t> at, rows;
	std::vector<int> top, advance;
	int widest = 0;
	long inktop = 0, inkbottom = -1;
};

Loaded loadall(const Ask &a, const std::vector<const Font *> &fallbacks, Choice &choice, Cells &c)
{
	const Font &f = a.f;
	const size_t count = static_cast<size_t>(c.count);
	Loaded l;
	l.at.assign(count, 0), l.rows.assign(count, 0);
	l.top.assign(count, 0), l.advance.assign(count, 0);
	l.inktop = f.height;
	// (room for a font's usual rows: a cell many times taller than any
	// glyph, as an outline face's line box at a large size may be, grows
	// only as its glyphs need)
	l.store.reserve(count * static_cast<size_t>(std::min(f.height, maxrows)));
	Glyph g;
	for (int n = 0; n < c.count; n++) {
		const size_t i = static_cast<size_t>(n);
		if (choice.index[i] == noglyph || choice.source[i] == drawn)
			continue;
		load(a, fallbacks, n, choice, g, c);
		l.widest = std::max(l.widest, g.advance);
		l.at[i] = l.store.size();
		l.rows[i] = g.rows.size();
		l.top[i] = g.top;
		l.advance[i] = g.advance;
		l.store.insert(l.store.end(), g.rows.begin(), g.rows.end());
		// The ink's first and last rows.
		size_t first = 0, last = g.rows.size();
		while (first < last && !g.rows[first])
			first++;
		while (last > first && !g.rows[last - 1])
			last--;
		if (first < last) {
			long row0 = static_cast<long>(f.ascent) - a.lay.raise - g.top;
			l.inktop = std::min(l.inktop, row0 + static_cast<long>(first));
			l.inkbottom = std::max(l.inkbottom, row0 + static_cast<long>(last - 1));
		}
	}
	return l;
}

// The rows cut from the top of the font's cell where the cell written is
// shorter: first those blank in every glyph written, then evenly; noted.
int cuttop(const Font &f, const Loaded &l, Cells &c)
{
	const int extra = f.height - c.height;
	if (extra <= 0)
		return extra / 2;
	int above = static_cast<int>(std::clamp<long>(l.inktop, 0, f.height));
	int below = static_cast<int>(std::clamp<long>(f.height - 1 - l.inkbottom, 0, f.height));
	int top = blankfirst(extra, above, below);
	int bottom = extra - top, blank = std::min(top, above) + std::min(bottom, below);
	c.notes.push_back("the cell of " + std::to_string(f.height) + " rows cut to " + std::to_string(c.height) +
			  ": " + std::to_string(top) + " from the top, " + std::to_string(bottom) + " from the bottom" +
			  (blank == extra ? ", all blank" : ""));
	return top;
}

// Where the cell's width needs the glyphs' advances (a proportional face)
// or a smaller cell cuts rows: every glyph loaded, then the cell shaped
// and each glyph placed.
void placeall(const Ask &a, const std::vector<const Font *> &fallbacks, Choice &choice, Cells &c)
{
	Loaded l = loadall(a, fallbacks, choice, c);
	int top = cuttop(a.f, l, c);
	shapecell(a, a.f.width ? a.f.width : l.widest, top, c);
	for (size_t i = 0; i < static_cast<size_t>(c.count); i++)
		if (choice.index[i] != noglyph)
			put(a, choice, i,
			    {choice.source[i] == drawn ? nullptr : l.store.data() + l.at[i], l.rows[i], l.top[i],
			     l.advance[i]},
			    c);
}

} // namespace

bool fits(const Glyph &g, int base, int height, int width)
{
	const Span s = span(g.rows.data(), g.rows.size(), g.top, base, height);
	const uint64_t inside = columns(width);
	uint64_t out = s.out;
	for (long y = s.y0; y < s.y1; y++)
		out |= g.rows[static_cast<size_t>(y)] & ~inside;
	return !out;
}

Cells makecells(const Font &f, const Page &page, const Page *from, const Layout &lay,
		const std::vector<const Font *> &fallbacks)
{
	const Ask a{f, page, lay};
	Chars chars(f, from);
	std::vector<Chars> others; // the fallbacks, by character
	for (const Font *fb : fallbacks)
		others.emplace_back(*fb, nullptr);
	check(a, chars);
	Cells c;
	c.height = lay.cellheight ? lay.cellheight : f.height;
	c.count = lay.count;
	c.page = page.name;
	c.byglyph = lay.byglyph;
	c.from = chars.from() && !page.font ? chars.from()->name : "";
	c.chars.assign(static_cast<size_t>(c.count), -1);
	c.reversed.assign(static_cast<size_t>(c.count), false);
	c.notes = page.notes; // what the maps said
	if (from && from != &page)
		c.notes.insert(c.notes.end(), from->notes.begin(), from->notes.end());
	Choice choice = choose(a, chars, others, c);
	if (lay.further)
		further(f, page, choice, c);
	notesources(fallbacks, choice, c);
	// Each glyph is placed, raised by lay.raise, in the font's own cell,
	// which stands in the middle of the cell written, the odd row below.
	const bool cut = f.height > c.height; // the cell written is shorter than the font's
	if (!f.width || cut)
		placeall(a, fallbacks, choice, c);
	else
		placeeach(a, fallbacks, choice, c);
	return c;
}

} // namespace rawfont
