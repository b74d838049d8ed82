// The characters that rawfont draws itself: box drawing, block elements
// and the sextants and eighth blocks of Legacy Computing.  A font fitted
// to a cell rarely fills it to the edges, so its frames and blocks would
// not join from one cell to the next; these are drawn to the exact edges
// of the cell that is written, whatever its size.
//
// The geometry, the same in every cell:
//  - A line is centred on the cell: of t pixels across an axis of n, it
//    starts at (n - t) / 2 (for an even n and an odd t, the pixel left of
//    or above the middle), so that the lines of every character cross and
//    join on the same rows and columns.
//  - A light vertical line is max(1, round(width / 8)) columns wide, a
//    light horizontal line max(1, round(height / 16)) rows high (halves
//    rounded up); a heavy line is twice that, a double line two light
//    lines with a light line's gap between them, all as much as the cell
//    holds.  An arm runs from its edge to the far side of the line it
//    meets, so that a corner is closed.  A single line that meets a double
//    one passing through stops at its near stroke, and crosses both where
//    it passes through too or where the double line ends there.
//  - A dashed line is cut into as many equal parts as it has dashes,
//    each a dash and a gap of round(length / (4 * dashes)) pixels, at
//    least one, the first dash at the start edge.
//  - An arc is a quarter ellipse through the middles of its two edges,
//    meeting them as the straight lines do; a diagonal runs from corner
//    pixel to corner pixel.
//  - A block is measured in eighths of the cell: boundary k of 8 across
//    n pixels lies at round(k * n / 8), halves rounded to the nearer edge,
//    and (in a cell of two pixels or more) no closer than a pixel to the
//    edges, so that a one-eighth block always shows and a seven-eighths
//    block never fills the cell.  The half at k = 4 is n / 2, the upper
//    and left halves the smaller for an odd n.  Sextants split the width
//    in halves and the height at round(h / 3) and round(2 * h / 3).
//  - The shades put ink on 1/4, 1/2 and 3/4 of the pixels, in patterns
//    tied to the cell's top left pixel.
#ifndef RAWFONT_BOXES_H
#define RAWFONT_BOXES_H

#include "../font.h"

namespace rawfont {

// Whether rawfont draws character ch itself: U+2500-U+259F, U+1FB00-U+1FB3B
// and U+1FB70-U+1FB8B.
bool drawable(long ch);
// Draws ch into a cell of width (1 to maxwidth) x height (1 to maxrows)
// pixels: rows holds height rows of (width + 7) / 8 bytes, bit 7 of a
// row's first byte its leftmost pixel, the padding bits zero.  False, with rows untouched, when
// ch is not drawable or the size is out of range.
bool drawbox(long ch, int width, int height, unsigned char *rows);

} // namespace rawfont

#endif
