// Glyph names that FreeType does not hand out, and what they stand for.
#ifndef RAWFONT_READ_NAMES_H
#define RAWFONT_READ_NAMES_H

#include <string>
#include <vector>

namespace rawfont {

// The character a glyph name stands for (uniXXXX, uXXXX[XX], or a name of
// the Adobe Glyph List that X11 fonts use), or -1.
long charofname(const std::string &name);
// The name on a BDF's line "STARTCHAR NAME" that starts at `at`.
std::string bdfname(const std::string &data, size_t at);
// The names of a PCF's glyphs by FreeType's glyph index (its glyphs in
// file order, from 1); "" where a glyph has none.
std::vector<std::string> pcfnames(const std::string &data);

} // namespace rawfont

#endif
