// The readers, one a format, and what they share; for read/ alone (and
// the fuzz targets that drive each reader by itself).
#ifndef RAWFONT_READ_READERS_H
#define RAWFONT_READ_READERS_H

#include <cstddef>
#include <string>

#include "../../shared.h"
#include "../io/input.h"
#include "read.h"

namespace rawfont {

// Whether the bytes start with the magic m.
template <size_t n> bool starts(const std::string &d, const char (&m)[n])
{
	return d.compare(0, n - 1, m, n - 1) == 0;
}

Font readpsf(const std::string &data);
Font readhex(const std::string &data);
Font readtext(const std::string &data);
// A raw font of `rows` rows a glyph, each of (width + 7) / 8 bytes.
Font readraw(const std::string &data, int rows, int width = onoffwidth);
Face readfreetype(const std::string &data, int size);
Face readfreetype(const std::string &data, int size, Rendering rendering);
// rawfont's own sheet, its geometry told from the picture.
Font readsheet(const std::string &data);
// A PNG picture of glyphs in 16 columns of cells of w x h pixels.
Font readgrid(const std::string &data, int w, int h);
bool ispsf(const std::string &data);
bool ishex(const std::string &data);
bool istext(const std::string &data);
bool isfreetype(const std::string &data);
bool ispng(const std::string &data);
// onoff's own listing of a font.
Font readlisting(const std::string &data);
bool islisting(const std::string &data);
// onoff's listing of a font that onoff shifted `shifted` columns right
// (-s): each row moved back left.
Font readlisting(const std::string &data, int shifted);
// rawfont's own source text for an assembler or for C (--asm), and the
// Adafruit GFX font format (--asm gfx).
Font readsource(const std::string &data);
bool issource(const std::string &data);
Font readgfxsource(const std::string &data);
bool isgfxsource(const std::string &data);

} // namespace rawfont

#endif
