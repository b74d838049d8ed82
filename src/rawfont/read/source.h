// What the two readers of rawfont's own source text share (the data
// lines of an assembler or of C, read/source.cpp, and the Adafruit GFX
// font format, read/gfx.cpp): the comment that names a glyph, numbers,
// and the font made of the cells read.
#ifndef RAWFONT_READ_SOURCE_H
#define RAWFONT_READ_SOURCE_H

#include <string>
#include <vector>

#include "readers.h"

namespace rawfont {

// "0x41 'A'", "0x00 U+00A9" or "0x7f" alone, as the writer names a glyph:
// its code, and its character or -1.
bool namedglyph(const std::string &s, int &code, long &ch);
// s whole as a decimal from lo to hi.
bool decimal(const std::string &s, long lo, long hi, long &v);
// What the header's "N glyphs (codes 0xAA to 0xBB)" says, read from at
// in s: false where it is not so.
bool codes(const std::string &s, size_t &at, int &count, int &first, int &last);

// The cells read: count glyphs of codes first on, each of `height` rows
// of nb bytes, bit 7 of the first the leftmost pixel, the baseline
// `ascent` rows under the top (0: under the bottom row); the font's width;
// each glyph's character (or -1) and, for a proportional face, its
// advance.
struct SourceCells {
	std::string format;
	int first = 0, count = 0, height = 0, nb = 1, width = 0, ascent = 0;
	std::string bytes;
	std::vector<long> chars;
	std::vector<int> advances;
	std::vector<std::string> notes;
};
Font sourcefont(const SourceCells &s);

} // namespace rawfont

#endif
