// The helpers every step shares: failures, names, and glyphs as packed
// rows.
#include "font.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace rawfont {

void fail(const std::string &msg)
{
	// An errno of 0 would give a text that speaks of success, so EIO stands in for it.
	if (!msg.empty() && msg.back() == ':')
		throw Failure{msg + " " + strerror(errno ? errno : EIO), ""};
	throw Failure{msg, ""};
}

void failon(const std::string &file, const std::string &msg)
{
	// Going through fail keeps its rule for a trailing ':'; the catch by reference names the file
	// in the same object that throw; passes on.
	try {
		fail(msg);
	} catch (Failure &e) {
		e.file = file;
		throw;
	}
}

void refuse(const std::string &msg)
{
	// Thrown directly, so a trailing ':' gets no system reason here.
	throw Failure{msg, "", 2};
}

void failat(int line, const std::string &msg)
{
	fail("line " + std::to_string(line) + ": " + msg);
}

bool isstdio(const std::string &path)
{
	return path.empty() || path == "-";
}

namespace {

// `prefix` (none or two characters), then v in hexadecimal, at least
// `least` digits of `digits`, at p; the end of what was written.
char *inhex(char *p, const char *prefix, unsigned long v, int least, const char *digits)
{
	size_t n = static_cast<size_t>(least);
	// Adds digits until v fits: 0x1f600 with least 4 takes 5. The bound of 16 keeps the shift
	// below 64 bits and, with a prefix of two, the text within hexroom.
	while (n < 16 && v >> (4 * n))
		n++;
	for (; *prefix; prefix++)
		*p++ = *prefix;
	// Filled from the last digit back, as v gives its lowest digit first; no terminating NUL is
	// written.
	for (size_t k = n; k > 0; k--, v >>= 4)
		p[k - 1] = digits[v & 15];
	return p + n;
}

std::string inhex(const char *prefix, unsigned long v, int least, const char *digits)
{
	char s[hexroom];
	return std::string(s, inhex(s, prefix, v, least, digits));
}

const char lowerdigits[] = "0123456789abcdef", upperdigits[] = "0123456789ABCDEF";

} // namespace

std::string hexnum(unsigned long n, int least)
{
	return inhex("", n, least, lowerdigits);
}

char *hexcode(char *p, long n)
{
	return inhex(p, "0x", static_cast<unsigned long>(n), 2, lowerdigits);
}

std::string hexcode(long n)
{
	return inhex("0x", static_cast<unsigned long>(n), 2, lowerdigits);
}

char *codepoint(char *p, long c)
{
	return inhex(p, "U+", static_cast<unsigned long>(c), 4, upperdigits);
}

std::string codepoint(long c)
{
	return inhex("U+", static_cast<unsigned long>(c), 4, upperdigits);
}

std::string upper(std::string s)
{
	// Only ASCII letters change, whatever the locale, so the bytes of UTF-8 characters pass
	// through.
	for (char &c : s)
		c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
	return s;
}

std::string lower(std::string s)
{
	for (char &c : s)
		c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
	return s;
}

namespace {

// The edits that make a into b: letters put in, taken out, changed or
// two swapped.
size_t distance(const std::string &a, const std::string &b)
{
	// d[i][j] is the cost of turning the first i letters of a into the first j of b; along the
	// edges it is i + j, all insertions or deletions.
	std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
	for (size_t i = 0; i <= a.size(); i++)
		for (size_t j = 0; j <= b.size(); j++) {
			d[i][j] = i && j ? std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
						     d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)})
					 : i + j;
			// Two neighbours swapped cost one edit, not two changes: "spf" is 1 from "psf".
			if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
				d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
		}
	return d[a.size()][b.size()];
}

} // namespace

std::string nearmiss(const std::string &name, const std::string &names, const std::string &sep)
{
	const std::string l = lower(name);
	// One edit is allowed up to five letters, two from six on.
	const size_t most = std::min<size_t>(2, std::max<size_t>(1, l.size() / 3));
	size_t best = most;
	std::vector<std::string> nearest;
	// The last name has no separator after it, hence the min with the size; sep must not be empty,
	// or at would stand still.
	for (size_t at = 0, end; at < names.size(); at = end + sep.size()) {
		end = std::min(names.find(sep, at), names.size());
		std::string n = names.substr(at, end - at);
		size_t d = distance(l, lower(n));
		if (n.empty() || d > best)
			continue;
		// A strictly nearer name drops those gathered so far; equals join them, up to three.
		if (d < best)
			nearest.clear();
		best = d;
		if (nearest.size() < 3)
			nearest.push_back(n);
	}
	// A single letter is one edit from every other, so it gets no suggestion.
	if (nearest.empty() || l.size() < 2)
		return "";
	std::string s = ": did you mean " + nearest[0];
	for (size_t i = 1; i < nearest.size(); i++)
		s += (i + 1 == nearest.size() ? " or " : ", ") + nearest[i];
	return s + "?";
}

