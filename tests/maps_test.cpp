// Map files and machine maps: the map parsers in the test's own process
// (every shape of line the two parsers take, the malformed ones refused
// by their number, Debian's own console maps, the machine maps' letters
// and folders), and on the command line (a map file for -c and --from,
// gzip-compressed or not, reverse video in the cells, the refusals; the
// C64's reverse video in a real console font; and the list and the docs'
// table of machine maps against the files installed).
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "fixtures.h"
#include "page/page.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

// A character as UTF-8.
std::string utf8(unsigned c)
{
	std::string s;
	if (c < 0x80)
		return s += static_cast<char>(c), s;
	int n = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
	s += static_cast<char>((0xf00 >> n) | (c >> (6 * (n - 1))));
	for (int k = n - 2; k >= 0; k--)
		s += static_cast<char>(0x80 | (c >> (6 * k) & 0x3f));
	return s;
}

// A PSF2 of 256 glyphs 8x1 whose glyph g is the byte g and lists the
// characters chars[g] (UTF-8).
std::string psf2with(const std::vector<std::vector<unsigned>> &chars)
{
	std::string s = "\x72\xb5\x4a\x86";
	for (unsigned v : {0u, 32u, 1u, 256u, 1u, 1u, 8u})
		for (int b = 0; b < 4; b++)
			s += static_cast<char>(v >> (8 * b) & 0xff);
	for (int g = 0; g < 256; g++)
		s += static_cast<char>(g);
	for (int g = 0; g < 256; g++) {
		for (unsigned c : chars[static_cast<size_t>(g)])
			s += utf8(c);
		s += '\xff';
	}
	return s;
}

unsigned char at(const std::string &out, int n)
{
	return static_cast<unsigned char>(out.at(static_cast<size_t>(n)));
}

// A new folder in the working folder (the test's build folder).
std::string tempfolder()
{
	char d[] = "mapsXXXXXX";
	return mkdtemp(d) ? d : "";
}

// The Failure's reason where the map file of that name and text is
// refused, else "".
std::string refusal(const std::string &name, const std::string &text)
{
	try {
		rawfont::readmap(name, text);
	} catch (const rawfont::Failure &e) {
		return e.msg;
	}
	return "";
}

