// Glyph names of X11 fonts: a glyph an ISO 8859-1 or ISO 10646 font keeps
// at a control code stands for the character its name gives (uniXXXX,
// uXXXX to uXXXXXX, or a name of the Adobe Glyph List), read from a BDF's
// STARTCHAR lines or from a PCF's glyph-name table in either byte order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "fixtures.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

struct Named {
	std::string name;
	int code; // its ENCODING
};

// An 8x2 ISO8859-1 BDF of the glyphs given, glyph k's rows rowof(k, 0)
// and rowof(k, 1).
std::string namedbdf(const std::vector<Named> &glyphs)
{
	std::string s = "STARTFONT 2.1\nFONT x\nSIZE 2 75 75\nFONTBOUNDINGBOX 8 2 0 0\n"
			"STARTPROPERTIES 4\nFONT_ASCENT 2\nFONT_DESCENT 0\nCHARSET_REGISTRY \"ISO8859\"\n"
			"CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS " +
			std::to_string(glyphs.size()) + "\n";
	for (size_t k = 0; k < glyphs.size(); k++) {
		char rows[16];
		snprintf(rows, sizeof rows, "%02X\n%02X\n", rowof(static_cast<int>(k), 0),
			 rowof(static_cast<int>(k), 1));
		s += "STARTCHAR " + glyphs[k].name + "\nENCODING " + std::to_string(glyphs[k].code) +
		     "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 2 0 0\nBITMAP\n" + rows + "ENDCHAR\n";
	}
	return s + "ENDFONT\n";
}

std::string glyphrows(int k)
{
	return {static_cast<char>(rowof(k, 0)), static_cast<char>(rowof(k, 1))};
}

// The codes of a raw font of 2 rows whose cell is glyph k's.
std::vector<int> codesof(const std::string &raw, int k)
{
	std::vector<int> at;
	for (int n = 0; n * 2 < static_cast<int>(raw.size()); n++)
		if (cell(raw, n, 2) == glyphrows(k))
			at.push_back(n);
	return at;
}

