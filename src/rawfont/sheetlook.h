// The sheet's geometry and colours, which the sheet writer draws and the
// sheet reader reads back: cell n's top-left pixel is at
// (left + n % 16 * (width * scale + 1), top + n / 16 * (height * scale + 1)),
// left being leftof(its rows),
// the cells with 1-pixel lines of the gap colour between and around them.
#ifndef RAWFONT_SHEETLOOK_H
#define RAWFONT_SHEETLOOK_H

namespace rawfont {
namespace sheetlook {

constexpr int top = 12;    // the top margin: room for one digit
constexpr int perrow = 16; // cells a row

// The digits of the rows' labels, each row's first code in hexadecimal,
// at least two: as many as the last row's needs.
constexpr int labeldigits(int rows)
{
	int d = 2;
	for (long n = (rows - 1L) * perrow >> 8; n > 0; n >>= 4)
		d++;
	return d;
}
// The left margin for labels of that many digits, 8 pixels a digit, 2
// each side; of a sheet of that many rows of cells, the margin its labels
// need (20 for a sheet of 256 codes).
constexpr int margin(int digits)
{
	return 4 + 8 * digits;
}
constexpr int leftof(int rows)
{
	return margin(labeldigits(rows));
}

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
