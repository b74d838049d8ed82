// The glyphs of the cells, each cut to the box of its ink: the glyph set
// that the box-keeping formats write until the glyphs are drawn into
// boxes of their own from the font.
#ifndef RAWFONT_CELLS_FROMCELLS_H
#define RAWFONT_CELLS_FROMCELLS_H

#include "cells.h"
#include "glyphs.h"

namespace rawfont {

// Every code of the cells that has a glyph, in code order; a glyph's
// advance is its own where the cells keep advances, else the font's width
// (the cell's where that is 0 or wider), with the font's finer one where
// it draws its glyph of the cell's character as the cell holds it.  bpp
// 1: one bit a pixel.  Above: levels of that many bits, where the font
// draws that glyph as the cell holds it (each pixel of at least half
// set), else the cell's pixels at the top level.
GlyphSet glyphsfromcells(const Cells &c, const Font *font = nullptr, int bpp = 1);

} // namespace rawfont

#endif
