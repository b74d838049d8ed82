// rawfont's command line (main.cpp): every refusal of its options, the
// help and the version, standard input.
#include <gtest/gtest.h>

#include "named.h"

namespace {

TEST(Options, StatusesAndMessages)
{
	const std::string &usage = rawfontusage();
	// The usage line itself is the README's and the man page's
	// (Docs.UsageLines): here, that --help and a command line without a
	// font print the same one.
	ASSERT_EQ(usage.rfind("Usage: rawfont [", 0), 0u) << usage;
	ASSERT_GT(usage.size(), std::string("Usage: rawfont [] FONT\n").size()) << usage;
	ASSERT_EQ(usage.substr(usage.size() - 6), " FONT\n") << usage;
	checkrows({
		{"no font", {}, 2, 0, "rawfont: no font named\n" + usage},
		{"two fonts", {"p1", "p1t"}, 2, 0, "one font at a time"},
		{"unknown option", {"-x", "p1"}, 2, 0, "unknown option '-x'"},
		{"unknown long option", {"--frob", "p1"}, 2, 0, "unknown option '--frob'"},
		{"option without its value", {"p1", "-o"}, 2, 0, "option '-o' needs a value"},
		{"bad glyph count", {"-n", "100", "p1"}, 2, 0, "-n takes 128 or 256, not '100'"},
		{"unknown code page", {"-c", "ebcdic", "p1"}, 2, 0, "unknown code page 'ebcdic'"},
		{"height 0", {"-h", "0", "raw3"}, 2, 0, "-h takes a height from 1 to 64"},
		{"height 65", {"-h", "65", "raw3"}, 2, 0, "-h takes a height from 1 to 64"},
		{"height with a tail", {"-h", "3x", "raw3"}, 2, 0, "-h takes a height"},
		{"scale 9", {"--scale", "9", "p1"}, 2, 0, "--scale takes 1 to 8"},
		{"help", {"--help"}, 0, -1, ""},
		{"version", {"--version"}, 0, -1, ""},
		{"standard input", {"-q", "-"}, 0, 256 * 8, "", psf1(8, 256, false)},
	});
	// The no-font message ends with the usage line and nothing after it.
	Result r = rawfontfx({});
	EXPECT_EQ(r.err, "rawfont: no font named\n" + usage);
	EXPECT_EQ(rawfontfx({"--version"}).out, "rawfont " + std::string(RAWFONT_VERSION) + "\n");
}

} // namespace
