// A BDF glyph's BBX: an empty glyph's BBX of no size is read, one of a
// negative size or larger than a bitmap format may declare is refused.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

// A BDF of an "A" and a space whose BBX is w by h, its bitmap as many
// rows of one pixel as the BBX says.
std::string withbbx(int w, int h)
{
	std::string s = "STARTFONT 2.1\nFONT x\nSIZE 2 75 75\nFONTBOUNDINGBOX 8 2 0 0\n"
			"STARTPROPERTIES 2\nFONT_ASCENT 2\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 2\n"
			"STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 2 0 0\nBITMAP\nC0\nC0\nENDCHAR\n"
			"STARTCHAR space\nENCODING 32\nSWIDTH 500 0\nDWIDTH 8 0\nBBX " +
			std::to_string(w) + " " + std::to_string(h) + " 0 0\nBITMAP\n";
	for (int y = 0; y < h; y++)
		s += "80\n";
	return s + "ENDCHAR\nENDFONT\n";
}

TEST(BdfBbx, EmptyGlyphsReadAndBadSizesRefused)
{
	std::string dir = maketempdir();
	struct {
		int w, h;
		bool bad;
	} cases[] = {
		{0, 0, false},                   // the usual space
		{1, 0, false}, {1, 4096, false}, // read, and does not fit the cell
		{-1, 1, true}, {1, -1, true},    {4097, 1, true}, {1, 4097, true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
		writefile(dir + "/bbx.bdf", withbbx(c.w, c.h));
		Result r = runrawfont(dir, {"-c", "font", "bbx.bdf"});
		if (c.bad) {
			EXPECT_EQ(r.status, 1);
			EXPECT_EQ(r.err, "rawfont: 'bbx.bdf': line 23: glyph 'space': a bad BBX\n");
			EXPECT_EQ(r.out, "");
			continue;
		}
		ASSERT_EQ(r.status, 0) << r.err;
		ASSERT_EQ(r.out.size(), 256u * 2);
		EXPECT_EQ(cell(r.out, 'A', 2), "\xc0\xc0");
		EXPECT_EQ(cell(r.out, ' ', 2), std::string(2, '\0'));
	}
}

} // namespace