bool endswith(const std::string &s, const std::string &t)
{
	// The size test comes first, as the subtraction would wrap for a t longer than s.
	return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::string leafname(const std::string &path)
{
	size_t slash = path.rfind('/');
	return path.substr(slash == std::string::npos ? 0 : slash + 1);
}

std::string utf8(uint32_t c)
{
	std::string s;
	if (c < 0x80) {
		s += static_cast<char>(c);
	} else if (c < 0x800) {
		s += static_cast<char>(0xc0 | c >> 6);
		s += static_cast<char>(0x80 | (c & 0x3f));
	} else if (c < 0x10000) {
		s += static_cast<char>(0xe0 | c >> 12);
		s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
		s += static_cast<char>(0x80 | (c & 0x3f));
	} else {
		s += static_cast<char>(0xf0 | c >> 18);
		s += static_cast<char>(0x80 | (c >> 12 & 0x3f));
		s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
		s += static_cast<char>(0x80 | (c & 0x3f));
	}
	return s;
}

uint64_t packrow(const unsigned char *p, size_t bytes, long width, long left)
{
	uint64_t cell = 0;
	bool out = false;
	for (size_t k = 0; k < bytes && static_cast<long>(8 * k) < width; k++) {
		unsigned b = p[k];
		long rest = width - static_cast<long>(8 * k);
		// With 3 pixels left the mask is 0xff00 >> 3 & 0xff = 0xe0, the top three bits.
		if (rest < 8)
			b &= 0xff00u >> rest & 0xff; // the bits past the width are no pixels
		if (!b)
			continue;
		long col = left + static_cast<long>(8 * k); // the cell column of bit 7
		// The whole byte lies outside the cell; skipping it also keeps the shifts below in range.
		if (col <= -8 || col >= rowbits) {
			out = true;
			continue;
		}
		// Bits 63..32 of w are the cell's columns 0..31.
		uint64_t w = static_cast<uint64_t>(b) << 56;
		w = col >= 0 ? w >> col : w << -col;
		// Ink shifted out on the left is gone from w, so it is looked for in b: at col -3, b >> 5
		// is the three lost pixels.
		out = out || (col < 0 && b >> (8 + col)) || (w & 0xffffffffull); // left of column 0, right of 31
		cell |= w >> 32;
	}
	return cell | (out ? elsewhere : 0);
}

void rowglyph(const std::string &d, size_t at, int width, int height, Glyph &g)
{
	g.failed.clear();
	g.top = height;
	g.advance = width;
	g.rows.resize(static_cast<size_t>(height));
	size_t rowbytes = (static_cast<size_t>(width) + 7) / 8;
	// No length is checked here: the caller must make sure that d holds height * rowbytes bytes
	// from at.
	const unsigned char *p = reinterpret_cast<const unsigned char *>(d.data()) + at;
	if (width == 8) { // the common case: a byte is a row
		for (size_t y = 0; y < g.rows.size(); y++)
			g.rows[y] = static_cast<uint64_t>(p[y]) << 24;
		return;
	}
	if (width <= rowbits) { // a row is its bytes, the bits past the width cut
		// Width 12 keeps 0xfff00000, columns 0 to 11.
		uint64_t keep = ~0ull << (rowbits - width) & 0xffffffffull;
		if (rowbytes == 2) { // the wide console fonts
			for (size_t y = 0; y < g.rows.size(); y++, p += 2)
				g.rows[y] =
					(static_cast<uint64_t>(p[0]) << 24 | static_cast<uint64_t>(p[1]) << 16) & keep;
			return;
		}
		for (size_t y = 0; y < g.rows.size(); y++, p += rowbytes) {
			uint64_t r = 0;
			for (size_t k = 0; k < rowbytes; k++)
				r |= static_cast<uint64_t>(p[k]) << (24 - 8 * k);
			g.rows[y] = r & keep;
		}
		return;
	}
	// Past 32 columns packrow takes over, as it marks ink beyond column 31 with elsewhere instead
	// of dropping it.
	for (size_t y = 0; y < g.rows.size(); y++)
		g.rows[y] = packrow(p + y * rowbytes, rowbytes, width, 0);
}

} // namespace rawfont
