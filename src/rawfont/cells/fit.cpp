// The size of a face of several sizes that fits a cell: the strikes first,
// largest first, then the outline sizes, each size tried by placing the
// page's glyphs in the cell.
#include <algorithm>
#include <map>
#include <optional>

#include "cells.h"

namespace rawfont {

namespace {

std::string shown(long ch)
{
	if (ch > 0x20 && ch < 0x7f)
		return "'" + std::string(1, static_cast<char>(ch)) + "'";
	return codepoint(ch);
}

// What a fit is asked: the face, the page and the layout, its cell's size
// given.
struct Ask {
	const Sizes &sizes;
	const Page &page;
	const Page *from;
	const Layout &fit;
};

// The font at size s before it is measured: what a fit asks of its
// width and glyphs alone.
Font unmeasured(const Sizes &sizes, int s)
{
	return sizes.unmeasured ? sizes.unmeasured(s) : sizes.at(s);
}

bool isstrike(const Sizes &sizes, int s)
{
	return std::find(sizes.strikes.begin(), sizes.strikes.end(), s) != sizes.strikes.end();
}

// What a size showed: what stops it ("" where every glyph of the page
// fits); whether the printable ASCII ones fit; whether it is too wide, as
// every larger size will be; and the font at it, where it was made (a
// face too wide is not).
struct Tried {
	std::string stop;
	bool ascii = false, wide = true;
	Font font;
	// How much of the page fits: every glyph (2), the printable ASCII
	// ones (1), or less (0).
	int rank() const { return stop.empty() ? 2 : ascii ? 1 : 0; }
};

// What stops font f, said without placing every glyph where that can be
// sure: the rows the cell cuts hang on every glyph's ink, but lie between
// none and `extra` from the top; a glyph that fits, or does not, at each
// of those fits or does not, and the first that does not ends the search
// without the codes after it drawn.  None where a glyph fits at some of
// them only: every glyph is then placed.
std::optional<std::string> surestop(const Ask &a, const Font &f, const Chars &chars, int extra, const std::string &at)
{
	const Layout &fit = a.fit;
	int cut0 = extra > 0 ? 0 : extra / 2, cut1 = std::max(extra, cut0);
	long failed = -2; // the character of the first glyph that cannot be drawn
	Glyph g;
	for (int n = 0; n < fit.count; n++) {
		Chars::Pick p = chars.pick(a.page, n);
		if (p.glyph == noglyph)
			continue;
		f.load(p.glyph, g);
		if (!g.failed.empty() && failed == -2)
			failed = p.ch;
		int cuts = 0; // the cuts at which it fits
		for (int cut = cut0; cut <= cut1; cut++)
			cuts += fits(g, f.ascent - fit.raise - cut, fit.cellheight, fit.cellwidth);
		if (!cuts)
			return at + shown(p.ch) + " does not fit the cell";
		if (cuts != cut1 - cut0 + 1)
			return std::nullopt;
	}
	return failed == -2 ? "" : at + shown(failed) + " cannot be drawn";
}

// What stops font f, its cells placed in full.
Tried placed(const Ask &a, Font f, const std::string &at)
{
	Cells c = makecells(f, a.page, a.from, a.fit);
	if (c.width > a.fit.cellwidth)
		return {at + "the widest glyph is " + std::to_string(c.width) + " wide", false, true, std::move(f)};
	Tried t{"", true, false, std::move(f)};
	for (const std::vector<int> *v : {&c.unfit, &c.failed})
		for (int n : *v) {
			long ch = c.chars[static_cast<size_t>(n)];
			t.ascii = t.ascii && !(ch >= 0x20 && ch < 0x7f);
		}
	if (!c.unfit.empty())
		t.stop = at + shown(c.chars[static_cast<size_t>(c.unfit[0])]) + " does not fit the cell";
	else if (!c.failed.empty())
		t.stop = at + shown(c.chars[static_cast<size_t>(c.failed[0])]) + " cannot be drawn";
	return t;
}

// What size s shows.  onlystop: only what stops it is asked for, not
// whether the ASCII glyphs fit (ascii is then false where the short way
// answers).
Tried tryat(const Ask &a, int s, bool onlystop = false)
{
	std::string at = "at " + std::to_string(s) + " pixels ";
	int width = unmeasured(a.sizes, s).width; // as the measured font's
	if (width > a.fit.cellwidth)
		return {at + "the face is " + std::to_string(width) + " wide", false, true, Font{}};
	Font f = a.sizes.at(s);
	Chars chars(f, a.from);
	int extra = f.height - a.fit.cellheight;
	if (onlystop && f.width && f.height >= 1 && extra <= 4 && (a.page.font ? !!f.bycode : chars.any()))
		if (std::optional<std::string> stop = surestop(a, f, chars, extra, at))
			return {*stop, false, false, std::move(f)};
	return placed(a, std::move(f), at);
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
		Chars::Pick p = chars.pick(page, n);
		if (p.glyph == noglyph)
			continue;
		f.load(p.glyph, g);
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

// The best a search of the outline sizes found: its rank (Tried::rank),
// its size, what stopped the size above it, and the font at it.
struct Found {
	int rank = 0, at = 0;
	std::string why;
	Font font;
};

// The outline sizes' search, size by size from 1.  The largest size of
// the best rank wins; the search ends after four sizes in a row below
// that rank, or too wide, as every larger size will be.
Found everysize(const Ask &a)
{
	Found best;
	int worse = 0;
	for (int s = 1; s <= 4 * a.fit.cellheight && worse < 4; s++) {
		if (isstrike(a.sizes, s))
			continue;
		Tried t = tryat(a, s);
		int r = t.rank();
		if (r > 0 && r >= best.rank)
			best.rank = r, best.at = s, worse = 0, best.why.clear(), best.font = std::move(t.font);
		else if (best.rank > 0 || t.wide)
			worse++;
		else
			worse = 0;
		if (!t.stop.empty() && best.at == s - 1)
			best.why = t.stop;
	}
	return best;
}

// The sizes a search from the face's metrics has made and tried, each
// once: the fonts before they are measured, what each size showed, and
// the codes that showed a size unfit, tried first at the next.
class Trials {
public:
	explicit Trials(const Ask &ask) : a(ask) {}
	const Font &bare(int s)
	{
		auto it = unmeasuredat.find(s);
		return it != unmeasuredat.end() ? it->second
						: unmeasuredat.emplace(s, unmeasured(a.sizes, s)).first->second;
	}
	// Whether the face's line box and advance at s fit the cell.
	bool inbox(int s)
	{
		const Font &f = bare(s);
		return f.height <= a.fit.cellheight && f.width <= a.fit.cellwidth;
	}
	// What size s shows, its rank 2 or less.
	const Tried &full(int s)
	{
		Trial &t = tried[s];
		if (!t.made) {
			t.tried = tryat(a, s, true);
			t.made = true;
		}
		return t.tried;
	}
	// Whether every glyph fits at s.
	bool fits(int s)
	{
		Trial &t = tried[s];
		if (!t.made && !t.unfit)
			t.unfit = surelyunfit(bare(s), a.page, a.from, a.fit, first);
		return !t.unfit && full(s).rank() == 2;
	}

private:
	struct Trial {
		bool made = false, unfit = false;
		Tried tried;
	};
	const Ask &a;
	std::map<int, Font> unmeasuredat;
	std::map<int, Trial> tried;
	std::vector<int> first;
};

// The largest size at which the face's line box and advance fit the
// cell, as they say: they grow with the size.
int guess(const Ask &a, Trials &trials)
{
	const Layout &fit = a.fit;
	int last = 4 * fit.cellheight;
	const Font &probe = trials.bare(fit.cellheight);
	int guess = std::clamp(fit.cellheight * fit.cellheight / std::max(probe.height, 1), 1, last);
	if (probe.width > 0)
		guess = std::min(guess, std::max(1, fit.cellheight * fit.cellwidth / probe.width));
	while (guess > 1 && !trials.inbox(guess))
		guess--;
	while (guess < last && trials.inbox(guess + 1))
		guess++;
	return guess;
}

// The same search, where the face's line box and advance say where the
// answer lies: from the largest size they fit, down to the first size at
// which every glyph fits, then up as the search from 1 goes on from
// there, a size past the one above the best only drawn until a glyph
// shows that it does not fit.  The sizes below are taken to rank so that
// the search from 1 reaches that size.  None where no size that low fits
// every glyph: the search from 1 is made.
std::optional<Found> metricsearch(const Ask &a)
{
	Trials trials(a);
	int low = 0;
	for (int s = guess(a, trials); s >= 1 && !low; s--)
		if (!isstrike(a.sizes, s) && trials.fits(s))
			low = s;
	if (!low)
		return std::nullopt;
	Found best{2, low, "", Font{}};
	for (int s = low + 1, worse = 0; s <= 4 * a.fit.cellheight && worse < 4; s++) {
		if (isstrike(a.sizes, s))
			continue;
		bool above = best.at == s - 1; // what stops it is the answer's
		bool all = above ? trials.full(s).rank() == 2 : trials.fits(s);
		if (all)
			best.at = s, worse = 0, best.why.clear();
		else
			worse++;
		if (!all && above)
			best.why = trials.full(s).stop;
	}
	best.font = trials.full(best.at).font;
	return best;
}

// The search from the metrics, or none where it cannot say: where no
// size that it tries fits every glyph, and where a size it tries cannot
// be made (the failure of making it is the search from 1's to meet in
// its turn, or to stop before).
std::optional<Found> frommetrics(const Ask &a)
{
	try {
		return metricsearch(a);
	} catch (const Failure &) {
		return std::nullopt;
	}
}

// The strikes, largest first: the first that fits every glyph of the
// page, and the first at which the printable ASCII ones fit, each with
// what stopped the strike above it.
struct Strikes {
	Found all, ascii;
};
Strikes bystrikes(const Ask &a)
{
	Strikes found;
	std::string above; // what stopped the size above
	std::vector<int> strikes = a.sizes.strikes;
	std::sort(strikes.rbegin(), strikes.rend());
	for (int s : strikes) {
		Tried t = tryat(a, s);
		if (t.stop.empty()) {
			found.all = {2, s, above, std::move(t.font)};
			break;
		}
		if (t.ascii && !found.ascii.at)
			found.ascii = {1, s, above, std::move(t.font)};
		above = t.stop;
	}
	return found;
}

} // namespace

Fit fitsize(const Sizes &sizes, const Page &page, const Page *from, const Layout &lay, bool fromone)
{
	checkcount(page, lay);
	Layout fit = lay;
	fit.cellheight = lay.cellheight ? lay.cellheight : fitheight;
	fit.cellwidth = lay.cellwidth ? lay.cellwidth : fitwidth;
	fit.crop = true;
	const Ask a{sizes, page, from, fit};
	// The largest size that fits every glyph of the page, else the
	// largest at which the printable ASCII ones fit: the strikes first,
	// largest first, then the outline sizes from small to large, until a
	// few sizes in a row have failed past the last that fitted (every
	// glyph, or else the printable ASCII ones), or have been too wide.
	Strikes found = bystrikes(a);
	if (!found.all.at && sizes.scalable) {
		std::optional<Found> outline = fromone ? std::nullopt : frommetrics(a);
		if (!outline)
			outline = everysize(a);
		if (outline->rank == 2)
			found.all = std::move(*outline);
		else if (outline->rank == 1 && !found.ascii.at)
			found.ascii = std::move(*outline);
	}
	const Found &best = found.all.at ? found.all : found.ascii;
	if (!best.at)
		fail("no size fits a cell of " + std::to_string(fit.cellwidth) + "x" + std::to_string(fit.cellheight));
	Fit chosen{best.font, lay, best.why};
	chosen.layout.cellheight = fit.cellheight;
	return chosen;
}

} // namespace rawfont
