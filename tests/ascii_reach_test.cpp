// An outline font's cell: the face's line box, widened where a printable
// ASCII glyph reaches past it, and by nothing else.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

TEST(AsciiReach, WidensTheLineBox)
{
	std::string dir = maketempdir();
	// "A" within the line box; DEL, past the printable ones, far above and below it.
	TtfGlyph a{'A', 100, 0, 500, 700, 600}, del{0x7f, 100, -900, 500, 1700, 600};
	writefile(dir + "/box.ttf", ttf(1000, {a, del}));
	// "_" reaches a fifth of an em under the descender, "|" a fifth above the ascender.
	writefile(dir + "/tall.ttf", ttf(1000, {a, {'_', 100, -400, 500, -300, 600}, {'|', 200, 0, 300, 1000, 600}}));
	struct {
		const char *font, *size, *cell;
	} cases[] = {
		{"box.ttf", "10", "cell 6x10"},
		{"tall.ttf", "10", "cell 6x14"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.font) + " at " + c.size);
		Result r = runrawfont(dir, {"-s", c.size, c.font});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find(c.cell), std::string::npos) << r.err;
	}
}

} // namespace
