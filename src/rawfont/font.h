// rawfont: the one model of a font that every reader fills, and the entry
// point of every step.  The data flows one way:
//
//   file bytes --read/--> Font --cells--> Cells --write/--> raw, drawing,
//                                                           sheet, source
//                                                  --report--> standard error
//
// No reader knows about code pages or the cell; the cells know no file
// format; no writer knows the format of the input.  A failure is thrown
// as a Failure with its reason and caught once in main, which names the
// file in front of it.
#ifndef RAWFONT_FONT_H
#define RAWFONT_FONT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rawfont {

// The limits, named once for the code and its messages.
constexpr int maxrows = 64;              // the tallest cell onoff reads
constexpr size_t maxinput = 64u << 20;   // the largest input, packed or unpacked
constexpr const char *maxinputtext = "64 MiB";
constexpr int maxpsfside = 4096;         // the widest and tallest PSF2 or BDF glyph

struct Failure {
	std::string msg;
};
// The one helper for every failure: the reason, which names no file.
[[noreturn]] void fail(const std::string &msg);
// A failure at line n of a text format: "line N: msg".
[[noreturn]] void failat(int line, const std::string &msg);

// "" and "-" name standard output (and "-" standard input).
bool isstdio(const std::string &path);
// "0x%02x".
std::string hexcode(long n);
// "U+%04X": a character by its code point.
std::string codepoint(long c);
// c as UTF-8.
std::string utf8(uint32_t c);
// The ASCII letters of s in upper or in lower case.
std::string upper(std::string s);
std::string lower(std::string s);
// The last part of a path: the name after its last slash.
std::string leafname(const std::string &path);

// A glyph as packed rows.  Row r stands top - r rows above the baseline
// (row 0 is the top row, which is `top` rows above it).  In a row, bits
// 7..0 are the columns 0..7 of the cell, counted from the glyph's origin,
// bit 7 the leftmost; `elsewhere` marks ink in any other column.
constexpr uint16_t elsewhere = 0x100;
struct Glyph {
	int top = 0;
	int advance = 0;
	std::vector<uint16_t> rows;
	std::string failed; // why the font could not draw it, or ""
};
// A row of `width` pixels, `bytes` bytes, bit 7 of p[0] its leftmost
// pixel, which stands `left` columns right of the origin.
uint16_t packrow(const unsigned char *p, size_t bytes, long width, long left);
// A glyph stored as rows of (width + 7) / 8 bytes from d[at], bit 7 the
// leftmost pixel, standing on the baseline with its bottom row.
void rowglyph(const std::string &d, size_t at, int width, int height, Glyph &g);

// A glyph index, or none.
constexpr long noglyph = -1;

struct Font {
	std::string format; // "PSF1", "PSF2", "BDF", "PCF", "hex", "TrueType", ...
	std::string name;   // the font's own name, or the file's
	int width = 0;      // the font's width; 0: the widest advance it writes
	int height = 0;     // rows of the font's own cell
	int ascent = 0;     // rows from the cell's top to the baseline
	long glyphs = 0;    // how many glyphs it holds
	std::function<void(long, Glyph &)> load; // glyph i, into a Glyph that may be reused
	std::function<long(uint32_t)> bycode; // the font's own code n; empty: none
	std::function<long(uint32_t)> bychar; // a Unicode character; empty: none
	std::function<long(long)> charof;     // the first character a glyph shows
	std::string nochars;                  // why there is no bychar
	std::string defaultpage;              // the code page when -c is not given
	std::string ownpage;                  // the charset of its codes, where it names one
	bool codeischar = false;              // the font's codes are Unicode
	// A font of several sizes (TrueType, OpenType) before one is chosen:
	// the font at pixel size n, and the sizes it holds as bitmaps.
	std::function<Font(int)> atsize;
	std::vector<int> strikes;
	bool scalable = false;
	int size = 0; // the pixel size it was read at, where it has several
	std::vector<std::string> notes; // what the reader tells the user
};

// The bytes of a file ("-": standard input), gunzipped when they are
// gzip-compressed; at most maxinput either way.
std::string readinput(const std::string &path);
std::string gunzip(const std::string &data, size_t cap);
bool gzipped(const std::string &data);

// Tells the format from the bytes and reads the font.  rows > 0: a raw
// font of that many rows a glyph.  size: the pixel size, where the format
// has several (0: not chosen).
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

// A code page: the Unicode character of each code, or -1 where it has
// none.  `font` is the font's own order and has no characters.
struct Page {
	std::string name; // as the user gave it
	bool font = false;
	long chars[256];
};
// The page of that name, any case, or a Failure that says why not.
Page findpage(const std::string &name);
// Every name -c takes, one a line.
std::string pagelist();
// The names that are ours, for the help text: "font, ascii, ...".
std::string ourpages();

// Every glyph placed in its cell, with what went wrong.
struct Cells {
	int width = 0, height = 0, count = 0;
	int size = 0;       // the pixel size chosen, where the font has several
	std::string page, from;
	std::vector<unsigned char> bytes; // count * height rows, bit 7 leftmost
	std::vector<long> chars;          // the character of each code, or -1
	std::vector<int> missing, unfit;  // codes with no glyph; glyphs cut off
	std::vector<int> failed;          // glyphs that could not be drawn (blank)
	std::vector<std::string> notes;   // what the user should hear of
};
struct Layout {
	int count = 256;     // glyphs written
	int cellheight = 0;  // rows of the cell; 0: the font's own
	bool crop = false;
};
// from: the page that says what the font's codes mean, or null.
Cells makecells(const Font &font, const Page &page, const Page *from, const Layout &layout);
// A font of several sizes at the largest size that fits the cell, of
// fitheight rows where the layout gives none; why: what stopped the next
// size up.
constexpr int fitheight = 16;
Font fitsize(const Font &font, const Page &page, const Page *from, const Layout &layout, std::string &why);

// The outputs.
std::string rawbytes(const Cells &cells);
std::string drawing(const Cells &cells, const std::string &source);
std::string sheet(const Cells &cells, int scale);
// Refuses, before any work, an output that cannot be written: raw bytes
// to a terminal, a file the user may not write, a folder that is missing.
void checkoutput(const std::string &path, bool binary);
// Source text for an assembler or a C compiler.
struct Source {
	std::string dialect;
	bool msb = true;      // the first pixel of a byte in bit 7
	bool columns = false; // column bytes, bands of 8 rows
	bool scanrows = false; // row 0 of every glyph, then row 1, ...
	std::string label;
	int first = 0, last = 255;
	std::string title; // what the source was made from
};
std::string source(const Cells &cells, const Source &how);
// The dialects, "ca65, acme, ...", and whether one is known.
std::string dialects();
bool knowndialect(const std::string &name);
// The reason a label cannot stand in a dialect, or "".
std::string badlabel(const std::string &dialect, const std::string &label);
// A label from a file name that every dialect takes.
std::string labelfor(const std::string &filename);
// Writes data to path, replacing a regular file only once it is whole;
// standard output for isstdio(path).
void writeout(const std::string &path, const std::string &data);

// What the user is told on standard error: what was read and written,
// what was missing or cut, and the next command.
struct Run {
	std::string output;  // the file written; "" or "-": standard output
	std::string dialect; // the source text written, or "" for raw bytes
	bool text = false, crop = false;
	std::string fitwhy;  // what stopped the next size up, where a size was fitted
};
// "PSF1 font 'name'", with no control characters.
std::string describe(const Font &f);
void report(const Font &f, const Cells &c, const Run &run);

} // namespace rawfont

#endif
