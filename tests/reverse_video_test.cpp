// Reverse video in a cell wider than the glyphs: ink and paper swap over
// the cell's own pixels, and the bits past its width stay clear.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

TEST(ReverseVideo, SwapsTheCellsPixelsOnly)
{
	std::string dir = maketempdir();
	writefile(dir + "/t.txt", "height 2\nglyphs 128\n; U+0020\nglyph 20\n........\n........\n"
				  "; U+0041\nglyph 41\n#......#\n.#....#.\n");
	writefile(dir + "/rv.txt", "0x41\t0x0041\n0x81\t<RV>+0x0020\n0x82\t<RV>+0x0041\n");
	// 12 pixels a row: two bytes, of which the second has 4 pixels.
	Result r = runrawfont(dir, {"-q", "-c", "rv.txt", "--cell-width", "12", "t.txt"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 4);
	EXPECT_EQ(r.out.substr(0x41 * 4, 4), std::string("\x81\x00\x42\x00", 4));
	EXPECT_EQ(r.out.substr(0x81 * 4, 4), "\xff\xf0\xff\xf0");
	EXPECT_EQ(r.out.substr(0x82 * 4, 4), "\x7e\xf0\xbd\xf0");
}

} // namespace
