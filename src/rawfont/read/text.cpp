// The text drawing, read: "height N" and "glyphs N" (128 or 256), and
// "width N" (1 to 32) where it is not 8, then for each drawn glyph a line
// "glyph XX" with its number in hexadecimal and one line a pixel row, top
// first: as many characters as the width, "#" set and "." clear, leftmost
// first.  Without a width line the first row gives the width.  Lines
// that begin with ";" and empty lines are
// comments; glyphs not drawn are blank.  A comment "; U+XXXX" right
// above a glyph line, as -t writes it, gives the glyph's character.
#include <map>
#include <memory>

#include "lines.h"

namespace rawfont {

namespace {

bool comment(const std::string &line)
{
	return line.empty() || line[0] == ';';
}

// A code point of 4 to 6 hexadecimal digits, or -1.
long charnumber(const std::string &s)
{
	if (s.size() < 4 || s.size() > 6)
		return -1;
	long v = 0;
	for (char c : s) {
		int d = hexdigit(c);
		if (d < 0)
			return -1;
		v = v * 16 + d;
	}
	return v <= 0x10ffff ? v : -1;
}

// "word VALUE": true, with the value.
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

// A number of 1 to 4 digits in that base, or -1.
long shortnumber(const std::string &s, int base)
{
	if (s.empty() || s.size() > 4)
		return -1;
	long v = 0;
	for (char c : s) {
		int d = base == 16 ? hexdigit(c) : c >= '0' && c <= '9' ? c - '0' : -1;
		if (d < 0)
			return -1;
		v = v * base + d;
	}
	return v;
}

// The drawing as it is read: the size first, then glyph after glyph.
struct Drawing {
	Lines in;
	long height = 0, count = 0, g = -1, width = 0;
	int rows = 0, glyphline = 0;
	std::vector<uint32_t> font{}; // count * height rows once the size is known, bit 31 leftmost
	std::vector<bool> seen{};
	long said = -1;                   // the character of the comment just above, or -1
	std::map<long, uint32_t> chars{}; // glyph -> its character

	void size(const std::string &line, const std::string &v)
	{
		if (g >= 0)
			in.bad("height and glyphs must come before the first glyph");
		long n = shortnumber(v, 10);
		if (line[0] == 'w') {
			if (n < 1 || n > maxwidth)
				in.bad("width must be 1 to " + std::to_string(maxwidth));
			width = n;
			return;
		}
		bool h = line[0] == 'h';
		if (h ? n < 1 || n > maxrows : n != 128 && n != 256)
			in.bad(h ? "height must be 1 to " + std::to_string(maxrows) : "glyphs must be 128 or 256");
		(h ? height : count) = n;
	}
	void endglyph() const
	{
		if (g >= 0 && rows != height)
			failat(glyphline, "glyph " + hexnum(static_cast<unsigned long>(g), 2) + " has " +
						  std::to_string(rows) + (rows == 1 ? " row, not " : " rows, not ") +
						  std::to_string(height));
	}
	void glyph(const std::string &v)
	{
		endglyph();
		if (!height || !count)
			in.bad("height and glyphs must come first");
		if (font.empty()) {
			font.assign(static_cast<size_t>(count * height), 0);
			seen.assign(static_cast<size_t>(count), false);
		}
		g = v.size() <= 2 ? shortnumber(v, 16) : -1;
		if (g < 0)
			in.bad("bad glyph number '" + v + "'");
		if (g >= count)
			in.bad("glyph " + v + " past the last glyph, " +
			       hexnum(static_cast<unsigned long>(count - 1), 2));
		if (seen[static_cast<size_t>(g)])
			in.bad("glyph " + v + " drawn twice");
		seen[static_cast<size_t>(g)] = true;
		if (said >= 0)
			chars[g] = static_cast<uint32_t>(said);
		rows = 0;
		glyphline = in.n;
	}
	void row(const std::string &line)
	{
		if (g < 0)
			in.bad("a row before any glyph line");
		if (!width && line.size() <= static_cast<size_t>(maxwidth))
			width = static_cast<long>(line.size());
		if (!width)
			in.bad("a row must be 1 to " + std::to_string(maxwidth) + " pixels wide, not " +
			       std::to_string(line.size()));
		if (line.size() != static_cast<size_t>(width))
			in.bad("a row must be " + std::to_string(width) + " pixels wide, not " +
			       std::to_string(line.size()));
		if (rows >= height)
			in.bad("glyph " + hexnum(static_cast<unsigned long>(g), 2) + " has more than " +
			       std::to_string(height) + (height == 1 ? " row" : " rows"));
		uint32_t b = 0;
		for (size_t x = 0; x < line.size(); x++)
			b |= static_cast<uint32_t>(line[x] == '#') << (31 - x);
		font[static_cast<size_t>(g * height + rows++)] = b;
	}
};

} // namespace

bool istext(const std::string &d)
{
	Lines in{d};
	std::string line, v;
	while (in.next(line))
		if (!comment(line))
			return keyword(line, "height", v) || keyword(line, "glyphs", v) || keyword(line, "width", v);
	return false;
}

Font readtext(const std::string &d)
{
	Drawing t{Lines{d}};
	std::string line, v;
	while (t.in.next(line)) {
		bool named = line.compare(0, 4, "; U+") == 0;
		long ch = named ? charnumber(line.substr(4, line.find(' ', 4) - 4)) : -1;
		if (ch >= 0 && !ischar(ch))
			t.in.bad(codepoint(ch) + " is a surrogate, no character");
		if (comment(line)) {
			t.said = line.empty() ? t.said : ch;
			continue;
		}
		if (!keyword(line, "glyph", v))
			t.said = -1;
		if (keyword(line, "height", v) || keyword(line, "glyphs", v) || keyword(line, "width", v))
			t.size(line, v);
		else if (keyword(line, "glyph", v))
			t.glyph(v);
		else if (line.find_first_not_of("#.") == std::string::npos)
			t.row(line);
		else
			t.in.bad("cannot read '" + line.substr(0, 40) + "'");
	}
	t.endglyph();
	if (!t.height || !t.count)
		fail("a text drawing without its height and glyphs lines");
	if (t.font.empty())
		t.font.assign(static_cast<size_t>(t.count * t.height), 0);
	// As the raw layout: each row in (width + 7) / 8 bytes.
	int width = t.width ? static_cast<int>(t.width) : 8;
	size_t rb = (static_cast<size_t>(width) + 7) / 8;
	std::string raw(t.font.size() * rb, '\0');
	for (size_t i = 0; i < t.font.size(); i++)
		for (size_t k = 0; k < rb; k++)
			raw[i * rb + k] = static_cast<char>(t.font[i] >> (24 - 8 * k) & 0xff);
	Font f = readraw(raw, static_cast<int>(t.height), width);
	f.format = "text";
	if (t.chars.empty())
		return f;
	auto chars = std::make_shared<const std::map<long, uint32_t>>(std::move(t.chars));
	std::map<uint32_t, long> glyphs; // the first glyph of each character
	for (const auto &[g, ch] : *chars)
		glyphs.emplace(ch, g);
	f.bychar = [glyphs](uint32_t ch) {
		auto it = glyphs.find(ch);
		return it == glyphs.end() ? noglyph : it->second;
	};
	f.charof = [chars](long g) {
		auto it = chars->find(g);
		return it == chars->end() ? -1L : static_cast<long>(it->second);
	};
	f.charsof = [chars](long g) {
		auto it = chars->find(g);
		return it == chars->end() ? std::vector<uint32_t>{} : std::vector<uint32_t>{it->second};
	};
	return f;
}

} // namespace rawfont
