// Glyph names that FreeType does not hand out, and what they stand for.
#ifndef RAWFONT_READ_NAMES_H
#define RAWFONT_READ_NAMES_H

#include <string>
#include <vector>

namespace rawfont {

// The character a glyph name stands for (uniXXXX, uXXXX[XX], or a name of
// the Adobe Glyph List that X11 fonts use), or -1.
long charofname(const std::string &name);
// A BDF's glyph as its check finds it (bdf.cpp): its code (-1 for none),
// and where its name stands and how long it is, as its STARTCHAR line
// gives it.
struct BdfGlyph {
	long code;
	size_t name, namelen;
};
// The code that a BDF's line "ENCODING ..." gives, from the fields after
// the keyword to the line's end, as FreeType reads it.
long bdfcode(const char *fields, const char *end);
// A BDF's glyphs by FreeType's glyph index less one: FreeType numbers
// those that have a code (0 or more) in the order of their codes, those
// of one code in file order.
std::vector<BdfGlyph> bdforder(std::vector<BdfGlyph> glyphs);
// The names of a PCF's glyphs by FreeType's glyph index (its glyphs in
// file order, from 1); "" where a glyph has none.
std::vector<std::string> pcfnames(const std::string &data);
// A PCF's default character (DEFAULT_CHAR, which bdftopcf keeps in its
// encodings table), or -1.
long pcfdefaultchar(const std::string &data);

} // namespace rawfont

#endif
