// The text drawing, read and written, and the raw layout read back.
//
// A drawing is "height N" and "glyphs N" (128 or 256), then for each drawn
// glyph a line "glyph XX" with its number in hexadecimal and one line a
// pixel row, top first: 8 characters, "#" set and "." clear, leftmost
// first.  Lines that begin with ";" and empty lines are comments; glyphs
// not drawn are blank.
#include <cstdio>
#include <memory>

#include "font.h"

namespace rawfont {

namespace {

struct Lines {
	const std::string &d;
	size_t i = 0;
	int n = 0;
	bool next(std::string &line)
	{
		bool more = nextline(d, i, line);
		n += more;
		return more;
	}
};

bool comment(const std::string &line) { return line.empty() || line[0] == ';'; }

// "word N": N, which must be a decimal in lo..hi.
bool keyword(const std::string &line, const char *word, std::string &value)
{
	std::string w = word;
	if (line.compare(0, w.size(), w) != 0 || line.size() <= w.size() ||
	    (line[w.size()] != ' ' && line[w.size()] != '\t'))
		return false;
	size_t v = line.find_first_not_of(" \t", w.size());
	value = v == std::string::npos ? "" : line.substr(v);
	return true;
}

long number(const std::string &s, int base)
{
	if (s.empty() || s.size() > 4)
		return -1;
	long v = 0;
	for (char c : s) {
		int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10 :
			base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
		if (d < 0)
			return -1;
		v = v * base + d;
	}
	return v;
}

std::string hex2(long n)
{
	static const char digits[] = "0123456789abcdef";
	return std::string{digits[n >> 4 & 15], digits[n & 15]};
}

// A font of count glyphs 8 wide, a byte a row, stored one after another.
Font fixedcells(const char *format, const std::string &rows, int height)
{
	long count = static_cast<long>(rows.size() / static_cast<size_t>(height));
	Font f;
	f.format = format;
	f.width = 8;
	f.height = height;
	f.ascent = height;
	f.defaultpage = "font";
	f.nochars = "has no Unicode map";
	f.bycode = [count](uint32_t n) { return n < static_cast<uint32_t>(count) ? static_cast<long>(n) : noglyph; };
	auto bytes = std::make_shared<const std::string>(rows);
	f.load = [bytes, height](long g) { return rowglyph(*bytes, static_cast<size_t>(g) * static_cast<size_t>(height), 8, height); };
	return f;
}

} // namespace

bool istext(const std::string &d)
{
	Lines in{d};
	std::string line, v;
	while (in.next(line))
		if (!comment(line))
			return keyword(line, "height", v) || keyword(line, "glyphs", v);
	return false;
}

Font readtext(const std::string &d)
{
	Lines in{d};
	std::string line, v;
	long height = 0, count = 0, g = -1;
	int rows = 0, glyphline = 0;
	std::string font; // the rows, count * height bytes once the size is known
	std::vector<bool> seen;
	auto bad = [&in](const std::string &msg) { fail("line " + std::to_string(in.n) + ": " + msg); };
	auto endglyph = [&]() {
		if (g >= 0 && rows != height)
			fail("line " + std::to_string(glyphline) + ": glyph " + hex2(g) + " has " + std::to_string(rows) +
			     " rows, not " + std::to_string(height));
	};
	while (in.next(line)) {
		if (comment(line))
			continue;
		if (keyword(line, "height", v) || keyword(line, "glyphs", v)) {
			if (g >= 0)
				bad("height and glyphs must come before the first glyph");
			bool h = line[0] == 'h';
			long n = number(v, 10);
			if (h ? n < 1 || n > 64 : n != 128 && n != 256)
				bad(h ? "height must be 1 to 64" : "glyphs must be 128 or 256");
			(h ? height : count) = n;
		} else if (keyword(line, "glyph", v)) {
			endglyph();
			if (!height || !count)
				bad("height and glyphs must come first");
			if (font.empty()) {
				font.assign(static_cast<size_t>(count * height), '\0');
				seen.assign(static_cast<size_t>(count), false);
			}
			g = v.size() <= 2 ? number(v, 16) : -1;
			if (g < 0)
				bad("bad glyph number '" + v + "'");
			if (g >= count)
				bad("glyph " + v + " past the last glyph, " + hex2(count - 1));
			if (seen[static_cast<size_t>(g)])
				bad("glyph " + v + " drawn twice");
			seen[static_cast<size_t>(g)] = true;
			rows = 0;
			glyphline = in.n;
		} else if (line.find_first_not_of("#.") == std::string::npos) {
			if (g < 0)
				bad("a row before any glyph line");
			if (line.size() != 8)
				bad("a row must be 8 pixels wide, not " + std::to_string(line.size()));
			if (rows >= height)
				bad("glyph " + hex2(g) + " has more than " + std::to_string(height) + " rows");
			unsigned b = 0;
			for (char c : line)
				b = b << 1 | (c == '#');
			font[static_cast<size_t>(g * height + rows++)] = static_cast<char>(b);
		} else {
			bad("cannot read '" + line.substr(0, 40) + "'");
		}
	}
	endglyph();
	if (!height || !count)
		fail("a text drawing without its height and glyphs lines");
	if (font.empty())
		font.assign(static_cast<size_t>(count * height), '\0');
	return fixedcells("text", font, static_cast<int>(height));
}

Font readraw(const std::string &d, int rows)
{
	if (d.size() % static_cast<size_t>(rows))
		fail("a raw font of " + std::to_string(rows) + " rows a glyph is a multiple of " +
		     std::to_string(rows) + " bytes long; this one has " + std::to_string(d.size()));
	return fixedcells("raw", d, rows);
}

// The drawing of the cells, which readtext reads back to the same bytes.
// Blank glyphs are left out; above each drawn glyph a comment gives its
// character, where it is known.
std::string drawing(const Cells &c, const std::string &source)
{
	std::string s = "; " + source + ", code page " + c.page + "\n";
	s += "height " + std::to_string(c.height) + "\nglyphs " + std::to_string(c.count) + "\n";
	for (int g = 0; g < c.count; g++) {
		const unsigned char *rows = &c.bytes[static_cast<size_t>(g * c.height)];
		bool blank = true;
		for (int y = 0; y < c.height; y++)
			blank = blank && !rows[y];
		if (blank)
			continue;
		s += "\n";
		long ch = c.chars[static_cast<size_t>(g)];
		if (ch >= 0) {
			char u[24];
			snprintf(u, sizeof u, "U+%04lX", ch);
			s += std::string("; ") + u;
			if (ch >= 0x20 && ch != 0x7f && (ch < 0x80 || ch >= 0xa0)) {
				s += ' ';
				unsigned long cp = static_cast<unsigned long>(ch);
				if (cp < 0x80) {
					s += static_cast<char>(cp);
				} else if (cp < 0x800) {
					s += static_cast<char>(0xc0 | cp >> 6);
					s += static_cast<char>(0x80 | (cp & 0x3f));
				} else if (cp < 0x10000) {
					s += static_cast<char>(0xe0 | cp >> 12);
					s += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
					s += static_cast<char>(0x80 | (cp & 0x3f));
				} else {
					s += static_cast<char>(0xf0 | cp >> 18);
					s += static_cast<char>(0x80 | (cp >> 12 & 0x3f));
					s += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
					s += static_cast<char>(0x80 | (cp & 0x3f));
				}
			}
			s += "\n";
		}
		s += "glyph " + hex2(g) + "\n";
		for (int y = 0; y < c.height; y++) {
			for (int x = 7; x >= 0; x--)
				s += rows[y] >> x & 1 ? '#' : '.';
			s += '\n';
		}
	}
	return s;
}

} // namespace rawfont
