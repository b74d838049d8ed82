// What --asm takes from the font's file name and layout: the label made
// from the name (cut at 64 characters, the most --label takes), the name
// in the opening comment, and the bands of --columns.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

TEST(SourceNames, LabelOfALongName)
{
	std::string base(70, 'x');
	writefile(dir() + "/" + base + ".psf", psf1(8, 256, false));
	Result r = runrawfont(dir(), {"-q", "-a", "ca65", base + ".psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string label = "font_" + std::string(59, 'x'); // 64 characters
	EXPECT_NE(r.out.find("\n" + label + ":\n"), std::string::npos) << r.out.substr(0, 400);
	EXPECT_NE(r.out.find("\t.export " + label + "\n"), std::string::npos);
	// The label is one that --label takes, so the same source comes out.
	Result l = runrawfont(dir(), {"-q", "-a", "ca65", "--label", label, base + ".psf"});
	ASSERT_EQ(l.status, 0) << l.err;
	EXPECT_EQ(l.out, r.out);
}

TEST(SourceNames, PrintableNameInTheComment)
{
	writefile(dir() + "/a~b.psf", psf1(8, 256, false));
	Result r = runrawfont(dir(), {"-q", "-a", "ca65", "a~b.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.substr(0, r.out.find('\n')).find(" 'a~b.psf', "), std::string::npos) << r.out.substr(0, 200);
	EXPECT_NE(r.out.find("\nfont_a_b:\n"), std::string::npos);
}

// A glyph of 9 rows is two bands of column bytes, the second holding
// only its last row.
TEST(SourceNames, ColumnsOfANineRowFont)
{
	writefile(dir() + "/nine.psf", psf1(9, 256, false));
	Result r = runrawfont(dir(), {"-q", "-a", "ca65", "--columns", "--range", "0x41", "nine.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find(" of 16 bytes, 8-row bands of column bytes"), std::string::npos) << r.out.substr(0, 300);
	size_t at = r.out.find("; 0x41");
	ASSERT_NE(at, std::string::npos) << r.out;
	std::string body = r.out.substr(at);
	int lines = 0;
	for (size_t k = body.find("\t.byte"); k != std::string::npos; k = body.find("\t.byte", k + 1))
		lines++;
	ASSERT_EQ(lines, 16);
	// Column x of the second band: row 8's pixel x in bit 0.
	unsigned char last = rowof(0x41, 8);
	for (int x = 0; x < 8; x++) {
		size_t line = body.find("\t.byte %");
		for (int k = 0; k < 8 + x; k++)
			line = body.find("\t.byte %", line + 1);
		ASSERT_NE(line, std::string::npos);
		EXPECT_EQ(body.substr(line + 8, 8), std::string(last >> (7 - x) & 1 ? "00000001" : "00000000")) << x;
	}
}

} // namespace
