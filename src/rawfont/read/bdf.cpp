// A BDF's glyphs checked before FreeType reads them.  FreeType quietly cuts
// a bitmap to its BBX; a bitmap of other rows or of wider rows than its
// BBX says is a broken font, and is refused, as is a BITMAP before its BBX
// and a BBX that is not four whole numbers.  One pass over the bytes, a
// line at a time as FreeType's bdflib.c reads them: a state for where in a
// glyph the line stands, and a keyword told by its first bytes.  The
// same pass notes each glyph's name and code.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "lines.h"
#include "names.h"

namespace rawfont {

namespace {

// Where a line stands: between glyphs, in a glyph before its BBX, after
// its BBX, or in its bitmap.
enum class State { font, glyph, boxed, bitmap };

// The first 4 bytes of a line as one number, to tell a keyword by (one
// load where the machine is little-endian).
constexpr uint32_t word(const char *s)
{
	return static_cast<uint32_t>(static_cast<unsigned char>(s[0])) |
	       static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
	       static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 16 |
	       static_cast<uint32_t>(static_cast<unsigned char>(s[3])) << 24;
}

bool blank(char c)
{
	return c == ' ' || c == '\t';
}

// A keyword of n bytes at the start of [p, end): the line holds it and
// nothing else or a blank after it.
bool keyword(const char *p, const char *end, const char *k, size_t n)
{
	return static_cast<size_t>(end - p) >= n && memcmp(p, k, n) == 0 &&
	       (end - p == static_cast<long>(n) || blank(p[n]));
}

// The ends of the lines (each LF, then the end of the data), found 16
// bytes at a time: a mask of the LFs among them, one bit a byte.
struct Ends {
	const char *p, *const stop;
	const char *base = nullptr;
	uint32_t m = 0;
	explicit Ends(const std::string &d) : p(d.data()), stop(d.data() + d.size()) {}

	static uint32_t lfs(const char *q)
	{
#ifdef __SSE2__
		__m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
		return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('\n'))));
#else
		uint32_t r = 0;
		for (int k = 0; k < 16; k++)
			r |= static_cast<uint32_t>(q[k] == '\n') << k;
		return r;
#endif
	}

	// Where the bytes [q, q + 64) hold an LF, one bit a byte.
	static uint64_t lfs64(const char *q)
	{
		return lfs(q) | uint64_t(lfs(q + 16)) << 16 | uint64_t(lfs(q + 32)) << 32 | uint64_t(lfs(q + 48)) << 48;
	}

	// The next line end is the first at q or after.
	void restart(const char *q)
	{
		p = q;
		m = 0;
	}

	const char *next()
	{
		while (!m) {
			base = p;
			if (stop - p >= 16) {
				m = lfs(p);
				p += 16;
			} else if (p >= stop) {
				return stop;
			} else { // the last bytes, padded with no LF
				char tail[16] = {};
				memcpy(tail, p, static_cast<size_t>(stop - p));
				m = lfs(tail);
				p = stop;
			}
		}
		const char *at = base + __builtin_ctz(m);
		m &= m - 1;
		return at;
	}
};

// "BBX W H X Y" from q, after the keyword, into v: four whole numbers in
// decimal, each with its sign, after a blank and ending at a blank or at
// the end of the line, and nothing but blanks after them.  A number past
// maxside stops being counted.  Null, or why it is no BBX.  The byte at
// `end` is no digit (an LF, a blank, a CR or the NUL after the data), so
// that a number stops there by itself.
const char *bbx(const char *q, const char *end, long v[4])
{
	for (int k = 0; k < 4; k++) {
		if (q >= end || !blank(*q))
			return "a BBX without its four numbers";
		do
			q++;
		while (blank(*q));
		bool minus = *q == '-';
		q += *q == '-' || *q == '+';
		const char *digits = q;
		long x = 0;
		for (; static_cast<unsigned>(*q - '0') < 10; q++)
			if (x <= maxside)
				x = x * 10 + (*q - '0');
		if (q == digits || q > end || (q < end && !blank(*q)))
			return "a BBX without its four numbers";
		v[k] = minus ? -x : x;
	}
	while (q < end && blank(*q))
		q++;
	if (q != end)
		return "a BBX of more than four numbers";
	if (v[0] < 0 || v[1] < 0 || v[0] > maxside || v[1] > maxside)
		return "a bad BBX";
	return nullptr;
}

