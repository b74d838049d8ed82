// What the font writers (psf.cpp, bdf.cpp, hex.cpp) share with the table
// of formats in fonts.cpp; for write/ alone.
#ifndef RAWFONT_WRITE_FONTS_H
#define RAWFONT_WRITE_FONTS_H

#include <string>
#include <vector>

#include "write.h"

namespace rawfont {

// The characters of each code that has a glyph: its own, then the further
// ones, none that an earlier code has; empty for a code without a glyph.
std::vector<std::vector<long>> charlists(const Cells &c);
// The pixels a row of the font written: the font's width, or the cell's
// where ink reaches past that.
int glyphwidth(const Cells &c);
// "1,100".
std::string grouped(long n);
// "1 glyph", "1,100 glyphs".
std::string counted(long n, const std::string &thing);

// How the writers choose: PSF1 or PSF2, or whichever holds the cell.
enum class PsfKind { any, psf1, psf2 };
FontFile psffont(const Cells &c, PsfKind kind);
FontFile bdffont(const Cells &c, const Font &source);
FontFile hexfile(const Cells &c);

} // namespace rawfont

#endif
