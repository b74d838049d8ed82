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

} // namespace