// Whether the n bytes at a and at b are the same: for 8 to 16 of them,
// as two words that may overlap.
bool same(const char *a, const char *b, size_t n)
{
	if (n < 8 || n > 16)
		return memcmp(a, b, n) == 0;
	uint64_t a0, a1, b0, b1;
	memcpy(&a0, a, 8);
	memcpy(&b0, b, 8);
	memcpy(&a1, a + n - 8, 8);
	memcpy(&b1, b + n - 8, 8);
	return a0 == b0 && a1 == b1;
}

// The bits a pixel of a SIZE line's numbers from q on ("12 75 75 8"):
// its fourth number, as FreeType rounds it to 1, 2, 4 or 8; 1 where the
// line has no fourth.
long bitdepth(const char *q, const char *end)
{
	long v[4] = {0, 0, 0, 1};
	for (int k = 0; k < 4; k++) {
		while (q < end && blank(*q))
			q++;
		if (q == end)
			break;
		long x = 0;
		for (; q < end && static_cast<unsigned>(*q - '0') < 10; q++)
			x = std::min(x * 10 + (*q - '0'), 1000L);
		v[k] = x;
		while (q < end && !blank(*q))
			q++;
	}
	return v[3] <= 1 ? 1 : v[3] == 2 ? 2 : v[3] <= 4 ? 4 : 8;
}

