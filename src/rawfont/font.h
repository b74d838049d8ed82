// rawfont: the one model of a font that every reader fills, and the entry
// point of every step.  The data flows one way:
//
//   file bytes --load--> Font --makecells--> Cells --write--> raw, text,
//                                                             sheet, report
//
// No reader knows about code pages or the cell; makecells knows no file
// format.  A failure is thrown as a Failure with its reason and caught in
// main, which names the file and ends with status 1.
#ifndef RAWFONT_FONT_H
#define RAWFONT_FONT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rawfont {

// The reason names no file: main puts the name in front, or in place of
// "{}" where the reason has one.
struct Failure {
	std::string msg;
};
[[noreturn]] void fail(const std::string &msg);

// One glyph's bitmap and where it stands: its top-left pixel is `left`
// columns right of the origin and `top` rows above the baseline.
struct Glyph {
	int w = 0, h = 0;
	int left = 0, top = 0;
	int advance = 0;
	std::vector<unsigned char> px; // w * h, row by row, 1 where set
};

// A glyph index, or none.
constexpr long noglyph = -1;

struct Font {
	std::string format; // "PSF1", "PSF2", "BDF", "PCF", "hex", "TrueType", ...
	std::string name;   // the font's own name, or the file's
	int width = 0;      // the font's width; 0: the widest advance it writes
	int height = 0;     // rows of the cell
	int ascent = 0;     // rows from the cell's top to the baseline
	std::function<Glyph(long)> load;     // glyph i of the font's own order
	std::function<long(uint32_t)> bycode; // the font's own code n; empty: none
	std::function<long(uint32_t)> bychar; // a Unicode character; empty: none
	std::function<long(long)> charof;    // the first character a glyph shows
	std::string nochars;                 // why there is no bychar
	std::string defaultpage;             // the code page when -c is not given
	bool codeischar = false;             // the font's codes are Unicode
};

// A glyph stored as rows of (width + 7) / 8 bytes from d[at], bit 7 the
// leftmost pixel, standing on the baseline with its bottom row.
Glyph rowglyph(const std::string &d, size_t at, int width, int height);

// The bytes of a file ("-": standard input), gunzipped when they are
// gzip-compressed; at most maxinput either way.
constexpr size_t maxinput = 64u << 20;
std::string readinput(const std::string &path);

// The next line of d from i (moved past it), without its end of line and
// trailing blanks; false at the end.
bool nextline(const std::string &d, size_t &i, std::string &line);

// Tells the format from the bytes and reads the font.  rows > 0: a raw
// font of that many rows a glyph.  size: the pixel size for TrueType.
Font loadfont(const std::string &data, const std::string &filename, int rows, int size);

// One reader a format.
Font readpsf(const std::string &data);
Font readhex(const std::string &data);
Font readtext(const std::string &data);
Font readraw(const std::string &data, int rows);
Font readfreetype(const std::string &data, int size);
bool ispsf(const std::string &data);
bool ishex(const std::string &data);
bool istext(const std::string &data);
bool isfreetype(const std::string &data);

// Code pages: the Unicode character of code n (0..255), or -1.
bool knownpage(const std::string &name);
long pagechar(const std::string &page, int code);
extern const char *const pagenames; // for the usage text

// Every glyph placed in its 8-pixel cell, with what went wrong.
struct Cells {
	int width = 0, height = 0, count = 0;
	std::string page;
	std::vector<unsigned char> bytes; // count * height rows, bit 7 leftmost
	std::vector<long> chars;          // the character of each code, or -1
	std::vector<int> missing, unfit;  // codes with no glyph; glyphs cut off
};
Cells makecells(const Font &font, const std::string &page, int count, bool crop);

// The outputs.
std::string rawbytes(const Cells &cells);
std::string drawing(const Cells &cells, const std::string &source);
std::string sheet(const Cells &cells, int scale);
std::string ranges(const std::vector<int> &codes);
// Writes data to path, replacing a regular file only once it is whole;
// "" or "-" is standard output.
void writeout(const std::string &path, const std::string &data);

} // namespace rawfont

#endif
