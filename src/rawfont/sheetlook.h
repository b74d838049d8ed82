// The sheet's geometry and colours, which the sheet writer draws and the
// sheet reader reads back: cell n's top-left pixel is at
// (left + n % 16 * (width * scale + 1), top + n / 16 * (height * scale + 1)),
// the cells with 1-pixel lines of the gap colour between and around them.
#ifndef RAWFONT_SHEETLOOK_H
#define RAWFONT_SHEETLOOK_H

namespace rawfont {
namespace sheetlook {

constexpr int left = 20, top = 12; // the margins: room for "f0" and for one digit
constexpr int perrow = 16;         // cells a row

// Palette entries.
enum Ink : unsigned char { paper, clear, set, gap, missing, unfit, label };
constexpr unsigned char palette[] = {
	0xff, 0xff, 0xff, // paper: the margins
	0xe8, 0xe8, 0xe8, // a clear pixel
	0x20, 0x20, 0x20, // a set pixel
	0xa0, 0xa0, 0xa0, // the gaps between cells
	0xf4, 0xb8, 0xb8, // a clear pixel of a code without a glyph
	0xf4, 0xd8, 0x90, // a clear pixel of a glyph that did not fit
	0x00, 0x00, 0x60, // the labels
};

} // namespace sheetlook
} // namespace rawfont

#endif