TEST(MapFiles, EveryShapeOfLine)
{
	// A file of that name and text, and what code `code` then holds: its
	// character (-1: none), its further ones, and reverse video.
	struct Case {
		const char *name, *text;
		int code;
		long ch;
		std::vector<long> also;
		bool reverse;
	} cases[] = {
		// kbd's screen font maps and application charset maps
		{"a.sfm", "0x41\tU+0041\n", 0x41, 0x41, {}, false},
		{"a.sfm", "0X41 U+0041\n", 0x41, 0x41, {}, false},
		{"a.sfm", "65 U+0041\n", 0x41, 0x41, {}, false},
		{"a.sfm", "0101 U+0041\n", 0x41, 0x41, {}, false},
		{"a.sfm", "017 U+0041\n", 0x0f, 0x41, {}, false},
		{"a.sfm", "0x7 U+0041\n", 0x07, 0x41, {}, false},
		{"a.sfm", "9 U+0041\n", 0x09, 0x41, {}, false},
		{"a.sfm", "0 U+0041\n", 0x00, 0x41, {}, false},
		{"a.sfm", "0x0ff U+00ff\n", 0xff, 0xff, {}, false},
		{"a.uni", "  0x01\t U+263a\t# smile\r\n", 0x01, 0x263a, {}, false},
		{"a.sfm", "0x04 U+2666 U+25C6 U+1FB98\n", 0x04, 0x2666, {0x25c6, 0x1fb98}, false},
		{"a.sfm", "0x0e U+266B\n0x0e U+266C\n", 0x0e, 0x266b, {0x266c}, false}, // again: more characters
		{"a.sfm", "0x0e\n0x0e U+266C\n", 0x0e, 0x266c, {}, false},
		{"a.sfm", "0x20-0x7e idem\n", 0x7e, 0x7e, {}, false},
		{"a.sfm", "0x20-0x7e idem\n", 0x20, 0x20, {}, false},
		{"a.sfm", "0x80-0x9f U+0410-U+042f\n", 0x9f, 0x042f, {}, false},
		{"a.sfm", "0x80-0x9f U+0410-U+042f\n", 0x80, 0x0410, {}, false},
		{"a.sfm", "0x41 U+0041\n0x100 U+0100\n0x1ff U+0101\n0xff-0x100 idem\n", 0xff, 0xff, {}, false},
		{"a.sfm", "0x41 U+10FFFF\n", 0x41, 0x10ffff, {}, false},
		{"a.acm", "0x41 'A'\n", 0x41, 0x41, {}, false},
		{"a.acm", "0x27\t'''\n", 0x27, 0x27, {}, false},
		{"a.acm", "0x20 ' '\n", 0x20, 0x20, {}, false},
		{"a.acm", "0x23 '#' # a comment\n", 0x23, 0x23, {}, false},
		{"a.acm", "0xe9 '\xc3\xa9'\n", 0xe9, 0xe9, {}, false},
		{"a.acm", "0x80 '\xe2\x82\xac'\n", 0x80, 0x20ac, {}, false},
		{"a.acm", "0x98 '\xf0\x9f\xae\x98'#\n", 0x98, 0x1fb98, {}, false},
		{"a.acm", "0x80 U+0410 'x'\n", 0x80, 0x0410, {0x78}, false},
		{"a.sfm", "0x00 U+0000 U+2400\n", 0x00, 0x0000, {0x2400}, false}, // U+0000 is a character
		{"a.sfm", "0x07 U+7\n", 0x07, 0x07, {}, false},
		// the edges of UTF-8: the least of each length, the surrogates' neighbours
		{"a.acm", "0x80 '\xc2\x80'\n", 0x80, 0x80, {}, false},
		{"a.acm", "0x80 '\xe0\xa0\x80'\n", 0x80, 0x800, {}, false},
		{"a.acm", "0x80 '\xf0\x90\x80\x80'\n", 0x80, 0x10000, {}, false},
		{"a.acm", "0x80 '\xf1\x80\x80\x80'\n", 0x80, 0x40000, {}, false},
		{"a.acm", "0x80 '\xf4\x8f\xbf\xbf'\n", 0x80, 0x10ffff, {}, false},
		{"a.acm", "0x80 '\xed\x9f\xbf'\n", 0x80, 0xd7ff, {}, false},
		{"a.acm", "0x80 '\xee\x80\x80'\n", 0x80, 0xe000, {}, false},
		{"a.acm", "0xd5\t\t#UNDEFINED\n0x41 'A'\n", 0xd5, -1, {}, false},
		{"a.acm", "# comment\n\n   \n\t# another\n0x41 'A'\n", 0x41, 0x41, {}, false},
		{"a.acm", "0x41 'A'\n", 0x42, -1, {}, false}, // not listed: no character
		// the Unicode Consortium's mapping tables
		{"a.txt", "0x41\t0x0041\t# LATIN CAPITAL LETTER A\n", 0x41, 0x41, {}, false},
		{"a.txt", "0x41 0x41\n", 0x41, 0x41, {}, false},
		{"a.txt", "0xFF\t0x1FB98\n", 0xff, 0x1fb98, {}, false},
		{"a.txt", "0x81\t\t#UNDEFINED\n0x41\t0x0041\n", 0x81, -1, {}, false},
		{"a.txt", "0x80\t<RV>+0x0040\t# COMMERCIAL AT, reverse video\n", 0x80, 0x40, {}, true},
		{"a.txt", "0x30\t0x0030+0xFE00\t# DIGIT ZERO, slashed\n", 0x30, 0x30, {}, false},
		{"a.txt", "0x01\t0x1DA0+0x2081+0x2082\n", 0x01, 0x1da0, {}, false},
		{"a.txt", "0xB0\t<RV>+0x0030+0xFE00\n", 0xb0, 0x30, {}, true},
		{"a.txt", "@name\tCommodore 64\n#\tName: a table\n\n0x41\t0x0041\r\n", 0x41, 0x41, {}, false},
		// no telling ending: the first line that maps a code says which
		{"./mine", "# kbd\n0x41 U+0041\n", 0x41, 0x41, {}, false},
		{"mine.map", "0x41\t0x0041\n", 0x41, 0x41, {}, false},
		{"mine.map", "@x\n0x20\n0x80\t<RV>+0x0041\n", 0x80, 0x41, {}, true},
		{"mine.map", "@name\tCommodore 64\n0x80\t<RV>+0x0041\n", 0x80, 0x41, {}, true},
		{"mine.map", "0x20\n0x41 'A'\n0x41 U+0391\n", 0x41, 0x41, {0x391}, false}, // a screen font map's repeat
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.name) + ": " + c.text);
		rawfont::Page p;
		try {
			p = rawfont::readmap(c.name, c.text);
		} catch (const rawfont::Failure &e) {
			ADD_FAILURE() << e.msg;
			continue;
		}
		EXPECT_EQ(p.chars[c.code], c.ch);
		auto more = p.also.find(c.code);
		EXPECT_EQ(more == p.also.end() ? std::vector<long>{} : more->second, c.also);
		EXPECT_EQ(p.reverse[c.code], c.reverse);
	}
}

