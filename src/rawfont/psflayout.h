// The layout of a PSF console font, as kbd's setfont loads it and its
// psfgettable lists it, which the reader, the writer and the tests'
// fixtures share.  The magics that start each version are in shared.h,
// where onoff tells the files apart by them too.
//
// PSF1: the magic, a mode byte and the glyphs' height, then 256 or 512
// glyphs 8 pixels wide, a byte a row; with a table, each glyph's 16-bit
// little-endian characters, each sequence begun by 0xFFFE, and 0xFFFF.
// PSF2: the magic, then 32-bit little-endian fields (the version, the
// header's size, the flags, the count of glyphs, a glyph's bytes, its
// height and width), then the glyphs, (width + 7) / 8 bytes a row; with
// a table, each glyph's characters in UTF-8, each sequence begun by 0xFE,
// and 0xFF.
#ifndef RAWFONT_PSFLAYOUT_H
#define RAWFONT_PSFLAYOUT_H

#include <cstddef>
#include <cstdint>

#include "../shared.h"

namespace rawfont {
namespace psf {

constexpr size_t psf1magiclen = sizeof psf1magic - 1, psf2magiclen = sizeof psf2magic - 1;

// PSF1's header: the mode and the height at their offsets, 4 bytes.
constexpr size_t psf1mode = 2, psf1height = 3, psf1header = 4;
constexpr unsigned mode512 = 0x01, modetable = 0x02, modeseqs = 0x04, modes = 0x07; // the mode's bits
constexpr int psf1width = 8;
constexpr unsigned psf1glyphs = 256, psf1more = 512; // without mode512, and with it
constexpr uint32_t psf1endglyph = 0xffff, psf1startseq = 0xfffe;

// PSF2's header: each field's offset, 32 bytes.
enum Psf2 : size_t {
	version = 4,
	headersize = 8,
	flags = 12,
	length = 16,
	charsize = 20,
	height = 24,
	width = 28,
	psf2header = 32
};
constexpr uint32_t psf2version = 0, hastable = 0x01; // the one version; the flag of a table
constexpr char psf2endglyph = '\xff', psf2startseq = '\xfe';

} // namespace psf
} // namespace rawfont

#endif
