// The text drawing of the cells, which the text reader reads back to the
// same bytes.  Above each glyph a comment gives every character it shows
// and its sequences, where they are known; blank glyphs without a
// character are left out.
#include <algorithm>
#include <cstring>

#include "fonts.h"

namespace rawfont {

namespace {

// The eight pixels of each byte, bit 7 first, as the drawing writes them.
struct Pictures {
	char of[256][8];
	Pictures()
	{
		for (int b = 0; b < 256; b++)
			for (int x = 0; x < 8; x++)
				of[b][x] = b & 0x80 >> x ? '#' : '.';
	}
};

// The comment line above glyph n: "; U+0041 A U+0391 U+0041+U+030A",
// each character then its picture where it is printable, each sequence
// its characters joined by '+' (one character followed by '+'); or ""
// where none is known.
std::string charline(const Cells &c, size_t n)
{
	std::vector<long> chars;
	if (c.chars[n] >= 0)
		chars.push_back(c.chars[n]);
	if (n < c.also.size())
		chars.insert(chars.end(), c.also[n].begin(), c.also[n].end());
	std::string s;
	for (long ch : chars) {
		s += s.empty() ? "; " : " ";
		s += codepoint(ch);
		if (ch >= 0x20 && ch != 0x7f && (ch < 0x80 || ch >= 0xa0)) {
			s += ' ';
			s += utf8(static_cast<uint32_t>(ch));
		}
	}
	for (const std::vector<uint32_t> &seq :
	     n < c.sequences.size() ? c.sequences[n] : std::vector<std::vector<uint32_t>>{}) {
		s += s.empty() ? "; " : " ";
		for (size_t k = 0; k < seq.size(); k++)
			s += (k ? "+" : "") + codepoint(seq[k]);
		if (seq.size() == 1) // a sequence of one character, told from the character
			s += '+';
	}
	return s;
}

} // namespace

std::string drawing(const Cells &c, const std::string &source)
{
	std::string s = "; " + source + ", code page " + c.page + "\n";
	s += "height " + std::to_string(c.height) + "\nglyphs " + std::to_string(c.count) + "\n";
	// The rows as wide as the cell; a font in its own order as wide as
	// its glyphs, so that a font narrower than 8 stays so.
	const int width = c.byglyph ? glyphwidth(c) : c.cellwidth;
	if (width != 8)
		s += "width " + std::to_string(width) + "\n";
	static const Pictures pictures;
	const auto &picture = pictures.of;
	size_t glyphbytes = static_cast<size_t>(c.rowbytes() * c.height);
	s.reserve(s.size() + static_cast<size_t>(c.count) * (static_cast<size_t>(c.height * (width + 1)) + 32));
	std::vector<bool> missing(static_cast<size_t>(c.count), false);
	for (int n : c.missing)
		missing[static_cast<size_t>(n)] = true;
	for (int g = 0; g < c.count; g++) {
		if (missing[static_cast<size_t>(g)])
			continue;
		const unsigned char *rows = &c.bytes[static_cast<size_t>(g) * glyphbytes];
		bool blank = true;
		for (size_t k = 0; k < glyphbytes; k++)
			blank = blank && !rows[k];
		std::string chars = charline(c, static_cast<size_t>(g));
		if (blank && chars.empty())
			continue;
		if (!chars.empty())
			s += "\n" + chars;
		s += "\nglyph ";
		s += hexnum(static_cast<unsigned long>(g), 2);
		s += '\n';
		// Each row in place, eight pixels at a time from a byte's picture.
		size_t w = static_cast<size_t>(width), rb = static_cast<size_t>(c.rowbytes()), at = s.size();
		s.resize(at + static_cast<size_t>(c.height) * (w + 1));
		char *p = &s[at];
		for (int y = 0; y < c.height; y++, rows += rb) {
			size_t k = 0, x = 0;
			for (; x + 8 <= w; k++, x += 8) // whole bytes: a copy of a fixed length
				memcpy(p + x, picture[rows[k]], 8);
			if (x < w)
				memcpy(p + x, picture[rows[k]], w - x);
			p += w;
			*p++ = '\n';
		}
	}
	return s;
}

} // namespace rawfont