TEST(MapFiles, MalformedLinesRefusedByNumber)
{
	struct {
		const char *name, *text, *why;
	} cases[] = {
		{"a.sfm", "0x41 U+0041\n0x100 U+0041\n",
		 ""}, // a code of a font of 512 glyphs: left out, but nothing else
		{"a.sfm", "0x200 U+0041\n", "line 1: '0x200' is no code from 0 to 511, nor a range of them"},
		{"a.acm", "# x\n0x100 'A'\n", "line 2: '0x100' is no code from 0 to 255, nor a range of them"},
		{"a.acm", "256 'A'\n", "line 1: '256' is no code from 0 to 255"},
		{"a.acm", "0400 'A'\n", "line 1: '0400' is no code"},
		{"a.acm", "0x4g 'A'\n", "line 1: '0x4g' is no code"},
		{"a.acm", "0x 'A'\n", "line 1: '0x' is no code"},
		{"a.acm", "08 'A'\n", "line 1: '08' is no code"},
		{"a.acm", "0x4@ 'A'\n", "line 1: '0x4@' is no code"},
		{"a.acm", "0x4: 'A'\n", "line 1: '0x4:' is no code"},
		{"a.acm", "4a 'A'\n", "line 1: '4a' is no code"},
		{"a.acm", "-0x41 'A'\n", "line 1: '-0x41' is no code"},
		{"a.acm", "0x41- 'A'\n", "line 1: '0x41-' is no code"},
		{"a.acm", "0x41-0x42-0x43 idem\n", "line 1: '0x41-0x42-0x43' is no code"},
		{"a.acm", "U+0041 0x41\n", "line 1: 'U+0041' is no code"},
		{"a.acm", "0x42-0x41 idem\n", "line 1: the range 0x42-0x41 runs backwards"},
		{"a.sfm", "0x41 U+00zz\n", "line 1: 'U+00zz' is no character: give U+XXXX, a quoted character or idem"},
		{"a.sfm", "0x41 U+\n", "line 1: 'U+' is no character"},
		{"a.sfm", "0x41 u+0041\n", "line 1: 'u+0041' is no character"},
		{"a.sfm", "0x41 U+110000\n", "line 1: 'U+110000' is no character"},
		{"a.sfm", "0x41 U+0041-U+0042\n", "line 1: a range of characters needs a range of codes as long"},
		{"a.sfm", "0x41 U+0041-U+\n", "line 1: 'U+0041-U+' is no character"},
		{"a.sfm", "0x41-0x43 U+0041\n", "line 1: a range of codes takes idem or a range of characters as long"},
		{"a.sfm", "0x41-0x43 U+0041-U+0042\n", "line 1: a range of codes takes idem"},
		{"a.sfm", "0x41-0x43 U+0041-U+0043 U+0044\n", "line 1: a range of codes takes idem"},
		{"a.sfm", "0x41 idem U+0041\n", "line 1: idem stands alone"},
		{"a.sfm", "0x41 U+0041 idem\n", "line 1: 'idem' is no character"},
		{"a.sfm", "0x41 IDEM\n", "line 1: 'IDEM' is no character"},
		{"a.acm", "0x41 0x41\n",
		 "line 1: '0x41' is a position in a font, not a character: give U+XXXX or a quoted character"},
		{"a.sfm", "0x41 0x41\n",
		 "line 1: '0x41' is a position in a font"}, // the ending says kbd's, not a table
		{"a.uni", "0x41 0x41\n", "line 1: '0x41' is a position in a font"},
		{"a.acm", "0x41 65\n", "line 1: '65' is a position in a font"},
		{"a.acm", "0x41 'AB'\n", "line 1: a quote holds one character: 'AB'"},
		{"a.acm", "0x41 'A'B\n", "line 1: a quote holds one character: 'A'B"},
		{"a.acm", "0x41 'A\n", "line 1: a quote that is not closed: 'A"},
		{"a.acm", "0x41 '\n", "line 1: a quote that is not closed"},
		{"a.acm", "0x41 ''\n", "line 1: a quote that is not closed"},
		{"a.acm", "0x41 '\xe9'\n", "line 1: the quoted character is not UTF-8"},     // Latin-1
		{"a.acm", "0x41 '\xc3'\n", "line 1: the quoted character is not UTF-8"},     // cut short
		{"a.acm", "0x41 '\xc1\x81'\n", "line 1: the quoted character is not UTF-8"}, // overlong
		{"a.acm", "0x41 '\xc1\xbf'\n", "line 1: the quoted character is not UTF-8"},
		{"a.acm", "0x41 '\xe0\x9f\xbf'\n", "line 1: the quoted character is not UTF-8"},
		{"a.acm", "0x41 '\xf0\x8f\xbf\xbf'\n", "line 1: the quoted character is not UTF-8"},
		{"a.acm", "0x41 '\xed\xbf\xbf'\n", "line 1: the quoted character is not UTF-8"},
		{"a.acm", "0x41 '\x80'\n", "line 1: the quoted character is not UTF-8"},
		{"a.acm", "0x41 '\xf8\x90\x80\x80'\n", "line 1: the quoted character is not UTF-8"},
		{"a.acm", "0x41 '\xc3\xa9\n", "line 1: a quote that is not closed"},
		{"a.acm", "0x41 '\xed\xa0\x80'\n", "line 1: the quoted character is not UTF-8"},     // a surrogate
		{"a.acm", "0x41 '\xf4\x90\x80\x80'\n", "line 1: the quoted character is not UTF-8"}, // past U+10FFFF
		{"a.acm", "0x41 '\xf8\x88\x80\x80\x80'\n", "line 1: the quoted character is not UTF-8"},
		{"a.txt", "0x41\t0x00zz\n",
		 "line 1: '0x00zz' is no character: give 0xXXXX, <RV>+0xXXXX or a sequence 0xXXXX+0xYYYY"},
		{"a.txt", "0x41\tU+0041\n", "line 1: 'U+0041' is no character"},
		{"a.txt", "0x41\t65\n", "line 1: '65' is no character"},
		{"a.txt", "0x41\t0x110000\n", "line 1: '0x110000' is no character"},
		{"a.txt", "0xDF\t<RV>-0x1FB98\n", "line 1: '<RV>-0x1FB98' is no character"},
		{"a.txt", "0x41\t<LR>+0x0041\n", "line 1: '<LR>+0x0041' is no character"},
		{"a.txt", "0x41\t<RV>+\n", "line 1: '<RV>+' is no character"},
		{"a.txt", "0x41\t0x0041+\n", "line 1: '0x0041+' is no character"},
		{"a.txt", "0x41\t0x0041++0x0042\n", "line 1: '0x0041++0x0042' is no character"},
		{"a.txt", "0x41\t0x0041+0xZZ\n", "line 1: '0x0041+0xZZ' is no character"},
		{"a.txt", "0x41\t0x0041+0x004Z+0x0042\n", "line 1: '0x0041+0x004Z+0x0042' is no character"},
		{"a.txt", "0x41\t0x0041\t0x0042\n", "line 1: one character a code, not also '0x0042'"},
		{"a.txt", "0x100\t0x0041\n", "line 1: '0x100' is no code from 0x00 to 0xff"},
		{"a.txt", "65\t0x0041\n", "line 1: '65' is no code from 0x00 to 0xff"},
		{"a.txt", "A\t0x0041\n", "line 1: 'A' is no code"},
		{"a.txt", "0x41\t0x0041\n\n# x\n0x41\t0x0042\n", "line 4: 0x41 is mapped twice (first on line 1)"},
		{"a.txt", "0x41\n0x41\t0x0041\n", "line 2: 0x41 is mapped twice (first on line 1)"},
		{"a.sfm", "0x00 U+0000\n", ""}, // U+0000 alone is a map
		{"a.txt", "0x41\t0x0041 \t\r\n", ""},
		{"a.sfm", "# nothing\n", "maps no code to a character"},
		{"a.txt", "0x41\t#UNDEFINED\n", "maps no code to a character"},
		{"a.sfm", "", "maps no code to a character"},
		{"a.sfm.gz", "\x1f\x8b\x08\x00", "compressed data cut short"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.name) + ": " + c.text);
		std::string why = refusal(c.name, c.text);
		if (!*c.why)
			EXPECT_EQ(why, "");
		else
			EXPECT_EQ(why.compare(0, strlen(c.why), c.why), 0) << why;
	}
}

