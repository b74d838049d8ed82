// The size fit of an outline face: the largest size at which the most of
// the page fits, and glyphs that an outline draws as nothing reported.
#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"

namespace {

std::string dir() { static std::string d = maketempdir(); return d; }

// The size the fit chose, from the report.
int chosen(const std::string &err)
{
	size_t at = err.find("rawfont: at ");
	return at == std::string::npos ? 0 : atoi(err.c_str() + at + 12);
}

TEST(Fit, LargestSizeOfTheBestRank)
{
	struct {
		const char *name;
		std::vector<TtfGlyph> glyphs;
		int lo, hi; // the size chosen
	} cases[] = {
		// Every glyph fits up to 14 pixels, where 'A' (6/10 em) is 8 wide.
		{"allfit.ttf", {{'A', 100, 0, 500, 700, 600}, {0xc9, 100, 0, 500, 700, 600}}, 14, 14},
		// 'É' reaches 3 em to the left and fits no size: the largest
		// size at which printable ASCII fits, not the first few.
		{"never.ttf", {{'A', 100, 0, 500, 700, 600}, {0xc9, -3000, 0, 500, 700, 600}}, 14, 14},
		// 'É' is 1.4 em tall: it fits small sizes only, and these win,
		// as every glyph fits them.
		{"tall.ttf", {{'A', 100, 0, 500, 700, 600}, {0xc9, 100, 0, 500, 1400, 600}}, 5, 7},
	};
	for (const auto &c : cases) {
		writefile(dir() + "/" + c.name, ttf(1000, c.glyphs));
		Result r = rawfont(dir(), {"-c", "latin1", "-o", "/dev/null", c.name});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_GE(chosen(r.err), c.lo) << c.name << "\n" << r.err;
		EXPECT_LE(chosen(r.err), c.hi) << c.name << "\n" << r.err;
	}
}

TEST(Fit, AnOutlineDrawnAsNothingIsReported)
{
	// Terminus's hinter draws '-' as nothing at 15 pixels: reported (and
	// so, to the fit, a glyph that does not fit).
	std::string f = "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf";
	NEED(f);
	Result r = rawfont(dir(), {"-c", "ascii", "-s", "15", "-o", "/dev/null", f});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("the glyph of 0x2d is blank: its outline draws no pixel at this size\n"), std::string::npos)
		<< r.err;
	// A glyph with no outline, such as the space, is no such case.
	EXPECT_EQ(r.err.find("0x20 is blank"), std::string::npos) << r.err;
}

} // namespace
