// The names of a gconv-modules.d folder: every file that ends in .conf,
// however short its name, and no other.
#include <gtest/gtest.h>

#include <cstdlib>

#include "run.h"

namespace {

TEST(GconvConf, EveryConfFileOfTheFolder)
{
	std::string dir = maketempdir(), d = dir + "/gconv/gconv-modules.d";
	ASSERT_EQ(system(("mkdir -p '" + d + "'").c_str()), 0);
	writefile(d + "/a.conf", "alias\tSHORTCONF//\tIBM866//\n");
	writefile(d + "/long-name.conf", "alias\tLONGCONF//\tIBM866//\n");
	writefile(d + "/.conf", "alias\tBARECONF//\tIBM866//\n");
	writefile(d + "/a.conf.orig", "alias\tORIGCONF//\tIBM866//\n");
	setenv("GCONV_PATH", (dir + "/gconv").c_str(), 1);
	Result r = runrawfont(dir, {"--list-codepages"});
	unsetenv("GCONV_PATH");
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find("\nSHORTCONF\n"), std::string::npos);
	EXPECT_NE(r.out.find("\nLONGCONF\n"), std::string::npos);
	EXPECT_EQ(r.out.find("BARECONF"), std::string::npos);
	EXPECT_EQ(r.out.find("ORIGCONF"), std::string::npos);
}

// A line's first three words, before any '#', blanks of every kind
// between them; the lines with fewer, and modules that are no character
// set of their own, name none.
TEST(GconvConf, WordsOfEachLine)
{
	std::string dir = maketempdir(), d = dir + "/gconv/gconv-modules.d";
	ASSERT_EQ(system(("mkdir -p '" + d + "'").c_str()), 0);
	writefile(d + "/lines.conf", "# a comment\n"
				     "alias\tTABBED//\tIBM866//\r\n"
				     "\n"
				     "  alias  SPACED// \v IBM866//  # a comment after\n"
				     "alias CUT//#IBM866//\n"
				     "alias FEW//\n"
				     "alias NOSLASHES IBM866//\n"
				     "alias\n"
				     "module INTERNAL BACK// BACK 1\n"
				     "module FROM// TO// FROMTO 1\n"
				     "alias TOBACK// BACK//\n"
				     "alias TOFROM// FROM//\n"
				     "alias LASTLINE// IBM866//");
	setenv("GCONV_PATH", (dir + "/gconv").c_str(), 1);
	Result r = runrawfont(dir, {"--list-codepages"});
	unsetenv("GCONV_PATH");
	ASSERT_EQ(r.status, 0) << r.err;
	for (const char *in : {"TABBED", "SPACED", "LASTLINE"})
		EXPECT_NE(r.out.find(std::string("\n") + in + "\n"), std::string::npos) << in;
	for (const char *out : {"CUT", "FEW", "NOSLASHES", "NOSLASH", "TOBACK", "TOFROM"})
		EXPECT_EQ(r.out.find(std::string("\n") + out + "\n"), std::string::npos) << out;
	EXPECT_EQ(r.out.find("\n\n"), std::string::npos); // no empty name
}

} // namespace
