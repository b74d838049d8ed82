// The cell's height: the rows cut, the glyphs raised; and the size fit of
// an outline face: the largest size at which the most of the page fits,
// and glyphs that an outline draws as nothing reported.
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

// A drawing of one glyph of `height` rows, ink from row `top` to row
// `bottom`, the column of each row its row number.
std::string drawn(int height, int top, int bottom)
{
	std::string s = "height " + std::to_string(height) + "\nglyphs 128\nglyph 41\n";
	for (int y = 0; y < height; y++)
		s += y >= top && y <= bottom ? std::string(static_cast<size_t>(y % 8), '.') + "#" +
						       std::string(static_cast<size_t>(7 - y % 8), '.') + "\n"
					     : "........\n";
	return s;
}

TEST(CellHeight, BlankRowsGoFirstAndRaiseMoves)
{
	struct {
		int height, top, bottom; // the font, and the ink of its glyph
		std::vector<std::string> options;
		int firstrow; // the written row of the font's row `top`; -1: unfit
		const char *says;
	} cases[] = {
		// 10 rows to 8, the two top rows blank: both cut there, none below
		{10, 2, 9, {"--cell-height", "8"}, 0, "cut to 8: 2 from the top, 0 from the bottom, all blank"},
		{10, 0, 7, {"--cell-height", "8"}, 0, "cut to 8: 0 from the top, 2 from the bottom, all blank"},
		// blank on both sides: evenly, the odd row from the bottom
		{10, 3, 6, {"--cell-height", "7"}, 2, "cut to 7: 1 from the top, 2 from the bottom, all blank"},
		{10, 1, 8, {"--cell-height", "8"}, 0, "cut to 8: 1 from the top, 1 from the bottom, all blank"},
		// one blank row for two to cut: the other cut evenly, and the glyph loses ink
		{10, 1, 9, {"--cell-height", "8"}, -1, "cut to 8: 1 from the top, 1 from the bottom\n"},
		{10, 0, 8, {"--cell-height", "8"}, -1, "cut to 8: 0 from the top, 2 from the bottom\n"},
		{10, 0, 8, {"--cell-height", "6"}, -1, "cut to 6: 1 from the top, 3 from the bottom\n"},
		// raised before the cut: the rows blank below it now go
		{10, 2, 9, {"--cell-height", "8", "--raise", "2"}, 0, "cut to 8: 0 from the top, 2 from the bottom, all blank"},
		{10, 2, 9, {"--raise", "1"}, 1, nullptr},
		{10, 2, 9, {"--raise", "-1"}, -1, nullptr}, // pushed out of the bottom
		{10, 0, 7, {"--raise", "1"}, -1, nullptr},  // pushed out of the top
		{10, 2, 9, {"--cell-height", "12", "--raise", "-1"}, 4, nullptr},
	};
	std::string d = dir();
	for (const auto &c : cases) {
		writefile(d + "/cut.txt", drawn(c.height, c.top, c.bottom));
		std::vector<std::string> args = {"-n", "128"};
		args.insert(args.end(), c.options.begin(), c.options.end());
		args.push_back("cut.txt");
		Result r = runrawfont(d, args);
		std::string trace = c.options.back() + " " + std::to_string(c.top) + "-" + std::to_string(c.bottom) + "\n" + r.err;
		ASSERT_EQ(r.status, 0) << trace;
		int h = static_cast<int>(r.out.size() / 128);
		std::string g = cell(r.out, 0x41, h);
		if (c.firstrow < 0) {
			EXPECT_EQ(g, std::string(static_cast<size_t>(h), '\0')) << trace;
			EXPECT_NE(r.err.find("did not fit the cell (blank): 0x41"), std::string::npos) << trace;
		} else {
			for (int y = c.top; y <= c.bottom; y++)
				EXPECT_EQ(static_cast<unsigned char>(g.at(static_cast<size_t>(c.firstrow + y - c.top))), 0x80u >> (y % 8))
					<< trace;
			EXPECT_EQ(r.err.find("did not fit"), std::string::npos) << trace;
		}
		if (c.says) {
			EXPECT_NE(r.err.find(c.says), std::string::npos) << trace;
		}
	}
	for (const char *bad : {"33", "-33", "1x"})
		EXPECT_EQ(runrawfont(d, {"--raise", bad, "cut.txt"}).status, 2) << bad;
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
		// 'A' is 1/8 em wide and 1/5 em tall: it fits every size the
		// fit tries, up to four times the cell's 16 rows.
		{"tiny.ttf", {{'A', 0, 0, 100, 200, 125}}, 64, 64},
	};
	for (const auto &c : cases) {
		writefile(dir() + "/" + c.name, ttf(1000, c.glyphs));
		Result r = runrawfont(dir(), {"-c", "latin1", "-o", "/dev/null", c.name});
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
	Result r = runrawfont(dir(), {"-c", "ascii", "-s", "15", "-o", "/dev/null", f});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("the glyph of 0x2d is blank: its outline draws no pixel at this size\n"), std::string::npos)
		<< r.err;
	// A glyph with no outline, such as the space, is no such case.
	EXPECT_EQ(r.err.find("0x20 is blank"), std::string::npos) << r.err;
}

// An outline of no area (a contour drawn along a line) draws no pixel,
// as it should: it is not reported.
TEST(Fit, AnOutlineOfNoAreaIsNoFault)
{
	writefile(dir() + "/line.ttf", ttf(1000, {{'A', 100, 0, 500, 700, 600}, {'|', 300, 0, 300, 700, 600}, {'-', 100, 300, 500, 300, 600}}));
	Result r = runrawfont(dir(), {"-c", "ascii", "-s", "10", "-o", "/dev/null", "line.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err.find("is blank"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("cell 6x10"), std::string::npos) << r.err;
}

// A size given is the size drawn, however small; without one the fit
// chooses.
TEST(Fit, SizeGivenIsNotFitted)
{
	writefile(dir() + "/a.ttf", ttf(1000, {{'A', 100, 0, 500, 700, 600}}));
	for (int s : {1, 2, 10}) {
		Result r = runrawfont(dir(), {"-c", "ascii", "-s", std::to_string(s), "a.ttf"});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(chosen(r.err), 0) << r.err;
		EXPECT_NE(r.err.find(" rows read"), std::string::npos) << r.err;
		EXPECT_LE(r.out.size(), 256u * static_cast<size_t>(s + 1)) << s;
	}
	Result r = runrawfont(dir(), {"-c", "ascii", "-o", "/dev/null", "a.ttf"});
	EXPECT_GT(chosen(r.err), 10) << r.err;
}

} // namespace
