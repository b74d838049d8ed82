// The outputs made of the cells: the raw font, the text drawing, the PNG
// sheet, the font files and source text for an assembler or a C compiler,
// each a row of the table of outputs.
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

// What a writer makes: its bytes and, for a font file, what it is ("PSF2
// font of 512 glyphs, 16x32, with a Unicode table of 1,100 characters"),
// the command to run next (FILE stands for its name) and what the user
// should hear of.
struct FontFile {
	std::string data, what, next;
	std::vector<std::string> notes;
};

struct Source;
struct Dialect;
// What a writer is told beside the cells: the font read (for the names a
// format keeps), the file's name (a font file named .gz is compressed),
// the source text's options (src.title: what the font is) and the
// sheet's scale.
struct Writing {
	const Font &font;
	const std::string &path;
	const Source &src;
	int scale;
	int bpp = 1;           // the levels' bits, where the output holds them
	bool compress = false; // LVGL's bitmaps run-length coded
};

// An output of rawfont, a row of the table of outputs (fonts.cpp): what
// it is, the most glyphs it takes, the option that names it, its name
// there, the endings of -o's name that choose it, and its writer.
struct Output {
	enum Kind {
		raw,         // the raw font onoff reads
		textdrawing, // the text drawing, -t
		pngsheet,    // the PNG sheet, --sheet
		fontfile,    // a font file: --to, or -o by its ending
		sourcetext,  // source text in a dialect, --asm
	} kind;
	int most;               // the most glyphs -n may ask
	const char *option;     // "--to", "--asm", "-t" or "--sheet"
	const char *name;       // what that option names it by, in lower case
	const char *endings[3]; // of -o's name, in lower case, each also with .gz (compressed), or none
	bool binary;            // raw bytes, refused on a terminal
	bool advances;          // writes each glyph's advance of a proportional face unasked (else with --proportional)
	// The glyph order it wants: every glyph of the font, in the font's own
	// order under -c font, with each glyph's further characters; else the
	// page's codes, 128 or 256 of them.
	bool everyglyph;
	bool levels;      // holds levels of grey (--bpp)
	bool ownboxes;    // written from the glyphs each in its own box, in cells as wide as they go
	bool glyphwidths; // each glyph as wide as it advances, in cells of 16 (a .hex's 8 or 16)
	FontFile (*write)(const Cells &c, const Writing &w);
	const Dialect *dialect; // source text: its dialect
};
// The row that option names name (in any case), or null.
const Output *findoutput(const std::string &option, const std::string &name);
// The first row of a kind: the raw font, the drawing, the sheet.
const Output &outputof(Output::Kind kind);
// The row of a font file that a file's name asks for by its ending (.psf,
// .psfu, .bdf, .hex, each also with .gz), or null: a raw font.
const Output *outputfor(const std::string &path);
// Every name an option takes, "raw, psf, ...", and every ending of -o,
// ".psf, .psfu, ...".
std::string outputnames(const std::string &option);
std::string outputendings();
// Every row, for the tests that tie them to the documentation.
std::vector<const Output *> outputrows();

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
// Why a source option does not go with the dialect, or "".
std::string refused(const Source &how);
// The comment line above a glyph: its code and its character, as the
// dialect's comments may hold it.
std::string glyphcomment(const Dialect &d, int n, long ch);
// Text made safe for the dialect's comments.
std::string commentsafe(const Dialect &d, const std::string &text);

} // namespace rawfont

#endif