// One named glyph at a code of the font: under the page, the codes whose
// character the name gives hold it.
TEST(GlyphNames, NameGivesTheCharacterOfAControlCodesGlyph)
{
	struct {
		const char *name;
		int code;
		const char *page;
		std::vector<int> at;
	} cases[] = {
		// The Adobe Glyph List's names that X11 fonts use, each found at
		// the page's code of its character
		{"degree", 1, "cp437", {0xf8}},
		{"plusminus", 1, "cp437", {0xf1}},
		{"sterling", 1, "cp437", {0x9c}},
		{"periodcentered", 1, "cp437", {0xfa}},
		{"lessequal", 1, "cp437", {0xf3}},
		{"greaterequal", 1, "cp437", {0xf2}},
		{"notequal", 1, "macintosh", {0xad}},
		{"pi", 1, "cp437", {0xe3}},
		{"shade", 1, "cp437", {0xb1}},
		{"ltshade", 1, "cp437", {0xb0}},
		{"dkshade", 1, "cp437", {0xb2}},
		{"block", 1, "cp437", {0xdb}},
		{"diamond", 1, "cp437", {0x04}}, // the IBM PC's picture at 0x04
		{"lozenge", 1, "macintosh", {0xd7}},
		{"bullet", 1, "cp437", {0x07}},
		{"SF010000", 1, "cp437", {0xda}},
		{"SF020000", 1, "cp437", {0xc0}},
		{"SF030000", 1, "cp437", {0xbf}},
		{"SF040000", 1, "cp437", {0xd9}},
		{"SF050000", 1, "cp437", {0xc5}},
		{"SF060000", 1, "cp437", {0xc2}},
		{"SF070000", 1, "cp437", {0xc1}},
		{"SF080000", 1, "cp437", {0xc3}},
		{"SF090000", 1, "cp437", {0xb4}},
		{"SF100000", 1, "cp437", {0xc4}},
		{"SF110000", 1, "cp437", {0xb3}},
		{"Shade", 1, "cp437", {}},
		// uniXXXX: four upper-case hex digits; uXXXX: four to six
		{"uni00E9", 1, "latin1", {0xe9}},
		{"uni0041", 1, "latin1", {0x41}}, // the font has no "A" of its own
		{"uni00A0", 1, "latin1", {0xa0}},
		{"uni007E", 1, "latin1", {0x7e}},
		{"u00E9", 1, "latin1", {0xe9}},
		{"u000E9", 1, "latin1", {0xe9}},
		{"u0000E9", 1, "latin1", {0xe9}},
		{"u2592", 1, "cp437", {0xb1}},
		{"u02592", 1, "cp437", {0xb1}},
		{"uni00e9", 1, "latin1", {}},
		{"uniE9", 1, "latin1", {}},
		{"uni000E9", 1, "latin1", {}},
		{"uE9", 1, "latin1", {}},
		{"u0E9", 1, "latin1", {}},
		{"uni0E9", 1, "latin1", {}},
		{"u00000E9", 1, "latin1", {}},
		{"uni00G9", 1, "latin1", {}},
		{"uniD800", 1, "cp437", {}}, // a surrogate
		{"uniDFFF", 1, "cp437", {}},
		{"u110000", 1, "cp437", {}}, // past Unicode
		{"xu00E9", 1, "latin1", {}},
		// no name stands for a control, nor for the space
		{"uni0009", 1, "latin1", {}},
		{"uni007F", 1, "latin1", {}},
		{"uni009F", 1, "latin1", {}},
		{"uni0020", 1, "latin1", {}},
		// every control code's glyph is looked up, 0x00-0x1f and 0x7f-0x9f
		{"shade", 0x00, "cp437", {0xb1}},
		{"shade", 0x1f, "cp437", {0xb1}},
		{"shade", 0x7f, "cp437", {0xb1}},
		{"shade", 0x9f, "cp437", {0xb1}},
		// a control code's own glyph is none, under any page; 0xa0 is no control
		{"x", 0x1f, "latin1", {}},
		{"x", 0x7f, "latin1", {}},
		{"x", 0x9f, "latin1", {}},
		{"x", 0xa0, "latin1", {0xa0}},
		// a glyph at a character's code stands for that character alone
		{"uni00E9", 0xa0, "latin1", {0xa0}},
		{"shade", 'B', "cp437", {'B'}},
		{"shade", ' ', "cp437", {' '}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.code) + ", " + c.page);
		writefile(dir() + "/one.bdf", namedbdf({{c.name, c.code}}));
		Result r = runrawfont(dir(), {"-q", "-c", c.page, "one.bdf"});
		ASSERT_EQ(r.status, 0) << r.err;
		ASSERT_EQ(r.out.size(), 256u * 2);
		EXPECT_EQ(codesof(r.out, 0), c.at);
	}
}

