// The sheet (write/sheet.cpp): every cell of the PNG read back pixel by
// pixel, its labels, a sheet that cannot be written; and the README's
// picture of the sample font.
#include <gtest/gtest.h>

#include <unistd.h>

#include "named.h"

namespace {

// The sheet, read back pixel by pixel.  Its margins (room for the
// labels) are restated here, the one place in the tests: write/sheet.cpp
// keeps them as constants of its own, which neither a header nor the
// program's output shows (a note for the sheet's room: were they named in
// write/write.h, this would read them from there).
const int left = 20, top = 12;
unsigned pixel(const Png &p, int code, int height, int scale, int x, int y)
{
	int cx = left + code % 16 * (8 * scale + 1), cy = top + code / 16 * (height * scale + 1);
	return p.rgb(cx + x * scale + scale / 2, cy + y * scale + scale / 2);
}

TEST(Sheet, ShowsEveryCell)
{
	Result r = rawfontfx({"-q", "-o", "/dev/null", "--sheet", "f.png", "f.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	Png p;
	ASSERT_TRUE(readpng(fxdir() + "/f.png", p));
	std::string bytes = readfile(fxdir() + "/f.png");
	ASSERT_GT(bytes.size(), 26u);
	EXPECT_EQ(bytes[25], 3); // a palette's picture, of whatever depth: the pixels below are what is seen
	EXPECT_EQ(p.w, left + 16 * 25 + 1);
	EXPECT_EQ(p.h, top + 16 * 25 + 1);
	const unsigned set = 0x202020, clear = 0xe8e8e8, missing = 0xf4b8b8, unfit = 0xf4d890;
	// "A" drawn, "B" did not fit, 0x43 has no glyph
	EXPECT_EQ(pixel(p, 'A', 8, 3, 2, 0), set);
	EXPECT_EQ(pixel(p, 'A', 8, 3, 0, 0), clear);
	EXPECT_EQ(pixel(p, 'B', 8, 3, 0, 0), unfit);
	EXPECT_EQ(pixel(p, 'C', 8, 3, 0, 0), missing);
	// The labels: ink above each column and beside each row.
	for (int col = 0; col < 16; col++) {
		bool ink = false;
		for (int y = 0; y < top - 2; y++)
			for (int x = 0; x < 24; x++)
				ink = ink || p.rgb(left + col * 25 + x, y) == 0x000060;
		EXPECT_TRUE(ink) << col;
	}
	for (int row = 0; row < 16; row++) {
		bool ink = false;
		for (int y = 0; y < 24; y++)
			for (int x = 0; x < left - 2; x++)
				ink = ink || p.rgb(x, top + row * 25 + y) == 0x000060;
		EXPECT_TRUE(ink) << row;
	}

	// The grid: a line of the gap's grey left of and above every cell
	// and closing the last, paper outside it.
	const unsigned gap = 0xa0a0a0, paper = 0xffffff;
	for (int k = 0; k <= 16; k++)
		for (int t = 0; t < 16 * 25 + 1; t++) {
			ASSERT_EQ(p.rgb(left - 1 + k * 25, top - 1 + t), gap) << "column line " << k << " at " << t;
			ASSERT_EQ(p.rgb(left - 1 + t, top - 1 + k * 25), gap) << "row line " << k << " at " << t;
		}
	EXPECT_EQ(p.rgb(left - 2, top - 2), paper);
	EXPECT_EQ(p.rgb(left - 2, p.h - 1), paper);
	EXPECT_EQ(p.rgb(p.w - 1, top - 2), paper);
	// Each label drawn in the sample font (examples/sample.bin, which
	// SampleFont.TextMatchesBin keeps the same as the font embedded), in
	// the 8 pixels in the middle of its column's or row's 24: a column's
	// last hex digit 2 pixels from the top, a row's two first digits 2
	// pixels from the left.
	const std::string font = readfile(SOURCE_DIR "/examples/sample.bin");
	ASSERT_EQ(font.size(), 128u * 8);
	auto label = [&](const std::string &text, int x0, int y0) {
		for (size_t k = 0; k < text.size(); k++)
			for (int y = 0; y < 8; y++)
				for (int x = 0; x < 8; x++) {
					bool ink = static_cast<unsigned char>(font[static_cast<size_t>(text[k]) * 8 +
										   static_cast<size_t>(y)]) &
						   0x80 >> x;
					int px = x0 + static_cast<int>(k) * 8 + x, py = y0 + y;
					EXPECT_EQ(p.rgb(px, py) == 0x000060, ink)
						<< "label " << text << " at " << px << "," << py;
				}
	};
	const char *digits = "0123456789abcdef";
	for (int k = 0; k < 16; k++) {
		label(std::string(1, digits[k]), left + k * 25 + 8, 2);
		label(std::string(1, digits[k]) + "0", 2, top + k * 25 + 8);
	}

	// A sheet that cannot be written: status 1, nothing written at all.
	r = rawfontfx({"-q", "-o", "none.bin", "--sheet", "nosuch/f.png", "f.bdf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("rawfont: 'nosuch/f.png': no folder 'nosuch'\n"), std::string::npos) << r.err;
	EXPECT_NE(access((fxdir() + "/none.bin").c_str(), F_OK), 0);
	r = rawfontfx({"-q", "--sheet", "nosuch/f.png", "f.bdf"});
	EXPECT_EQ(r.out, "");
}

// The README's picture of the sample font is current: its cells show the
// bytes of examples/sample.bin.
TEST(Sheet, SampleIsCurrent)
{
	Png p;
	ASSERT_TRUE(readpng(SOURCE_DIR "/docs/sample.png", p));
	std::string bin = readfile(SOURCE_DIR "/examples/sample.bin");
	ASSERT_EQ(bin.size(), 128u * 8);
	ASSERT_EQ(p.h, top + 8 * 25 + 1);
	for (int n = 0; n < 128; n++)
		for (int y = 0; y < 8; y++)
			for (int x = 0; x < 8; x++) {
				bool on = static_cast<unsigned char>(bin[static_cast<size_t>(n * 8 + y)]) & 0x80 >> x;
				ASSERT_EQ(pixel(p, n, 8, 3, x, y) == 0x202020, on) << "code " << n << " row " << y;
			}
}

} // namespace

namespace {

// The README's picture of CP437's frames in DejaVu Sans Mono is the sheet
// rawfont draws of it now, pixel for pixel.
TEST(Sheet, FramesPictureIsCurrent)
{
	std::string f = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
	NEED(f);
	std::string d = maketempdir();
	Result r = runrawfont(d, {"-q", "-c", "cp437", "--cell-height", "16", "-o", "/dev/null", "--sheet", "now.png",
				  "--scale", "2", f});
	ASSERT_EQ(r.status, 0) << r.err;
	Png now, shown;
	ASSERT_TRUE(readpng(d + "/now.png", now));
	ASSERT_TRUE(readpng(SOURCE_DIR "/docs/cp437-frames.png", shown));
	ASSERT_EQ(now.w, shown.w);
	ASSERT_EQ(now.h, shown.h);
	for (int y = 0; y < now.h; y++)
		for (int x = 0; x < now.w; x++)
			ASSERT_EQ(now.rgb(x, y), shown.rgb(x, y)) << x << "," << y;
}

} // namespace
