// The glyphs of the cells, each cut to the box of its ink: the glyph set
// that the box-keeping formats write until the glyphs are drawn into
// boxes of their own from the font.
#ifndef RAWFONT_CELLS_FROMCELLS_H
#define RAWFONT_CELLS_FROMCELLS_H

#include "cells.h"
#include "glyphs.h"

namespace rawfont {

// Every code of the cells that has a glyph, in code order, one bit a
// pixel; a glyph's advance is its own where the cells keep advances, else
// the font's width (the cell's where that is 0 or wider).
GlyphSet glyphsfromcells(const Cells &c);

} // namespace rawfont

#endif
