// The build's tool that carries examples/sample.txt into rawfont: its
// usage when called wrongly, and the one height it takes.
#include <gtest/gtest.h>

#include "run.h"

namespace {

// Built beside rawfont, in the build's top folder.
std::string tool()
{
	std::string r = RAWFONT_BIN;
	return r.substr(0, r.rfind('/') + 1) + "embedsample";
}

TEST(EmbedSample, Usage)
{
	std::string dir = maketempdir();
	for (const std::vector<std::string> &args : {std::vector<std::string>{}, {"sample.txt"}, {"a", "b", "c"}}) {
		Result r = runprog(tool(), dir, args);
		SCOPED_TRACE(args.size());
		EXPECT_EQ(r.status, 2);
		EXPECT_EQ(r.err, "usage: embedsample sample.txt out.cpp\n");
		EXPECT_EQ(r.out, "");
	}
}

TEST(EmbedSample, EightRowsOnly)
{
	std::string dir = maketempdir();
	writefile(dir + "/tall.txt", "height 9\nglyphs 128\n");
	Result r = runprog(tool(), dir, {"tall.txt", "out.cpp"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("the sample font must be 8 rows high"), std::string::npos) << r.err;
	writefile(
		dir + "/ok.txt",
		"height 8\nglyphs 128\n\nglyph 40\n#.......\n........\n........\n........\n........\n........\n........\n.......#\n");
	Result ok = runprog(tool(), dir, {"ok.txt", "out.cpp"});
	ASSERT_EQ(ok.status, 0) << ok.err;
	std::string src = readfile(dir + "/out.cpp");
	EXPECT_NE(src.find("const unsigned char samplefont[128 * 8] = {"), std::string::npos);
	EXPECT_NE(src.find("\n\t128, 0, 0, 0, 0, 0, 0, 1, 0,"), std::string::npos)
		<< src.substr(0, 600); // glyph 0x40 starts line 0x40 * 8 / 16
}

} // namespace
