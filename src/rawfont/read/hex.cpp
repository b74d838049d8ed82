// GNU Unifont's .hex: one glyph a line, "CODEPOINT:BITMAP" in hexadecimal,
// 32 digits for an 8x16 glyph and 64 for a 16x16 one.
//
// One pass over the bytes keeps, for each glyph, its code point and where
// its digits start; a glyph is packed only when it is asked for, from the
// bytes it was read from, which outlive the font (the input that main
// and the fuzz targets hold while they use it).  A code point given twice
// is found with a bitmap of the code space.
#include <algorithm>
#include <cstring>
#include <memory>

#include "lines.h"

namespace rawfont {

namespace {

constexpr uint32_t codespace = 0x110000;
constexpr unsigned nodigit = 0xff;

// The value of each byte as a hexadecimal digit, or nodigit.
struct Digits {
	unsigned char v[256];
	constexpr Digits() : v()
	{
		for (int c = 0; c < 256; c++)
			v[c] = static_cast<unsigned char>(
				hexdigit(static_cast<char>(c)) < 0
					? nodigit
					: static_cast<unsigned>(hexdigit(static_cast<char>(c))));
	}
	unsigned operator[](char c) const { return v[static_cast<unsigned char>(c)]; }
};
constexpr Digits digit;

bool trailing(char c)
{
	return c == '\r' || c == ' ' || c == '\t';
}

// "CODEPOINT:" at the start of the line [p, end), 1 to 6 digits before its
// first colon: the code point, or -1.  The colon's place goes to *colon.
long parsecodepoint(const char *p, const char *end, const char **colon)
{
	const char *c = static_cast<const char *>(memchr(p, ':', static_cast<size_t>(end - p)));
	*colon = c;
	if (!c || c == p || c - p > 6)
		return -1;
	long n = 0;
	for (const char *q = p; q < c; q++) {
		unsigned v = digit[*q];
		if (v == nodigit)
			return -1;
		n = n * 16 + v;
	}
	return n <= 0x10ffff ? n : -1;
}

// Where each glyph's digits start in the bytes, with wide set for 64 of
// them, by the glyph's place in the file.
constexpr uint32_t wide = 0x80000000u;
struct Entry {
	uint32_t code, at;
};

// The glyphs of one font: its entries in the file's order, their order by
// code point (empty where the file is sorted already), and the code points
// drawn.
struct Glyphs {
	const std::string *bytes;
	std::vector<Entry> entries;
	std::vector<uint32_t> bycode;
	std::vector<uint64_t> drawn = std::vector<uint64_t>(codespace / 64);

