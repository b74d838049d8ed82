// The outputs made of the cells: the raw font, the text drawing, the PNG
// sheet and source text for an assembler or a C compiler.
#ifndef RAWFONT_WRITE_WRITE_H
#define RAWFONT_WRITE_WRITE_H

#include <string>
#include <vector>

#include "../cells/cells.h"

namespace rawfont {

std::string rawbytes(const Cells &cells);
// source: what the drawing was made from, for its first line.
std::string drawing(const Cells &cells, const std::string &source);
// The PNG sheet of the cells, each font pixel scale image pixels wide
// and high (1 to 8).
std::string sheet(const Cells &cells, int scale);

// A font format that -o writes by its name's ending, or --to by name:
// a row of the writers' table.
struct FontFormat;
// The format of that name (raw, psf, psf1, psf2, bdf, hex), or null.
const FontFormat *findformat(const std::string &name);
// The format a file's name asks for by its ending (.psf, .psfu, .bdf,
// .hex, each also with .gz), or null: a raw font.
const FontFormat *formatfor(const std::string &path);
// Every name --to takes: "raw, psf, ...".
std::string formatnames();
bool rawformat(const FontFormat &f);
// A font file: its bytes, what it is ("PSF2 font of 512 glyphs, 16x32,
// with a Unicode table of 1,100 characters"), the command to run next
// (FILE stands for its name) and what the user should hear of.
struct FontFile {
	std::string data, what, next;
	std::vector<std::string> notes;
};
// The cells as a font of that format, gzip-compressed where path ends in
// .gz; source: the font read, for the names a format keeps.  A format
// that cannot hold the cell is refused (status 2).
FontFile fontfile(const FontFormat &fmt, const Cells &c, const Font &source, const std::string &path);

// A dialect of source text, a row of the writer's table.
struct Dialect;
// The dialect of that name, or null.
const Dialect *finddialect(const std::string &name);
const char *dialectname(const Dialect &d);
// Every dialect, "ca65, acme, ...".
std::string dialects();
// The reason a label cannot stand in a dialect, or "".
std::string badlabel(const Dialect &d, const std::string &label);
// A label from a file name that every dialect takes.
std::string labelfor(const std::string &filename);

// Source text for an assembler or a C compiler.
struct Source {
	const Dialect *dialect = nullptr;
	bool msb = true;       // the first pixel of a byte in bit 7
	bool columns = false;  // column bytes, bands of 8 rows
	bool scanrows = false; // row 0 of every glyph, then row 1, ...
	std::string label;
	int first = 0, last = 255;
	std::string title;      // what the source was made from
	std::string section;    // the section of the data, or "": the dialect's read-only data
	int align = 0;          // the data's alignment in bytes, or 0
	bool progmem = false;   // C: in AVR's program memory
	std::string headerpath; // C: the header written beside the source (included by its leaf name), or ""
};
std::string source(const Cells &cells, const Source &how);
// The C header that goes with the C source: the sizes as macros and the
// extern declarations, under an include guard made of its name.
std::string cheader(const Cells &cells, const Source &how);
// The Adafruit GFX font format's header: the packed bitmap, the glyph
// table and the font record.
std::string gfxfont(const Cells &cells, const Source &how);
// Whether the dialect writes each glyph's advance of a proportional face
// without --proportional.
bool advancesalways(const Dialect &d);
// Why a source option does not go with the dialect, or "".
std::string refused(const Source &how);
// The comment line above a glyph: its code and its character, as the
// dialect's comments may hold it.
std::string glyphcomment(const Dialect &d, int n, long ch);
// Text made safe for the dialect's comments.
std::string commentsafe(const Dialect &d, const std::string &text);

} // namespace rawfont

#endif
