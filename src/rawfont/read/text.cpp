// The text drawing, read: "height N" and "glyphs N" (1 to 1,048,576),
// and "width N" (1 to 32) where it is not 8, then for each drawn glyph a
// line "glyph XX" with its number in hexadecimal and one line a pixel
// row, top first: as many characters as the width, "#" set and "."
// clear, leftmost first.  Without a width line the first row gives the
// width.  Lines that begin with ";" and empty lines are comments; glyphs
// not drawn are blank.  A comment that begins "; U+XXXX" right above a
// glyph line, as -t writes it, gives the glyph's characters: each word
// "U+XXXX" one character, in order, and each word "U+XXXX+U+YYYY..." (or
// "U+XXXX+", of one) a sequence of characters; the other words (each
// character's picture) are left to the reader's eye.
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

// The characters of a word "U+XXXX", "U+XXXX+U+YYYY..." or "U+XXXX+",
// and whether they are joined by '+'; none where it is no such word.
std::vector<uint32_t> charword(const std::string &word, bool &joined)
{
	std::vector<uint32_t> chars;
	joined = false;
	for (size_t k = 0; word.compare(k, 2, "U+") == 0;) {
		size_t end = word.find('+', k + 2);
		long ch = charnumber(word.substr(k + 2, end == std::string::npos ? end : end - k - 2));
		if (ch < 0)
			return {};
		chars.push_back(static_cast<uint32_t>(ch));
		if (end == std::string::npos)
			return chars;
		joined = true;
		k = end + 1;
		if (k == word.size())
			return chars;
	}
	return {};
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

// The most glyphs a drawing holds: as many as a font file written.
constexpr long mostdrawn = 1L << 20;

// A number of 1 to `most` digits in that base, or -1.
long shortnumber(const std::string &s, int base, size_t most = 4)
{
	if (s.empty() || s.size() > most)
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
	std::vector<uint32_t> font{}; // the rows of glyphs 0 to the last drawn, bit 31 leftmost
	std::vector<bool> seen{};
	std::vector<uint32_t> said{};                 // the characters of the comment just above
	std::vector<std::vector<uint32_t>> saidseq{}; // and its sequences
	std::map<long, std::vector<uint32_t>> chars{};
	std::map<long, std::vector<std::vector<uint32_t>>> sequences{};

	// The characters and sequences of a comment "; U+XXXX ...", or none.
	void charcomment(const std::string &line)
	{
		said.clear(), saidseq.clear();
		if (line.compare(0, 4, "; U+") != 0)
			return;
		for (size_t at = 2; at < line.size();) {
			size_t end = line.find_first_of(" \t", at);
			std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
			at = end == std::string::npos ? line.size() : end + 1;
			bool joined = false; // a sequence: characters joined by '+', or one followed by it
			std::vector<uint32_t> seq = charword(word, joined);
			for (uint32_t ch : seq)
				if (issurrogate(ch))
					in.bad(codepoint(ch) + " is a surrogate, no character");
			if (!seq.empty() && !joined)
				said.push_back(seq[0]);
			else if (!seq.empty())
				saidseq.push_back(seq);
		}
	}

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
		if (!h)
			n = shortnumber(v, 10, 7);
		if (n < 1 || n > (h ? maxrows : mostdrawn))
			in.bad(h ? "height must be 1 to " + std::to_string(maxrows)
				 : "glyphs must be 1 to " + std::to_string(mostdrawn));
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
		if (seen.empty())
			seen.assign(static_cast<size_t>(count), false);
		g = shortnumber(v, 16, 6);
		if (g < 0)
			in.bad("bad glyph number '" + v + "'");
		if (g >= count)
			in.bad("glyph " + v + " past the last glyph, " +
			       hexnum(static_cast<unsigned long>(count - 1), 2));
		if (seen[static_cast<size_t>(g)])
			in.bad("glyph " + v + " drawn twice");
		seen[static_cast<size_t>(g)] = true;
		if (!said.empty())
			chars[g] = said;
		if (!saidseq.empty())
			sequences[g] = saidseq;
		if (font.size() < static_cast<size_t>((g + 1) * height))
			font.resize(static_cast<size_t>((g + 1) * height), 0);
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

namespace {

// The drawing's characters and sequences given to the font: a character
// stands for the first glyph that shows it.
void givechars(Drawing &t, Font &f)
{
	if (t.chars.empty() && t.sequences.empty())
		return;
	auto chars = std::make_shared<const std::map<long, std::vector<uint32_t>>>(std::move(t.chars));
	auto seqs = std::make_shared<const std::map<long, std::vector<std::vector<uint32_t>>>>(std::move(t.sequences));
	std::map<uint32_t, long> glyphs; // the first glyph of each character
	for (const auto &[g, list] : *chars)
		for (uint32_t ch : list)
			glyphs.emplace(ch, g);
	f.bychar = [glyphs](uint32_t ch) {
		auto it = glyphs.find(ch);
		return it == glyphs.end() ? noglyph : it->second;
	};
	f.charof = [chars](long g) {
		auto it = chars->find(g);
		return it == chars->end() ? -1L : static_cast<long>(it->second[0]);
	};
	f.charsof = [chars](long g) {
		auto it = chars->find(g);
		return it == chars->end() ? std::vector<uint32_t>{} : it->second;
	};
	f.sequencesof = [seqs](long g) {
		auto it = seqs->find(g);
		return it == seqs->end() ? std::vector<std::vector<uint32_t>>{} : it->second;
	};
}

} // namespace

Font readtext(const std::string &d)
{
	Drawing t{Lines{d}};
	std::string line, v;
	while (t.in.next(line)) {
		if (comment(line)) {
			if (!line.empty())
				t.charcomment(line);
			continue;
		}
		bool glyph = keyword(line, "glyph", v);
		if (keyword(line, "height", v) || keyword(line, "glyphs", v) || keyword(line, "width", v))
			t.size(line, v);
		else if (glyph)
			t.glyph(v);
		else if (line.find_first_not_of("#.") == std::string::npos)
			t.row(line);
		else
			t.in.bad("cannot read '" + line.substr(0, 40) + "'");
		if (!glyph)
			t.said.clear(), t.saidseq.clear();
	}
	t.endglyph();
	if (!t.height || !t.count)
		fail("a text drawing without its height and glyphs lines");
	// As the raw layout: each row in (width + 7) / 8 bytes, the glyphs up
	// to the last drawn; those past it are blank.
	int width = t.width ? static_cast<int>(t.width) : 8;
	size_t rb = (static_cast<size_t>(width) + 7) / 8;
	std::string raw(t.font.size() * rb, '\0');
	for (size_t i = 0; i < t.font.size(); i++)
		for (size_t k = 0; k < rb; k++)
			raw[i * rb + k] = static_cast<char>(t.font[i] >> (24 - 8 * k) & 0xff);
	Font f = readraw(raw, static_cast<int>(t.height), width);
	f.format = "text";
	if (f.glyphs < t.count) {
		long drawn = f.glyphs, count = t.count;
		Glyph blank;
		rowglyph(std::string(rb * static_cast<size_t>(t.height), '\0'), 0, width, static_cast<int>(t.height),
			 blank);
		auto load = f.load;
		f.load = [load, drawn, blank](long i, Glyph &g) {
			if (i < drawn)
				load(i, g);
			else
				g = blank;
		};
		f.bycode = [count](uint32_t n) {
			return n < static_cast<unsigned long>(count) ? static_cast<long>(n) : noglyph;
		};
		f.bitmap = nullptr;
		f.glyphs = count;
	}
	givechars(t, f);
	return f;
}

} // namespace rawfont