// The bits set in x.
int bits(uint64_t x)
{
	x -= x >> 1 & 0x5555555555555555u;
	x = (x & 0x3333333333333333u) + (x >> 2 & 0x3333333333333333u);
	x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
	return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// The one failure of a glyph: "line N: glyph 'NAME': why", the name cut
// to 40 bytes.
[[noreturn]] void badglyph(int n, const char *name, size_t namelen, const std::string &why)
{
	failat(n, "glyph '" + std::string(name, std::min<size_t>(namelen, 40)) + "': " + why);
}

// A line's bytes [at, nl), and its end once its trailing blanks and CR
// are cut, which is done only where it matters.
struct Line {
	const char *at, *nl, *end;
	long size() const { return nl - at; }
	void cut()
	{
		while (end > at && (end[-1] == '\r' || blank(end[-1])))
			end--;
	}
};

// The pass's state: where the line stands, the glyph's name as STARTCHAR
// gives it, its BBX, the rows of its bitmap so far, and each glyph's name
// and code.
struct Check {
	const std::string &d;
	std::vector<BdfGlyph> glyphs;
	State state = State::font;
	const char *name;
	size_t namelen = 0;
	// The BBX's width and height, the rows of the bitmap so far, the most
	// digits a row may have, and the length up to which a row is told
	// from ENDCHAR by its length alone.
	long w = 0, h = 0, rows = 0, rowmax = 0, rowfast = 0;
	long depth = 1;                // bits a pixel, as SIZE's fourth number gives them
	int n = 0;                     // the line
	const char *lastbbx = nullptr; // the last good BBX line
	size_t lastbbxlen = 0;

	explicit Check(const std::string &data) : d(data), name(data.data()) {}
	[[noreturn]] void bad(const std::string &why) const { badglyph(n, name, namelen, why); }

	// Most rows of a bitmap from `line` on: no longer than the BBX allows,
	// and too short to be ENDCHAR, told by their length alone, 64 bytes at
	// a time: a byte with an LF no more than rowfast bytes on is in a short
	// row, and the first byte without one is in the first long row.  The
	// line after them.
	const char *shortrows(const char *line, const char *stop)
	{
		rows++;
		const char *base = line;
		uint64_t m = 0, unc = 0;
		int valid = 64 - static_cast<int>(std::max(rowfast, 1L)); // the bytes that see rowfast bytes on
		uint64_t trusted = (uint64_t(1) << valid) - 1;
		while (stop - base >= 64) {
			m = Ends::lfs64(base);
			uint64_t cover = m;
			for (long k = 1; k <= rowfast; k++)
				cover |= m >> k;
			unc = ~cover & trusted;
			if (unc)
				break;
			int c = bits(m & trusted);
			rows += c;
			n += c;
			base += valid;
		}
		if (!unc)
			return base; // near the end: a row at a time
		// The long row starts after the last LF before its first byte.
		uint64_t before = m & ((uint64_t(1) << __builtin_ctzll(unc)) - 1);
		int c = bits(before);
		rows += c;
		n += c;
		return before ? base + (63 - __builtin_clzll(before)) + 1 : base;
	}

	// Each keyword's line; true where the line is the keyword's, false
	// where it may yet be a row of the bitmap.
	bool endchar(Line &l)
	{
		if (!(l.size() == 7 ? memcmp(l.at, "ENDCHAR", 7) == 0 : (l.cut(), keyword(l.at, l.end, "ENDCHAR", 7))))
			return false;
		if (state == State::bitmap && rows != h)
			bad("a bitmap of " + std::to_string(rows) + " rows, its BBX says " + std::to_string(h));
		state = State::font; // a glyph without a bitmap is blank
		return true;
	}
	bool startchar(Line &l)
	{
		l.cut();
		if (state == State::bitmap || !keyword(l.at, l.end, "STARTCHAR", 9))
			return false;
		name = l.at + 9;
		while (name < l.end && blank(*name))
			name++;
		namelen = static_cast<size_t>(l.end - name);
		glyphs.push_back({-1, static_cast<size_t>(name - d.data()), namelen});
		state = State::glyph;
		return true;
	}
	bool bitmap(Line &l)
	{
		if (state == State::bitmap ||
		    !(l.size() == 6 ? memcmp(l.at, "BITMAP", 6) == 0 : (l.cut(), keyword(l.at, l.end, "BITMAP", 6))))
			return false;
		if (state == State::font)
			failat(n, "a BITMAP outside a glyph");
		if (state != State::boxed)
			bad("a BITMAP before its BBX");
		rows = 0;
		rowmax = 2 * ((w * depth + 7) / 8);
		rowfast = std::min(rowmax, 6L);
		state = State::bitmap;
		return true;
	}
	void size(Line &l)
	{
		if (state != State::font)
			return;
		l.cut();
		if (keyword(l.at, l.end, "SIZE", 4))
			depth = bitdepth(l.at + 4, l.end);
	}
	bool box(Line &l)
	{
		if (state != State::glyph && state != State::boxed)
			return false;
		l.cut();
		// Most glyphs of a font have the BBX of the glyph before.
		const char *at = l.at;
		size_t len = static_cast<size_t>(l.end - at);
		if (!lastbbx || len != lastbbxlen || !same(at, lastbbx, len)) {
			long v[4];
			if (const char *why = bbx(at + 3, l.end, v))
				bad(why);
			w = v[0];
			h = v[1];
			lastbbx = at;
			lastbbxlen = len;
		}
		state = State::boxed;
		return true;
	}
	bool encoding(const Line &l)
	{
		const char *at = l.at, *nl = l.nl;
		if (!((state == State::glyph || state == State::boxed) && nl - at >= 9 &&
		      memcmp(at + 4, "DING ", 5) == 0))
			return false;
		glyphs.back().code = bdfcode(at + 9, nl);
		return true;
	}
	// A line of 3 bytes or less, or "BBX" and a CR.
	void shortline(Line &l)
	{
		l.cut();
		if (state != State::bitmap && state != State::font && l.end - l.at == 3 && memcmp(l.at, "BBX", 3) == 0)
			bad("a BBX without its four numbers");
	}
	// A keyword told by its first 4 bytes: true where the line is one.
	bool keyworded(Line &l)
	{
		switch (l.size() >= 4 ? word(l.at) : 0) {
		case word("ENDC"): return endchar(l);
		case word("STAR"): return startchar(l);
		case word("BITM"): return bitmap(l);
		case word("SIZE"): size(l); return false;
		case word("BBX "):
		case word("BBX\t"): return box(l);
		case word("ENCO"): return encoding(l);
		case word("BBX\r"):
		case 0: shortline(l); return false;
		default: return false;
		}
	}
	// A row of the bitmap, told a line at a time.
	void row(Line &l)
	{
		l.cut();
		if (l.end - l.at > rowmax)
			bad("a bitmap row wider than its BBX");
		rows++;
	}
};

} // namespace

std::vector<BdfGlyph> checkbdf(const std::string &d)
{
	Check c(d);
	c.glyphs.reserve(d.size() / 64);
	const char *line = d.data(), *const stop = line + d.size();
	Ends ends(d);
	while (line < stop) {
		const char *nl = ends.next();
		Line l{line, nl, nl};
		c.n++;
		line = nl + 1;
		if (c.state == State::bitmap && l.size() <= c.rowfast) {
			line = c.shortrows(line, stop);
			ends.restart(line);
			continue;
		}
		if (!c.keyworded(l) && c.state == State::bitmap)
			c.row(l);
	}
	return std::move(c.glyphs);
}

} // namespace rawfont