// FreeType numbers a BDF's glyphs in the order of their codes, not of the
// file, and leaves out those of none (ENCODING -1, whose second field,
// where it has one, is the code): each name is read for the glyph that
// FreeType gives at the control code.
TEST(GlyphNames, BdfNameOfTheGlyphAtTheCode)
{
	struct {
		const char *why;
		std::vector<Named> glyphs;
		std::string from, to; // the font's text so changed
		int glyph;
		std::vector<int> at;
	} cases[] = {
		{"after a glyph of a higher code", {{"A", 'A'}, {"shade", 1}}, "", "", 1, {0xb1}},
		{"after a glyph of none", {{"X", -1}, {"shade", 1}}, "", "", 1, {0xb1}},
		{"codes in reverse", {{"A", 'A'}, {"SF100000", 2}, {"shade", 1}}, "", "", 1, {0xc4}},
		{"codes in reverse, the other", {{"A", 'A'}, {"SF100000", 2}, {"shade", 1}}, "", "", 2, {0xb1}},
		{"-1 and a second field", {{"A", 'A'}, {"shade", 1}}, "ENCODING 1\n", "ENCODING -1 1\n", 1, {0xb1}},
		{"below -1 and a second field",
		 {{"A", 'A'}, {"shade", 1}},
		 "ENCODING 1\n",
		 "ENCODING -7x 1\n",
		 1,
		 {0xb1}},
		{"-1 alone", {{"shade", 1}, {"degree", 2}}, "ENCODING 1\n", "ENCODING -1\n", 1, {0xf8}},
		{"a first field past its digits",
		 {{"A", 'A'}, {"shade", 1}},
		 "ENCODING 1\n",
		 "ENCODING 1x 7\n",
		 1,
		 {0xb1}},
		{"-0 is 0", {{"shade", 1}, {"degree", 5}}, "ENCODING 1\n", "ENCODING -0 7\n", 0, {0xb1}},
		{"-1 alone, a CR after it", {{"X", -1}, {"shade", 1}}, "ENCODING -1\n", "ENCODING -1\r\n", 1, {0xb1}},
		{"9 after 5", {{"shade", 9}, {"degree", 5}}, "", "", 0, {0xb1}},
		{"10 after 9", {{"shade", 10}, {"degree", 9}}, "", "", 0, {0xb1}},
		{"after a glyph of no name", {{"", 1}, {"shade", 2}}, "", "", 1, {0xb1}},
		{"after a glyph at code 0", {{"X", 0}, {"shade", 1}}, "", "", 1, {0xb1}},
		{"blanks around the name, and a CR",
		 {{"A", 'A'}, {"shade", 1}},
		 "STARTCHAR shade\n",
		 "STARTCHAR \t shade \t\r\n",
		 1,
		 {0xb1}},
		{"the same after a glyph of a higher code",
		 {{"A", 'A'}, {"shade", 1}},
		 "STARTCHAR A\n",
		 "STARTCHAR A \r\n",
		 1,
		 {0xb1}},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.why);
		std::string font = namedbdf(c.glyphs);
		if (!c.from.empty())
			font.replace(font.find(c.from), c.from.size(), c.to);
		writefile(dir() + "/order.bdf", font);
		Result r = runrawfont(dir(), {"-q", "-c", "cp437", "order.bdf"});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(codesof(r.out, c.glyph), c.at);
	}
}

// A PCF, as bdftopcf makes it from a BDF.
bool topcf(const std::string &bdf, const std::string &pcf, const std::vector<std::string> &options)
{
	std::vector<std::string> args = {"-c", "bdftopcf \"$@\"", "bdftopcf"};
	args.insert(args.end(), options.begin(), options.end());
	args.insert(args.end(), {"-o", pcf, bdf});
	return runprog("/bin/sh", dir(), args).status == 0;
}

uint32_t le32at(const std::string &d, size_t at)
{
	uint32_t v = 0;
	for (size_t k = 0; k < 4; k++)
		v |= static_cast<uint32_t>(static_cast<unsigned char>(d.at(at + k))) << (8 * k);
	return v;
}

constexpr uint32_t pcfglyphnames = 1u << 7;

// The PCF with its glyph-name table's entry first in its table of
// contents, or last and outside the count of tables, so that the font has
// none.
std::string namesfirst(std::string d, bool dropped)
{
	uint32_t count = le32at(d, 4);
	std::string names, rest;
	for (uint32_t t = 0; t < count; t++) {
		std::string entry = d.substr(8 + 16 * t, 16);
		(le32at(entry, 0) == pcfglyphnames ? names : rest) += entry;
	}
	EXPECT_EQ(names.size(), 16u);
	d.replace(8, 16 * count, dropped ? rest + names : names + rest);
	if (dropped)
		for (int k = 0; k < 4; k++)
			d[4 + static_cast<size_t>(k)] = static_cast<char>((count - 1) >> (8 * k));
	return d;
}

