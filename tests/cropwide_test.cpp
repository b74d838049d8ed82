// A font wider than rawfont's widest cell, cut to it with --crop: every
// row is the font's own, and --crop asks for nothing more (no widths).
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

TEST(CropWide, RowsOfAFortyPixelFont)
{
	std::string dir = maketempdir();
	writefile(dir + "/w.psf", psf2(40, 8, false));
	Result r = runrawfont(dir, {"--crop", "-o", "out.bin", "w.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string want;
	for (int g = 0; g < 256; g++)
		for (int y = 0; y < 8; y++)
			want += std::string(4, static_cast<char>(rowof(g, y))); // the left 32 of 40 pixels
	std::string out = readfile(dir + "/out.bin");
	ASSERT_EQ(out.size(), want.size());
	for (size_t k = 0; k < want.size(); k += 4)
		ASSERT_EQ(out.substr(k, 4), want.substr(k, 4)) << "glyph " << k / 32 << " row " << k % 32 / 4;
}

TEST(CropWide, CropIsNotProportional)
{
	std::string dir = maketempdir();
	writefile(dir + "/w.psf", psf2(40, 8, false));
	Result r = runrawfont(dir, {"-q", "--crop", "-a", "ca65", "w.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out.find("_widths"), std::string::npos);
	Result p = runrawfont(dir, {"-q", "--crop", "--proportional", "-a", "ca65", "w.psf"});
	ASSERT_EQ(p.status, 0) << p.err;
	EXPECT_NE(p.out.find("font_w_widths:\n"), std::string::npos);
}

} // namespace
