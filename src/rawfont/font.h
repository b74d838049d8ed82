// rawfont's model of a font at one size, which every reader fills, its
// limits, and the helpers that every step shares.  The data flows one way,
// each step in a room (a folder) of its own with a header of its own:
//
//   file bytes --io/input.h--> --read/read.h--> Face --> Font
//        --page/page.h, cells/cells.h--> Cells --write/write.h--> raw,
//        drawing, sheet, source, font files --io/output.h--> the files
//        --report.h--> standard error
//
// A reader turns bytes into glyphs and names what its file declares (a
// charset by name, a default page) without resolving it; page/ says what
// codes mean; the cells know no file format; no writer knows the format
// of the input.  A failure is thrown as a Failure with its reason and
// caught once in main, which names the file in front of it.
#ifndef RAWFONT_FONT_H
#define RAWFONT_FONT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../shared.h"

namespace rawfont {

// The limits, named once for the code and its messages.
constexpr int maxrows = onoffrows;     // the tallest cell: the tallest glyph onoff reads
constexpr size_t maxinput = 64u << 20; // the largest input, packed or unpacked
constexpr const char *maxinputtext = "64 MiB";
constexpr int maxside = 4096; // the widest and tallest glyph a bitmap format may declare
constexpr int maxwidth = 32;  // the widest cell written

struct Failure {
	std::string msg;
	std::string file; // the file it is about where that is not the font read
	int status = 1;   // 2 where the command line asks for what cannot be
};
// The one helper for every failure: the reason, which names no file.  A
// reason that ends in ':' gets the system's own reason (errno's) after it.
[[noreturn]] void fail(const std::string &msg);
// A failure about another file than the font read, such as an output.
[[noreturn]] void failon(const std::string &file, const std::string &msg);
// A failure of what the command line asks for (status 2), such as an
// output format too small for the cell.
[[noreturn]] void refuse(const std::string &msg);
// A failure at line n of a text format: "line N: msg".
[[noreturn]] void failat(int line, const std::string &msg);

// "" and "-" name standard output (and "-" standard input).
bool isstdio(const std::string &path);
// "0x%02x", as a string or written at p (hexroom chars at most, the end
// returned): source text names every glyph this way, made in place.
constexpr size_t hexroom = 18;
std::string hexcode(long n);
char *hexcode(char *p, long n);
// n in lower-case hexadecimal without a prefix, at least `least` digits.
std::string hexnum(unsigned long n, int least);
// "U+%04X": a character by its code point (as hexcode, the same two ways).
std::string codepoint(long c);
char *codepoint(char *p, long c);
// c as UTF-8.
std::string utf8(uint32_t c);
// Whether c is a control character of C0, DEL or C1.
constexpr bool iscontrol(long c)
{
	return c < 0x20 || (c >= 0x7f && c < 0xa0);
}
// Whether c is a surrogate (U+D800 to U+DFFF), which UTF-8 cannot hold
// and no font draws; and whether it is a character: a code point up to
// U+10FFFF and no surrogate.
constexpr bool issurrogate(long c)
{
	return c >= 0xd800 && c <= 0xdfff;
}
constexpr bool ischar(long c)
{
	return c >= 0 && c <= 0x10ffff && !issurrogate(c);
}
constexpr const char *surrogates = "U+D800 to U+DFFF";
// The ASCII letters of s in upper or in lower case.
std::string upper(std::string s);
std::string lower(std::string s);
// ": did you mean X or Y?" for the names (split at sep) nearest to a name
// that is none of them, where one is a near miss (an edit for every three
// letters, two at most); else "".
std::string nearmiss(const std::string &name, const std::string &names, const std::string &sep);
// The last part of a path: the name after its last slash.
std::string leafname(const std::string &path);
// Whether s ends in t.
bool endswith(const std::string &s, const std::string &t);

// A glyph as packed rows.  Row r stands top - r rows above the baseline
// (row 0 is the top row, which is `top` rows above it).  In a row, bits
// 31..0 are the columns 0..31 of the cell, counted from the glyph's
// origin, bit 31 the leftmost; `elsewhere` marks ink in any other column.
constexpr uint64_t elsewhere = 1ull << 32;
constexpr int rowbits = 32; // the columns a row holds
struct Glyph {
	int top = 0;
	int advance = 0;
	std::vector<uint64_t> rows;
	std::string failed; // why the font could not draw it, or ""
	// Where the face draws levels (Rendering::bpp above 1): each row's
	// levels, rowbits a row from column 0, 0 to (1 << bpp) - 1; rows then
	// hold the pixels of at least half.  Else bpp 1 and no levels.
	int bpp = 1;
	std::vector<uint8_t> levels;
	long fineadvance =
		-1; // the advance in 1/65536 pixel where the font gives it finer than whole pixels (an outline's, unhinted); else -1
};
// How a face that draws its glyphs (outlines, grey bitmaps) draws them:
// the bits of a level (1: black and white, 2, 4 or 8), and outlines
// through FreeType's autohinter rather than the face's own hints.
struct Rendering {
	int bpp = 1;
	bool autohint = false;
};
// A row of `width` pixels, `bytes` bytes, bit 7 of p[0] its leftmost
// pixel, which stands `left` columns right of the origin.
uint64_t packrow(const unsigned char *p, size_t bytes, long width, long left);
// A glyph stored as rows of (width + 7) / 8 bytes from d[at], bit 7 the
// leftmost pixel, standing on the baseline with its bottom row.
void rowglyph(const std::string &d, size_t at, int width, int height, Glyph &g);

// A glyph index, or none.
constexpr long noglyph = -1;

// A font at one size: what it is, its cell, and its glyphs and maps.
struct Font {
	std::string format;                      // "PSF1", "PSF2", "BDF", "PCF", "hex", "TrueType", ...
	std::string name;                        // the font's own name, or the file's
	std::string family, style;               // where the font names them: "Terminus", "Bold"
	int width = 0;                           // the font's width; 0: the widest advance it writes
	bool proportional = false;               // its glyphs have advances of their own
	bool outlines = false;                   // its glyphs are outlines drawn at this size
	int height = 0;                          // rows of the font's own cell
	int ascent = 0;                          // rows from the cell's top to the baseline
	long glyphs = 0;                         // how many glyphs it holds
	std::function<void(long, Glyph &)> load; // glyph i, into a Glyph that may be reused
	// Where load reads glyph i from rows of (width + 7) / 8 bytes, `height`
	// of them from bitmap + i * their bytes, standing on the baseline with
	// the bottom row and as wide as the font: the bytes, which may be
	// copied as they are; else null.
	const unsigned char *bitmap = nullptr;
	std::function<long(uint32_t)> bycode; // the font's own code n; empty: none
	std::function<long()> lastcode; // the highest code that has a glyph, where codes may pass 255; empty: unknown
	std::function<long(uint32_t)> bychar; // a Unicode character; empty: none
	std::function<long(long)> charof;     // the first character a glyph shows
	// Every character a glyph shows on its own, its first first (empty:
	// none known), and the sequences of characters it shows (a letter and
	// its combining accents); each empty where the font gives none.
	std::function<std::vector<uint32_t>(long)> charsof;
	std::function<std::vector<std::vector<uint32_t>>(long)> sequencesof;
	std::string nochars;            // why there is no bychar
	std::string defaultpage;        // the code page when -c is not given
	std::string ownpage;            // the charset of its codes, where it names one
	bool codeischar = false;        // the font's codes are Unicode
	int size = 0;                   // the pixel size it was read at, where it has several
	long defaultchar = -1;          // the code it draws for one it lacks (X11's DEFAULT_CHAR), or -1
	std::vector<std::string> notes; // what the reader tells the user
};

// What a face of several sizes (TrueType, OpenType) offers before one is
// chosen: the font at pixel size n, the sizes it holds as bitmaps, and
// whether it has outlines for the others.
struct Sizes {
	std::function<Font(int)> at;
	// The font at n pixels before its cell is measured against its glyphs:
	// its width, its glyphs and its line box alone, for a fit that only
	// needs those; empty: at serves.
	std::function<Font(int)> unmeasured;
	std::vector<int> strikes;
	bool scalable = false;
};

} // namespace rawfont

#endif
