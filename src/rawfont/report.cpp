// What rawfont tells the user on standard error: what it read, the cell
// and the page, what it could not do, and the command to run next.
#include <algorithm>
#include <cstdio>

#include "report.h"

namespace rawfont {

namespace {

// Codes as ranges: "0x00-0x1f, 0x7f", each shown by `show`.
template <class N> std::string ranges(const std::vector<N> &codes, std::string (*show)(long) = hexcode)
{
	std::string s;
	for (size_t i = 0; i < codes.size();) {
		size_t j = i;
		while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1)
			j++;
		s += (s.empty() ? "" : ", ") + show(codes[i]) + (j > i ? "-" + show(codes[j]) : "");
		i = j + 1;
	}
	return s;
}

// The codes as the user knows them: under a page, its codes; in the
// font's own order, whose numbers are the font's glyph indices, each
// glyph's character, those without one counted.
std::string codenames(const Cells &c, const std::vector<int> &v)
{
	if (!c.byglyph)
		return ranges(v);
	std::vector<long> chars;
	long none = 0;
	for (int n : v)
		if (long ch = c.chars[static_cast<size_t>(n)]; ch >= 0)
			chars.push_back(ch);
		else
			none++;
	std::sort(chars.begin(), chars.end());
	chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
	std::string s = ranges(chars, codepoint);
	if (none)
		s += (s.empty() ? "" : ", and ") + std::to_string(none) + (none == 1 ? " glyph" : " glyphs") +
		     " without a character";
	return s;
}

// A name as it may stand in a message: no control characters.
std::string printable(std::string s)
{
	for (char &c : s)
		if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
			c = '?';
	return s;
}

void say(const std::string &line)
{
	fprintf(stderr, "rawfont: %s\n", line.c_str());
}

} // namespace

std::string describe(const Font &f)
{
	return printable(f.format + " font '" + f.name + "'");
}

void report(const Font &f, const Cells &c, const Outcome &run)
{
	// An 8-wide cell is named by the font's width, as onoff's cell has
	// always been; any other by its own.
	int shown = c.cellwidth == onoffwidth ? c.width : c.cellwidth;
	say(describe(f) + ", cell " + std::to_string(shown) + "x" + std::to_string(c.height) + ", code page " + c.page +
	    (c.from.empty() ? "" : ", its codes read as " + c.from));
	if (run.fitted)
		say("at " + std::to_string(run.fitted) + " pixels" +
		    (run.fitwhy.empty() ? "" : " (" + run.fitwhy + ")"));
	int written = std::min(run.last, c.count - 1) - run.first + 1;
	if (f.glyphs != written || f.height != c.height)
		say(std::to_string(f.glyphs) + " glyphs of " + std::to_string(f.height) + " rows read, " +
		    std::to_string(written) +
		    (f.height == c.height ? "" : " of " + std::to_string(c.height) + " rows") + " written");
	if (!c.advances.empty()) {
		int lo = 0, hi = 0;
		for (int a : c.advances) // the codes that have a glyph of some width
			if (a)
				lo = lo ? std::min(lo, a) : a, hi = std::max(hi, a);
		say("proportional: advances of " + std::to_string(lo) + " to " + std::to_string(hi) +
		    " pixels, in a cell of " + std::to_string(c.cellwidth));
	} else if (c.proportional) {
		say("a proportional font, in a fixed cell of its widest glyph (--proportional keeps each glyph's advance)");
	}
	for (const std::string &n : f.notes)
		say(n);
	for (const std::string &n : c.notes)
		say(n);
	// Of the codes that went wrong, those written.
	auto inside = [&](const std::vector<int> &codes) {
		std::vector<int> v;
		for (int n : codes)
			if (n >= run.first && n <= run.last)
				v.push_back(n);
		return v;
	};
	if (std::vector<int> v = inside(c.missing); !v.empty())
		say("no glyph (blank): " + codenames(c, v));
	if (std::vector<int> v = inside(c.unfit); !v.empty())
		say(std::string(run.crop ? "cut to the cell" : "did not fit the cell (blank)") + ": " +
		    codenames(c, v));
	for (const std::string &n : run.notes)
		say(n);
	std::string file = isstdio(run.output) ? "FILE" : printable(run.output);
	if (!run.wrote.empty()) {
		say("written as a " + run.wrote);
		std::string next = run.next;
		if (size_t at = next.find("FILE"); at != std::string::npos)
			next.replace(at, 4, file);
		say(next);
	} else if (run.out->kind == Output::sourcetext)
		say(std::string("written as ") + run.out->name + " source");
	else if (run.out->kind == Output::raw && c.cellwidth > onoffwidth)
		say("onoff reads " + std::to_string(onoffwidth) + "-pixel-wide fonts: for it, add --cell-width " +
		    std::to_string(onoffwidth) + " (and --crop to cut wider glyphs)");
	else if (run.out->kind == Output::raw)
		say("convert it with: onoff -f -h " + std::to_string(c.height) + " " + file);
}

} // namespace rawfont