// An application charset map that gives a code again: the later line
// stands, its characters alone, with a note that names both lines; a
// screen font map adds the characters, a Unicode table refuses it.
TEST(MapFiles, CodeGivenAgain)
{
	rawfont::Page p = rawfont::readmap("a.acm", "0x40-0x42 idem\n0x41 U+0391 U+0410\n0x42 'B'\n# x\n0x41 'C'\n");
	EXPECT_EQ(p.chars[0x40], 0x40);
	EXPECT_EQ(p.chars[0x41], 'C');
	EXPECT_FALSE(p.also.count(0x41));
	EXPECT_EQ(p.chars[0x42], 'B');
	EXPECT_EQ(p.notes, (std::vector<std::string>{
				   "'a.acm', line 2: 0x41 mapped again (first on line 1), the later line stands",
				   "'a.acm', line 3: 0x42 mapped again (first on line 1), the later line stands",
				   "'a.acm', line 5: 0x41 mapped again (first on line 2), the later line stands"}));
	p = rawfont::readmap("a.sfm", "0x41 U+0041\n0x41 U+0391\n");
	EXPECT_EQ(p.chars[0x41], 'A');
	EXPECT_EQ(p.also[0x41], std::vector<long>{0x391});
	EXPECT_TRUE(p.notes.empty());
}

