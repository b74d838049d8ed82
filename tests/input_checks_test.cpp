// Inputs rawfont must refuse or take at their edges: a file whose read
// fails, a code page at the size limit, a text drawing's size given too
// late, and the glyph names that stand for characters.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "read/names.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

TEST(InputChecks, AFileWhoseReadFails)
{
	const std::string mem = "/proc/self/mem"; // its first page is never mapped
	NEED(mem);
	Result r = runrawfont(dir(), {mem});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: '/proc/self/mem': cannot read: Input/output error\n");
}

TEST(InputChecks, ACodePageOfTheLargestSize)
{
	writefile(dir() + "/f.psf", psf1(8, 256, true));
	std::string page = "0x41 U+00e9\n";
	page += std::string((64u << 20) - page.size() - 1, '#') + "\n";
	writefile(dir() + "/big.sfm", page);
	Result r = runrawfont(dir(), {"-q", "-c", "big.sfm", "f.psf"});
	EXPECT_EQ(r.status, 0) << r.err;
	writefile(dir() + "/big.sfm", page + "\n");
	r = runrawfont(dir(), {"-q", "-c", "big.sfm", "f.psf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("larger than 64 MiB"), std::string::npos) << r.err;
}

TEST(InputChecks, TextDrawingSizeAfterAGlyph)
{
	for (const char *late : {"height 2\n", "glyphs 256\n", "width 8\n"}) {
		SCOPED_TRACE(late);
		writefile(dir() + "/t.txt", std::string("height 1\nglyphs 128\nglyph 41\n#.......\n") + late);
		Result r = runrawfont(dir(), {"-q", "t.txt"});
		EXPECT_EQ(r.status, 1);
		EXPECT_NE(r.err.find("line 5: height and glyphs must come before the first glyph"), std::string::npos)
			<< r.err;
	}
}

TEST(InputChecks, GlyphNames)
{
	struct {
		const char *name;
		long ch;
	} cases[] = {
		{"uni00E9", 0xe9},   {"uni00e9", -1}, {"uni00EF", 0xef}, {"uni00Ef", -1},     {"u1F600", 0x1f600},
		{"uniD7FF", 0xd7ff}, {"uniD800", -1}, {"uniDFFF", -1},   {"uniE000", 0xe000}, {"u110000", -1},
	};
	for (auto &c : cases)
		EXPECT_EQ(rawfont::charofname(c.name), c.ch) << c.name;
}

} // namespace