	bool has(uint32_t c) const { return drawn[c >> 6] >> (c & 63) & 1; }
	long find(uint32_t c) const
	{
		if (c >= codespace || !has(c))
			return noglyph;
		if (bycode.empty()) {
			auto it = std::lower_bound(entries.begin(), entries.end(), c,
						   [](const Entry &e, uint32_t v) { return e.code < v; });
			return it - entries.begin();
		}
		auto it = std::lower_bound(bycode.begin(), bycode.end(), c,
					   [this](uint32_t i, uint32_t v) { return entries[i].code < v; });
		return static_cast<long>(*it);
	}
	// Unifont's glyphs stand on a baseline 2 rows above the bottom of
	// their 16.
	static constexpr int ascent = 14;
	// Glyph i's digits as rows: 2 digits a row for 8 wide, 4 for 16, its
	// advance its width.
	void load(long i, Glyph &g) const
	{
		const Entry &e = entries[static_cast<size_t>(i)];
		const char *s = bytes->data() + (e.at & ~wide);
		size_t per = e.at & wide ? 4 : 2; // digits a row
		g.top = ascent;
		g.advance = static_cast<int>(per * 4);
		g.rows.assign(16, 0);
		g.failed.clear();
		for (size_t y = 0; y < 16; y++, s += per) {
			unsigned char b[2] = {static_cast<unsigned char>(digit[s[0]] << 4 | digit[s[1]]), 0};
			if (per == 4)
				b[1] = static_cast<unsigned char>(digit[s[2]] << 4 | digit[s[3]]);
			g.rows[y] = packrow(b, per / 2, static_cast<long>(per * 4), 0);
		}
	}
};

// Whether the 32 bytes at p are all hexadecimal digits, 8 at a time: in
// each byte (ASCII, so no sum carries into the next), x >= lo sets its
// high bit in x + 0x80 - lo, and x > hi in x + 0x7f - hi.
bool digits32(const char *p)
{
	constexpr uint64_t ones = 0x0101010101010101u, high = 0x80 * ones;
	for (int k = 0; k < 32; k += 8) {
		uint64_t x;
		memcpy(&x, p + k, 8);
		uint64_t lower = x | 0x20 * ones; // A-F as a-f
		uint64_t num = (x + (0x80 - '0') * ones) & ~(x + (0x7f - '9') * ones);
		uint64_t letter = (lower + (0x80 - 'a') * ones) & ~(lower + (0x7f - 'f') * ones);
		if (((num | letter) & high) != high || (x & high))
			return false;
	}
	return true;
}

// A line read: its code point, where its digits start and how many of
// them (null for a blank line), and where the next line starts (null
// where the line was not read).
struct Line {
	uint32_t c;
	const char *s;
	size_t count;
	const char *next;
};

// Anything else, line n at p, in the words of the rules, one at a time.
Line slowline(const char *p, const char *stop, int n)
{
	const char *nl = static_cast<const char *>(memchr(p, '\n', static_cast<size_t>(stop - p)));
	const char *end = nl ? nl : stop, *next = nl ? nl + 1 : stop;
	while (end > p && trailing(end[-1]))
		end--;
	if (end == p)
		return {0, nullptr, 0, next};
	const char *colon;
	long code = parsecodepoint(p, end, &colon);
	if (code < 0)
		failat(n, "not CODEPOINT:DIGITS");
	size_t count = static_cast<size_t>(end - colon - 1);
	if (count != 32 && count != 64)
		failat(n, std::to_string(count) + " digits, not 32 (8x16) or 64 (16x16)");
	for (const char *k = colon + 1; k < end; k++)
		if (digit[*k] == nodigit)
			failat(n, "not a hexadecimal digit: '" + std::string(1, *k) + "'");
	const char *s = colon + 1;
	return {static_cast<uint32_t>(code), s, count, next};
}

// The glyphs' order by code point, for a file that is not sorted.
void sortcodes(Glyphs &gs)
{
	gs.bycode.resize(gs.entries.size());
	for (size_t i = 0; i < gs.bycode.size(); i++)
		gs.bycode[i] = static_cast<uint32_t>(i);
	std::sort(gs.bycode.begin(), gs.bycode.end(),
		  [&gs](uint32_t a, uint32_t b) { return gs.entries[a].code < gs.entries[b].code; });
}

// The font of the glyphs read; surrogate: the first line of a code point
// in U+D800 to U+DFFF, left out, or 0.
Font hexfont(const std::shared_ptr<Glyphs> &glyphs, int surrogate)
{
	Font f;
	f.format = "hex";
	// A 16-wide glyph is one that does not fit, but in a font of 16-wide
	// glyphs alone; a font of both is proportional, each glyph advancing
	// as wide as it is, for the formats that keep that.
	bool allwide = !glyphs->entries.empty(), anywide = false;
	for (const auto &e : glyphs->entries) {
		allwide = allwide && (e.at & wide);
		anywide = anywide || (e.at & wide);
	}
	f.width = allwide ? 16 : 8;
	f.proportional = anywide && !allwide;
	f.height = 16;
	f.ascent = Glyphs::ascent;
	f.glyphs = static_cast<long>(glyphs->entries.size());
	f.defaultpage = "latin1";
	f.codeischar = true;
	f.load = [glyphs](long i, Glyph &g) { glyphs->load(i, g); };
	f.bycode = [glyphs](uint32_t c) { return glyphs->find(c); };
	f.bychar = f.bycode;
	f.charsof = [glyphs](long i) { return std::vector<uint32_t>{glyphs->entries[static_cast<size_t>(i)].code}; };
	if (surrogate)
		f.notes.push_back("the glyphs at " + std::string(surrogates) +
				  " (surrogates, no characters) left out, from line " + std::to_string(surrogate));
	return f;
}

} // namespace

bool ishex(const std::string &d)
{
	const char *p = d.data(), *stop = p + d.size();
	while (p < stop) {
		const char *nl = static_cast<const char *>(memchr(p, '\n', static_cast<size_t>(stop - p)));
		const char *end = nl ? nl : stop;
		while (end > p && trailing(end[-1]))
			end--;
		if (end > p) {
			const char *colon;
			return parsecodepoint(p, end, &colon) >= 0;
		}
		p = nl ? nl + 1 : stop;
	}
	return false;
}

Font readhex(const std::string &d)
{
	auto glyphs = std::make_shared<Glyphs>();
	Glyphs &gs = *glyphs;
	gs.bytes = &d;
	gs.entries.reserve(d.size() / 34 + 1); // a glyph's line is at least "0:" and 32 digits
	const char *const base = d.data(), *p = base, *const stop = base + d.size();
	int n = 0;         // the line's number
	int surrogate = 0; // the first line of a code point in U+D800 to U+DFFF
	bool sorted = true;
	uint32_t last = 0;
	// The line at p is "CODEPOINT:DIGITS" and then its end: most lines are
	// read here, a byte looked at once and its digits told by a table.  The
	// byte at stop is the NUL after the string's bytes, no digit.
	while (p < stop) {
		n++;
		const char *q = p;
		uint32_t c = 0;
		for (unsigned v; q - p < 7 && (v = digit[*q]) != nodigit; q++)
			c = c << 4 | v;
		const char *s = q, *e = nullptr; // the digits, and the end of the line
		if (q > p && q - p <= 6 && *q == ':' && c <= 0x10ffff && stop - ++s >= 32 && digits32(s)) {
			e = s + 32;
			if (digit[*e] != nodigit)
				e = stop - s >= 64 && digits32(e) ? s + 64 : nullptr;
		}
		size_t count = 0;
		if (e) {
			count = static_cast<size_t>(e - s);
			while (trailing(*e) && e < stop)
				e++;
			if (e < stop && *e != '\n')
				e = nullptr;
		}
		if (e) {
			p = e < stop ? e + 1 : stop; // past the LF
		} else {
			Line l = slowline(p, stop, n); // anything else, one at a time
			p = l.next;
			if (!l.s) // a blank line
				continue;
			c = l.c, s = l.s, count = l.count;
		}
		if (!ischar(c)) { // a surrogate: no character, nor one a font file could name
			surrogate = surrogate ? surrogate : n;
			continue;
		}
		uint64_t &word = gs.drawn[c >> 6], bit = uint64_t(1) << (c & 63);
		if (word & bit)
			failat(n, "code point " + std::to_string(c) + " drawn twice");
		word |= bit;
		sorted = sorted && c >= last;
		last = c;
		gs.entries.push_back({c, static_cast<uint32_t>(s - base) | (count == 64 ? wide : 0)});
	}
	if (!sorted)
		sortcodes(gs);
	return hexfont(glyphs, surrogate);
}

} // namespace rawfont