TEST(MapFiles, ReadWhole)
{
	// A file longer than one read, whose last character comes last.
	std::string d = tempfolder(), path = d + "/long.sfm", text = "0x41 U+0042";
	text.insert(0, std::string(65537 - text.size() - 1, '#') + "\n");
	std::ofstream(path) << text;
	EXPECT_EQ(rawfont::findpage(path).chars[0x41], 0x42);
	std::remove(path.c_str());
	rmdir(d.c_str());
}

TEST(MapFiles, DebiansOwn)
{
	const std::string consoletrans = "/usr/share/consoletrans";
	NEED(consoletrans + "/cp437.sfm.gz");
	std::vector<std::string> files;
	if (DIR *d = opendir(consoletrans.c_str())) {
		for (dirent *e; (e = readdir(d));) {
			std::string n = e->d_name;
			if (n.find(".sfm") != std::string::npos || n.find(".acm") != std::string::npos ||
			    (n.size() > 4 && n.compare(n.size() - 4, 4, ".uni") == 0))
				files.push_back(n);
		}
		closedir(d);
	}
	EXPECT_GT(files.size(), 80u);
	// The one that is refused, for the line that is at fault: a Latin-7
	// file whose quotes hold a byte (and a newline).
	std::map<std::string, std::string> refused = {
		{"iso13.acm.gz", "line 17: a quote that is not closed"},
	};
	std::map<std::string, rawfont::Page> pages;
	for (const std::string &n : files) {
		SCOPED_TRACE(n);
		try {
			pages[n] = rawfont::findpage(consoletrans + "/" + n);
			EXPECT_FALSE(refused.count(n));
		} catch (const rawfont::Failure &e) {
			ASSERT_TRUE(refused.count(n)) << e.msg;
			EXPECT_EQ(e.msg, "'" + consoletrans + "/" + n + "': " + refused[n]);
		}
	}
	// koi8u gives 0x0e twice: the later line stands, as kbd takes it.
	ASSERT_TRUE(pages.count("koi8u.acm.gz"));
	EXPECT_EQ(pages["koi8u.acm.gz"].chars[0x0e], 0x266c);
	EXPECT_EQ(pages["koi8u.acm.gz"].notes,
		  std::vector<std::string>{"'" + consoletrans +
					   "/koi8u.acm.gz', line 18: "
					   "0x0e mapped again (first on line 17), the later line stands"});
	// The upper halves of application charset maps are iconv's sets.
	for (auto [acm, set] : {std::pair{"CP1251.acm.gz", "windows-1251"},
				{"KOI8-R.acm.gz", "koi8-r"},
				{"iso01.acm.gz", "latin1"},
				{"ISO-8859-5.acm.gz", "iso-8859-5"}}) {
		SCOPED_TRACE(acm);
		ASSERT_TRUE(pages.count(acm));
		rawfont::Page p = rawfont::findpage(set);
		for (int n = 0xa0; n < 256; n++)
			EXPECT_EQ(pages[acm].chars[n], p.chars[n]) << n;
	}
	const rawfont::Page &cp437 = pages["cp437.sfm.gz"], &lat9 = pages["lat9wbrl.uni"], &def = pages["def.sfm.gz"];
	EXPECT_EQ(cp437.chars[0x01], 0x263a);
	EXPECT_EQ(cp437.chars[0x04], 0x2666);
	ASSERT_TRUE(cp437.also.count(0x04));
	EXPECT_EQ(cp437.also.at(0x04)[0], 0x25c6);
	EXPECT_EQ(lat9.chars[0x41], 0x41); // a map of 512 glyphs, the first 256 taken
	EXPECT_EQ(def.chars[0x0e], 0x266b);
	EXPECT_EQ(def.also.at(0x0e), std::vector<long>{0x266c});
}

