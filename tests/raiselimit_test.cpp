// --raise up to half the tallest cell, either way: a glyph of a 64-row
// raw font moved by 32 rows lands whole.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

TEST(RaiseLimit, ThirtyTwoRowsEitherWay)
{
	std::string dir = maketempdir();
	struct {
		const char *raise;
		int from, to; // the glyph's 8 rows of ink, before and after
	} cases[] = {{"32", 40, 8}, {"-32", 8, 40}, {"31", 40, 9}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.raise);
		std::string font(256 * 64, '\0'), want(256 * 64, '\0');
		for (int g = 0; g < 256; g++)
			for (int y = 0; y < 8; y++) {
				char b = static_cast<char>(rowof(g, y) | 1);
				font[static_cast<size_t>(g * 64 + c.from + y)] = b;
				want[static_cast<size_t>(g * 64 + c.to + y)] = b;
			}
		writefile(dir + "/f.bin", font);
		Result r = runrawfont(dir, {"-q", "-h", "64", "--raise", c.raise, "-o", "out.bin", "f.bin"});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(readfile(dir + "/out.bin"), want);
	}
}

} // namespace
