// A layout crops only where it is asked to: a font wider than the cell
// is refused by default, and kept inside the cell with crop.
#include <gtest/gtest.h>

#include "lib.h"
#include "read/readers.h"

namespace {

TEST(CellCrop, OnlyWhenAsked)
{
	rawfont::Font f = rawfont::readraw(std::string(256 * 2 * 2, '\xff'), 2, 16);
	rawfont::Page page = rawfont::findpage("font");
	rawfont::Layout l;
	l.cellwidth = 8;
	try {
		rawfont::makecells(f, page, nullptr, l);
		ADD_FAILURE() << "a font 16 wide in a cell of 8 without crop";
	} catch (const rawfont::Failure &e) {
		EXPECT_EQ(e.msg, "the font is 16 pixels wide, the cell 8 (--crop keeps what lies inside the cell)");
	}
	l.crop = true;
	rawfont::Cells c = rawfont::makecells(f, page, nullptr, l);
	EXPECT_EQ(c.cellwidth, 8);
	EXPECT_EQ(c.bytes, std::vector<unsigned char>(256 * 2, 0xff));
}

} // namespace