TEST(MapFiles, OnTheCommandLine)
{
	// Glyph 0x41 lists A, 0x61 a, 0x90 U+25C6, 0x91 U+263A, 0x92 U+1FB98.
	std::vector<std::vector<unsigned>> chars(256);
	chars[0x41] = {0x41};
	chars[0x61] = {0x61};
	chars[0x90] = {0x25c6};
	chars[0x91] = {0x263a};
	chars[0x92] = {0x1fb98};
	chars[0x20] = {0x20};
	writefile(dir() + "/f.psf", psf2with(chars));
	// The font lacks U+2666, the first character of 0x04: its further
	// one finds the glyph; 0x05 has none the font has.
	writefile(dir() + "/m.sfm",
		  "0x04 U+2666 U+25C6\n0x05 U+2666\n0x06 U+2666 U+2667 U+2668\n0x01 U+263a\n0x10-0x11 U+0041-U+0042\n");
	writefile(dir() + "/m.acm.gz", gz("0x41 'A'\n0x42 '\xf0\x9f\xae\x98'\n"));
	writefile(dir() + "/RV.TXT.GZ", gz("0x01\t<RV>+0x0041\n"));
	writefile(dir() + "/rv.txt",
		  "0x01\t0x0041\n0x81\t<RV>+0x0041\n0xa0\t<RV>+0x0020\n0xa1\t<RV>+0x0021\n0x02\t0x0061\n");
	Result r = runrawfont(dir(), {"-c", "./m.sfm", "f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x04), 0x90);
	EXPECT_EQ(at(r.out, 0x05), 0);
	EXPECT_EQ(at(r.out, 0x06), 0);
	EXPECT_EQ(at(r.out, 0x01), 0x91);
	EXPECT_EQ(at(r.out, 0x10), 0x41);
	EXPECT_NE(r.err.find("code page ./m.sfm"), std::string::npos) << r.err;
	r = runrawfont(dir(), {"-q", "-c", "m.acm.gz", "f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x41), 0x41);
	EXPECT_EQ(at(r.out, 0x42), 0x92);
	// A code given again: the later line stands, and the report says so,
	// as --from's map.
	writefile(dir() + "/again.acm", "0x41 'B'\n0x41 'A'\n");
	for (const char *opt : {"-c", "--from"}) {
		r = runrawfont(dir(),
			       {opt, "again.acm", "-c", std::string(opt) == "-c" ? "again.acm" : "ascii", "f.psf"});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(
			r.err.find("rawfont: 'again.acm', line 2: 0x41 mapped again (first on line 1), the later line "
				   "stands\n"),
			std::string::npos)
			<< r.err;
	}
	EXPECT_EQ(at(runrawfont(dir(), {"-q", "-c", "again.acm", "f.psf"}).out, 0x41), 0x41);
	// Reverse video: ink and paper swapped in the whole cell, a space's
	// cell full; a code without a glyph stays blank.
	r = runrawfont(dir(), {"-q", "-c", "rv.txt", "f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x01), 0x41);
	EXPECT_EQ(at(r.out, 0x81), 0xbe);
	EXPECT_EQ(at(r.out, 0xa0), 0xdf);
	EXPECT_EQ(at(r.out, 0xa1), 0);
	r = runrawfont(dir(), {"-q", "-c", "RV.TXT.GZ", "f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x01), 0xbe);
	// --from: a raw font in the map's order, put in the order of another
	// map; a code in reverse video does not stand for its character, a
	// code's further character finds it where no code has it first.
	std::string raw;
	for (int g = 0; g < 256; g++)
		raw += static_cast<char>(g);
	writefile(dir() + "/r.bin", raw);
	writefile(dir() + "/to.sfm", "0x10 U+0041\n0x11 U+0040\n0x12 U+0391\n0x13 U+0061\n0x14 U+0044\n");
	writefile(dir() + "/from.txt", "0x80\t<RV>+0x0041\n0x81\t0x0041\n0x82\t<RV>+0x0040\n");
	writefile(dir() + "/from.sfm",
		  "0x05 U+0041 U+0391\n0x06 U+0391\n0x07 U+0061\n0x08 U+0042 U+0061\n0x09 U+0043 U+0044\n");
	r = runrawfont(dir(), {"-q", "-h", "1", "--from", "from.txt", "-c", "to.sfm", "r.bin"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x10), 0x81);
	EXPECT_EQ(at(r.out, 0x11), 0);
	r = runrawfont(dir(), {"-q", "-h", "1", "--from", "from.sfm", "-c", "to.sfm", "r.bin"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x10), 0x05);
	EXPECT_EQ(at(r.out, 0x12), 0x06); // U+0391 is 0x06's own, 0x05's further one
	EXPECT_EQ(at(r.out, 0x13), 0x07);
	EXPECT_EQ(at(r.out, 0x14), 0x09); // found by 0x09's further character alone
	// A map file that cannot be taken is the file's failure, status 1,
	// named by its line; a page that is no file is a bad command line.
	writefile(dir() + "/bad.sfm", "0x41 U+0041\n\n0x42 U+00zz\n");
	struct {
		std::vector<std::string> args;
		int status;
		std::string err;
	} fails[] = {
		{{"-c", "bad.sfm", "f.psf"},
		 1,
		 "rawfont: 'bad.sfm': line 3: 'U+00zz' is no character: give U+XXXX, a quoted character or idem\n"},
		{{"--from", "./bad.sfm", "f.psf"}, 1, "rawfont: './bad.sfm': line 3: 'U+00zz' is no character"},
		{{"-c", "none.acm", "f.psf"}, 1, "rawfont: 'none.acm': cannot open: No such file or directory\n"},
		{{"-c", "./", "f.psf"}, 1, "rawfont: './': cannot read: Is a directory\n"},
		{{"-c", "c64-nosuch", "f.psf"}, 2, "rawfont: unknown code page 'c64-nosuch'"},
	};
	for (auto &c : fails) {
		SCOPED_TRACE(c.args[1]);
		Result f = runrawfont(dir(), c.args);
		EXPECT_EQ(f.status, c.status);
		EXPECT_EQ(f.err.compare(0, c.err.size(), c.err), 0) << f.err;
		EXPECT_EQ(f.err.find("Try 'rawfont --help'.") != std::string::npos, c.status == 2) << f.err;
		EXPECT_EQ(f.out, "");
	}
}

TEST(MachineMaps, LettersWhereTheMachineHasThem)
{
	// In process: the machine maps of the source (the program finds the
	// build's copy beside itself).
	setenv("RAWFONT_MAPS", SOURCE_DIR "/maps", 1);
	struct {
		const char *map;
		int code;
		long ch;
		bool reverse;
	} cases[] = {
		{"c64-screen", 0x00, '@', false},
		{"c64-screen", 0x01, 'A', false},
		{"c64-screen", 0x1a, 'Z', false},
		{"c64-screen", 0x1c, 0xa3, false},
		{"c64-screen", 0x81, 'A', true},
		{"C64-Screen", 0xa0, ' ', true},
		{"c64-screen-lower", 0x01, 'a', false},
		{"c64-screen-lower", 0x41, 'A', false},
		{"c64-screen-lower", 0xc1, 'A', true},
		{"c64-petscii", 0x41, 'A', false},
		{"c64-petscii-lower", 0x41, 'a', false},
		{"c64-petscii-lower", 0xc1, 'A', false},
		{"pet-screen", 0x01, 'A', false},
		{"pet-screen", 0x81, 'A', true},
		{"pet-screen-lower", 0xdf, 0x1fb98, true},
		{"vic20-screen", 0x01, 'A', false},
		{"vic20-screen-lower", 0x41, 'A', false},
		{"atascii", 0x41, 'A', false},
		{"atascii", 0xc1, 'A', true},
		{"atascii-screen", 0x21, 'A', false},
		{"atascii-intl", 0x41, 'A', false},
		{"atascii-intl-screen", 0xa1, 'A', true},
		{"zx-spectrum", 0x41, 'A', false},
		{"zx-spectrum", 0x60, 0xa3, false},
		{"ZX-Spectrum", 0x7f, 0xa9, false},
		{"zx81", 0x26, 'A', false},
		{"zx81", 0xa6, 'A', true},
		{"zx80", 0x26, 'A', false},
		{"sinclair-ql", 0x41, 'A', false},
		{"amstrad-cpc", 0x41, 'A', false},
		{"msx", 0x41, 'A', false},
		{"apple2", 0xc1, 'A', false},
		{"apple2", 0x01, 'A', true},
		{"apple2-alt", 0x81, 'A', false},
		{"teletext", 0x41, 'A', false},
		{"teletext-mosaic", 0x41, 'A', false},
		{"oric", 0x41, 'A', false},
		{"trs80-model1", 0x41, 'A', false},
		{"trs80-model3", 0x41, 'A', false},
		{"ti99", 0x41, 'A', false},
		{"bfont", 0x41, 'A', false},
		{"apple2", 0x30, '0', true},
		{"c64-screen", 0x30, '0', false},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.code));
		rawfont::Page p = rawfont::findpage(c.map);
		EXPECT_EQ(p.name, c.map);
		EXPECT_EQ(p.chars[c.code], c.ch);
		EXPECT_EQ(p.reverse[c.code], c.reverse);
	}
}

TEST(MachineMaps, FolderFromTheEnvironment)
{
	// $RAWFONT_MAPS in place of the folders the program knows.
	std::string d = tempfolder();
	std::ofstream(d + "/mine.txt") << "0x00\t0x0041\n";
	std::ofstream(d + "/.hidden.txt") << "0x00\t0x0042\n"; // an editor's, say: no map
	setenv("RAWFONT_MAPS", d.c_str(), 1);
	EXPECT_EQ(rawfont::machinemaps(), "mine\n");
	EXPECT_EQ(rawfont::findpage("MINE").chars[0], 0x41);
	EXPECT_THROW(rawfont::findpage("c64-screen"), rawfont::Failure);
	setenv("RAWFONT_MAPS", SOURCE_DIR "/maps", 1);
	EXPECT_EQ(rawfont::findpage("c64-screen").chars[1], 'A');
	std::remove((d + "/mine.txt").c_str());
	std::remove((d + "/.hidden.txt").c_str());
	rmdir(d.c_str());
}

TEST(MachineMaps, ReverseVideoInARealFont)
{
	// The C64's screen codes 0x80 to 0xff are the reverse video of 0x00
	// to 0x7f, in both sets, in a real console font.
	std::string f = "/usr/share/consolefonts/Uni3-Terminus16.psf.gz";
	NEED(f);
	for (const char *map : {"c64-screen", "c64-screen-lower"}) {
		SCOPED_TRACE(map);
		Result r = runrawfont(dir(), {"-c", map, f});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find(std::string("code page ") + map + "\n"), std::string::npos) << r.err;
		int shown = 0; // codes with a glyph, both ways
		for (int n = 0; n < 0x80; n++) {
			std::string plain = cell(r.out, n, 16), rv = cell(r.out, n + 0x80, 16), blank(16, '\0');
			if (rv == blank && n != 0x20)
				continue; // the font lacks the character (or the map's inverse one, U+25D8)
			shown++;
			for (char &b : plain)
				b = static_cast<char>(~b);
			EXPECT_EQ(rv, plain) << n;
		}
		EXPECT_GT(shown, 80);
		EXPECT_NE(cell(r.out, 0x81, 16), cell(r.out, 0xa0, 16));
	}
}

// The machine maps in the source tree: name -> the machine, from each
// file's first line.
std::map<std::string, std::string> sourcemaps()
{
	std::map<std::string, std::string> maps;
	std::string folder = std::string(SOURCE_DIR) + "/maps";
	if (DIR *d = opendir(folder.c_str())) {
		for (dirent *e; (e = readdir(d));) {
			std::string n = e->d_name;
			if (n.size() < 5 || n.compare(n.size() - 4, 4, ".txt") != 0)
				continue;
			std::ifstream in(folder + "/" + n);
			std::string first, name = n.substr(0, n.size() - 4);
			std::getline(in, first);
			std::string says = "# " + name + ": ";
			EXPECT_EQ(first.compare(0, says.size(), says), 0) << n;
			maps[name] = first.substr(says.size());
			std::stringstream all;
			all << in.rdbuf();
			EXPECT_NE(
				all.str().find("Rebecca Bettencourt's mapping tables for Unicode's Symbols for Legacy\n"
					       "# Computing, L2/19-025, kreativekorp/charset mappings/legacy"),
				std::string::npos)
				<< n; // the source, named in its header
		}
		closedir(d);
	}
	return maps;
}

TEST(MachineMaps, ListedAndDocumented)
{
	std::map<std::string, std::string> maps = sourcemaps();
	EXPECT_GT(maps.size(), 20u);
	Result r = runrawfont(dir(), {"--list-codepages"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string listed = "font\nascii\n";
	for (auto &m : maps)
		listed += m.first + "\n";
	EXPECT_EQ(r.out.compare(0, listed.size(), listed), 0) << r.out.substr(0, listed.size());
	// The docs' table and the man page name every map, with its machine.
	std::string doc = readfile(std::string(SOURCE_DIR) + "/docs/rawfont.md"),
		    man = readfile(std::string(SOURCE_DIR) + "/docs/rawfont.1.in");
	for (auto &m : maps) {
		SCOPED_TRACE(m.first);
		EXPECT_NE(doc.find("| `" + m.first + "` | " + m.second + " |"), std::string::npos);
		std::string troff;
		for (char ch : m.first)
			troff += ch == '-' ? std::string("\\-") : std::string(1, ch);
		EXPECT_NE(man.find(".B " + troff + "\n" + m.second + "\n"), std::string::npos);
	}
}

} // namespace
