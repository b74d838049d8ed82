// Reading a font: the file's bytes, their format told from their first
// bytes, and the face the format's reader makes of them.
#ifndef RAWFONT_READ_READ_H
#define RAWFONT_READ_READ_H

#include <string>

#include "../font.h"
#include "../io/input.h"

namespace rawfont {

// What a file holds: a font at one size, or a face of several sizes of
// which none is chosen yet (then `sizes.at` is set and `font` holds what
// every size shares: its name, format, maps and notes).
struct Face {
	Font font;
	Sizes sizes;
	bool sized() const { return !sizes.at; }
};

// Tells the format from the bytes and reads the face.  rows > 0: a raw
// font of that many rows a glyph, each `width` pixels wide.  size: the
// pixel size, where the format has several (0: not chosen).  filename
// names a font that has no name; gunzipped: the bytes were unpacked, for
// the message where no format fits.  grid: a PNG picture of glyphs in
// cells of that many pixels, 16 a row (0 x 0: none).  shifted: the
// columns that onoff -s moved each row of a listing right, moved back
// (-1: none; a font of another format is refused).  The face may read
// its glyphs from data as they are asked for: data must outlive it.
struct Grid {
	int width = 0, height = 0;
};
// rendering: how the faces that draw their glyphs draw them.
Face loadfont(const std::string &data, const std::string &filename, int rows, int size, int width = 8,
	      bool gunzipped = false, Grid grid = {}, int shifted = -1, Rendering rendering = {});
// What the formats told by their bytes are, for the help: "a PSF console
// font; ...".
std::string readernames();

} // namespace rawfont

#endif
