// rawfont's command line (main.cpp): every refusal of its options, the
// help and the version, standard input.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "fixtures.h"
#include "lib.h"
#include "named.h"

namespace {

TEST(Options, StatusesAndMessages)
{
	const std::string &usage = rawfontusage();
	// The usage line itself is the README's and the man page's
	// (Docs.UsageLines): here, that --help prints it first; a command line
	// without a font says where to look.
	ASSERT_EQ(usage.rfind("Usage: rawfont [", 0), 0u) << usage;
	ASSERT_GT(usage.size(), std::string("Usage: rawfont [] FONT\n").size()) << usage;
	ASSERT_EQ(usage.substr(usage.size() - 6), " FONT\n") << usage;
	checkrows({
		{"no font", {}, 2, 0, "rawfont: no font named\nTry 'rawfont --help'.\n"},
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
	// The no-font message: its reason and where to look, nothing else.
	Result r = rawfontfx({});
	EXPECT_EQ(r.err, "rawfont: no font named\nTry 'rawfont --help'.\n");
	EXPECT_EQ(rawfontfx({"--version"}).out, "rawfont " + std::string(RAWFONT_VERSION) + "\n");
}

// rawfont's --help: each option shown with its short form, a letter, or
// with its long name alone.
TEST(Options, HelpShowsShortAndLongForms)
{
	Result r = runrawfont(maketempdir(), {"--help"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::istringstream text(r.out);
	int shortforms = 0, longonly = 0;
	for (std::string l; std::getline(text, l);) {
		if (l.rfind("      --", 0) == 0) {
			longonly++;
			continue;
		}
		if (l.rfind("  -", 0) != 0)
			continue;
		SCOPED_TRACE(l);
		ASSERT_GE(l.size(), 9u);
		EXPECT_TRUE(isalpha(static_cast<unsigned char>(l[3])));
		EXPECT_EQ(l.substr(4, 4), ", --");
		shortforms++;
	}
	EXPECT_GT(shortforms, 0);
	EXPECT_GT(longonly, 0);
	// --crop has no short form, as --help shows
	EXPECT_NE(r.out.find("\n      --crop "), std::string::npos) << r.out;
}

// The help's lists are the tables': the formats read, the pages, the map
// files' endings (each as the help's text runs on, its lines joined).
TEST(Options, HelpListsFromTheTables)
{
	Result r = rawfontfx({"--help"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string help;
	std::istringstream in(r.out);
	for (std::string word; in >> word;)
		help += word + " ";
	std::istringstream readers(rawfont::readernames());
	std::string names;
	for (std::string word; readers >> word;)
		names += word + " ";
	names.pop_back();
	for (const std::string &list : {names, rawfont::ourpages(), rawfont::mapfileendings()})
		EXPECT_NE(help.find(list), std::string::npos) << list << "\n" << r.out;
	EXPECT_NE(help.find(".txt, .map"), std::string::npos) << r.out;
	EXPECT_NE(help.find("a PNG picture"), std::string::npos) << r.out;
}

// The help's opening paragraph is filled to 72 columns: no line longer,
// and none that the next line's first word would still fit on.
TEST(Options, HelpParagraphFilled)
{
	Result r = runrawfont(maketempdir(), {"--help"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::istringstream text(r.out);
	std::vector<std::string> lines;
	std::string l;
	std::getline(text, l); // the usage line
	while (std::getline(text, l) && !l.empty())
		lines.push_back(l);
	ASSERT_GT(lines.size(), 2u);
	for (size_t i = 0; i < lines.size(); i++) {
		SCOPED_TRACE(lines[i]);
		EXPECT_LE(lines[i].size(), 72u);
		EXPECT_EQ(lines[i].find("  "), std::string::npos);
		if (i + 1 < lines.size()) {
			EXPECT_GT(lines[i].size() + 1 + lines[i + 1].substr(0, lines[i + 1].find(' ')).size(), 72u);
		}
	}
}

} // namespace