// The PCF with the size of its glyph-name table's strings one byte short,
// so that the last name runs past them.
std::string lastnamecut(std::string d)
{
	uint32_t count = le32at(d, 4);
	for (uint32_t t = 0; t < count; t++)
		if (le32at(d, 8 + 16 * t) == pcfglyphnames) {
			size_t at = le32at(d, 8 + 16 * t + 12);
			EXPECT_EQ(le32at(d, at) & 4u, 0u); // little-endian
			size_t sizeat = at + 8 + 4 * le32at(d, at + 4);
			uint32_t size = le32at(d, sizeat) - 1;
			for (int k = 0; k < 4; k++)
				d[sizeat + static_cast<size_t>(k)] = static_cast<char>(size >> (8 * k));
		}
	return d;
}

// A PCF holds the names of its glyphs in a table of its own, in the byte
// order its format gives, found wherever its table of contents lists it:
// the PCF's cells are the BDF's.
TEST(GlyphNames, PcfGlyphNameTable)
{
	bool have = runprog("/bin/sh", dir(), {"-c", "command -v bdftopcf"}).status == 0;
	if (!have && underci())
		FAIL() << "missing bdftopcf";
	if (!have)
		GTEST_SKIP() << "missing bdftopcf";
	// shade and SF100000 at controls, uni00E9 at one where the font has
	// an "é" of its own, which wins
	writefile(dir() + "/named.bdf",
		  namedbdf({{"shade", 1}, {"uni00E9", 2}, {"SF100000", 0x1b}, {"A", 'A'}, {"eacute", 0xe9}}));
	Result bdf = runrawfont(dir(), {"-q", "-c", "cp437", "named.bdf"});
	ASSERT_EQ(bdf.status, 0) << bdf.err;
	EXPECT_EQ(codesof(bdf.out, 0), std::vector<int>{0xb1});
	EXPECT_EQ(codesof(bdf.out, 2), std::vector<int>{0xc4});
	EXPECT_EQ(codesof(bdf.out, 3), std::vector<int>{'A'});
	EXPECT_EQ(codesof(bdf.out, 4), std::vector<int>{0x82}); // cp437's "é"
	EXPECT_EQ(codesof(bdf.out, 1), std::vector<int>{});

	ASSERT_TRUE(topcf("named.bdf", "msb.pcf", {"-M"}));
	ASSERT_TRUE(topcf("named.bdf", "lsb.pcf", {"-L"}));
	std::string msb = readfile(dir() + "/msb.pcf");
	ASSERT_EQ(msb.compare(0, 4, "\1fcp"), 0);
	writefile(dir() + "/first.pcf", namesfirst(msb, false));
	writefile(dir() + "/none.pcf", namesfirst(msb, true));
	for (const char *f : {"msb.pcf", "lsb.pcf", "first.pcf"}) {
		Result r = runrawfont(dir(), {"-q", "-c", "cp437", f});
		ASSERT_EQ(r.status, 0) << f << "\n" << r.err;
		EXPECT_EQ(r.out, bdf.out) << f;
	}
	// A name that runs past the table's strings is none.
	writefile(dir() + "/lastcut.bdf", namedbdf({{"A", 'A'}, {"SF100000", 0x1b}, {"shade", 1}}));
	ASSERT_TRUE(topcf("lastcut.bdf", "lastcut.pcf", {"-L"}));
	writefile(dir() + "/lastcut.pcf", lastnamecut(readfile(dir() + "/lastcut.pcf")));
	Result cut = runrawfont(dir(), {"-q", "-c", "cp437", "lastcut.pcf"});
	ASSERT_EQ(cut.status, 0) << cut.err;
	EXPECT_EQ(codesof(cut.out, 0), std::vector<int>{'A'});
	EXPECT_EQ(codesof(cut.out, 1), std::vector<int>{0xc4});
	EXPECT_EQ(codesof(cut.out, 2), std::vector<int>{});
	// Without the table the glyphs at controls stand for nothing.
	Result none = runrawfont(dir(), {"-q", "-c", "cp437", "none.pcf"});
	ASSERT_EQ(none.status, 0) << none.err;
	EXPECT_EQ(codesof(none.out, 0), std::vector<int>{});
	EXPECT_EQ(codesof(none.out, 2), std::vector<int>{});
	EXPECT_EQ(codesof(none.out, 3), std::vector<int>{'A'});
}

} // namespace
