// The text drawing, read: "height N" and "glyphs N" (128 or 256), then
// for each drawn glyph a line "glyph XX" with its number in hexadecimal
// and one line a pixel row, top first: 8 characters, "#" set and "."
// clear, leftmost first.  Lines that begin with ";" and empty lines are
// comments; glyphs not drawn are blank.
#include "lines.h"

namespace rawfont {

namespace {

bool comment(const std::string &line) { return line.empty() || line[0] == ';'; }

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
	long height = 0, count = 0, g = -1; // mutants: skip (readtext gives every field)
	int rows = 0, glyphline = 0;
	std::string font; // count * height bytes once the size is known
	std::vector<bool> seen;

	void size(const std::string &line, const std::string &v)
	{
		if (g >= 0)
			in.bad("height and glyphs must come before the first glyph");
		bool h = line[0] == 'h';
		long n = shortnumber(v, 10);
		if (h ? n < 1 || n > maxrows : n != 128 && n != 256)
			in.bad(h ? "height must be 1 to " + std::to_string(maxrows) : "glyphs must be 128 or 256");
		(h ? height : count) = n;
	}
	void endglyph() const
	{
		if (g >= 0 && rows != height)
			failat(glyphline, "glyph " + hexnum(static_cast<unsigned long>(g), 2) + " has " + std::to_string(rows) + " rows, not " +
						  std::to_string(height));
	}
	void glyph(const std::string &v)
	{
		endglyph();
		if (!height || !count)
			in.bad("height and glyphs must come first");
		if (font.empty()) {
			font.assign(static_cast<size_t>(count * height), '\0');
			seen.assign(static_cast<size_t>(count), false);
		}
		g = v.size() <= 2 ? shortnumber(v, 16) : -1;
		if (g < 0)
			in.bad("bad glyph number '" + v + "'");
		if (g >= count)
			in.bad("glyph " + v + " past the last glyph, " + hexnum(static_cast<unsigned long>(count - 1), 2));
		if (seen[static_cast<size_t>(g)])
			in.bad("glyph " + v + " drawn twice");
		seen[static_cast<size_t>(g)] = true;
		rows = 0;
		glyphline = in.n;
	}
	void row(const std::string &line)
	{
		if (g < 0)
			in.bad("a row before any glyph line");
		if (line.size() != 8)
			in.bad("a row must be 8 pixels wide, not " + std::to_string(line.size()));
		if (rows >= height)
			in.bad("glyph " + hexnum(static_cast<unsigned long>(g), 2) + " has more than " + std::to_string(height) + " rows");
		unsigned b = 0;
		for (char c : line)
			b = b << 1 | (c == '#');
		font[static_cast<size_t>(g * height + rows++)] = static_cast<char>(b);
	}
};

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
	Drawing t{Lines{d}, 0, 0, -1, 0, 0, {}, {}}; // mutants: skip (rows and glyphline are set by each glyph line before use)
	std::string line, v;
	while (t.in.next(line)) {
		if (comment(line))
			continue;
		if (keyword(line, "height", v) || keyword(line, "glyphs", v))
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
		t.font.assign(static_cast<size_t>(t.count * t.height), '\0');
	Font f = readraw(t.font, static_cast<int>(t.height));
	f.format = "text";
	return f;
}

} // namespace rawfont
