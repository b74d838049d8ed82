// The writers on what a user's font and command line give them: the text
// drawing's comments and characters, source text's header, labels, row
// layout and columns.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "fixtures.h"

namespace {

std::string dir()
{
	static std::string d = [] {
		std::string t = maketempdir();
		writefile(t + "/p1", psf1(8, 256, false));
		return t;
	}();
	return d;
}

bool has(const std::string &s, const std::string &piece)
{
	return s.find(piece) != std::string::npos;
}

// The comment above each glyph gives its character, and the character
// itself where it is printable: not for the C1 controls 0x80-0x9f.
TEST(Drawing, CharacterComments)
{
	Result r = runrawfont(dir(), {"-q", "-t", "--from", "latin1", "-c", "latin1", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	for (const char *piece :
	     {"\n; U+0000\nglyph 00\n", "\n; U+001F\nglyph 1f\n", "\n; U+0020  \nglyph 20\n",
	      "\n; U+0041 A\nglyph 41\n", "\n; U+007F\nglyph 7f\n", "\n; U+0080\nglyph 80\n", "\n; U+009F\nglyph 9f\n",
	      "\n; U+00A0 \xc2\xa0\nglyph a0\n", "\n; U+00E9 \xc3\xa9\nglyph e9\n"})
		EXPECT_TRUE(has(r.out, piece)) << piece;
}

// Source text is ASCII whatever the font's name holds.
TEST(Source, HeaderIsAsciiForAnyName)
{
	const std::string name = "caf\xc3\xa9\x7f\x01.psf";
	writefile(dir() + "/" + name, psf1(8, 256, false));
	for (const char *dialect : {"ca65", "gas", "c"}) {
		SCOPED_TRACE(dialect);
		Result r = runrawfont(dir(), {"-q", "-c", "font", "-a", dialect, name});
		ASSERT_EQ(r.status, 0) << r.err;
		for (char ch : r.out)
			ASSERT_TRUE(ch == '\n' || ch == '\t' || (ch >= 0x20 && ch < 0x7f)) << static_cast<int>(ch);
		EXPECT_TRUE(has(r.out, "font 'caf  ")) << r.out.substr(0, 200);
	}
}

TEST(Source, Labels)
{
	struct {
		std::vector<std::string> args;
		const char *piece; // in standard output, or in standard error where refused
		bool ok;
	} cases[] = {
		{{"--label", "ZONE_9"}, "\nZONE_9:\n", true},
		{{"--label", "az_AZ_09"}, "\naz_AZ_09:\n", true},
		{{"--label", "7"}, "--label takes an identifier", false},
		{{"--label", "9lives"}, "--label takes an identifier", false},
		{{"--label", "_7"}, "\n_7:\n", true},
	};
	for (const auto &c : cases) {
		std::vector<std::string> args = {"-q", "-c", "font", "-a", "gas"};
		args.insert(args.end(), c.args.begin(), c.args.end());
		args.push_back("p1");
		SCOPED_TRACE(c.args.back());
		Result r = runrawfont(dir(), args);
		EXPECT_EQ(r.status, c.ok ? 0 : 2) << r.err;
		EXPECT_TRUE(has(c.ok ? r.out : r.err, c.piece)) << r.out.substr(0, 300) << r.err;
	}
	// The default label is made from the file's name, its letters and
	// digits kept.
	writefile(dir() + "/Zap-fuzz09.psf", psf1(8, 256, false));
	Result r = runrawfont(dir(), {"-q", "-c", "font", "-a", "gas", "Zap-fuzz09.psf"});
	EXPECT_TRUE(has(r.out, "\nfont_Zap_fuzz09:\n")) << r.out.substr(0, 300);
}

// A range that does not start at 0 counts its own glyphs.
TEST(Source, RangeCounts)
{
	Result r = runrawfont(dir(), {"-q", "-c", "font", "-a", "c", "--range", "65-126", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_TRUE(has(r.out, ", 62 glyphs (codes 0x41 to 0x7e) of 8 bytes,")) << r.out.substr(0, 300);
	EXPECT_TRUE(has(r.out, "_COUNT 62\n"));
	EXPECT_TRUE(has(r.out, "_GLYPHS FONT_P1_COUNT /* its earlier name */\n")); // what earlier files included
	EXPECT_TRUE(has(r.out, "font_p1[62][8] = {\n"));
}

// Row by row: each row of every glyph, each line's comment closed, each
// C row a braced list.
TEST(Source, ScanrowsLines)
{
	Result r = runrawfont(dir(), {"-q", "-c", "font", "-a", "c", "--scanrows", "--range", "65-66", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	auto picture = [](unsigned b) {
		std::string s;
		for (int x = 7; x >= 0; x--)
			s += b >> x & 1 ? '#' : '.';
		return s;
	};
	auto hex = [](unsigned b) {
		char buf[8];
		snprintf(buf, sizeof buf, "0x%02x", b);
		return std::string(buf);
	};
	std::string c = "const unsigned char font_p1[8][2] = {\n", gas;
	for (int y = 0; y < 8; y++) {
		c += "\t{ /* row " + std::to_string(y) + " */\n";
		for (int g : {0x41, 0x42})
			c += "\t\t" + hex(rowof(g, y)) + ", /* " + picture(rowof(g, y)) + " 0x" +
			     hex(static_cast<unsigned>(g)).substr(2) + " */\n";
		c += "\t},\n";
	}
	c += "};\n";
	EXPECT_TRUE(has(r.out, c)) << r.out;

	r = runrawfont(dir(), {"-q", "-c", "font", "-a", "gas", "--scanrows", "--range", "65-66", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	for (int y = 0; y < 8; y++) {
		gas += "/* row " + std::to_string(y) + " */\n";
		for (int g : {0x41, 0x42}) {
			std::string bits = picture(rowof(g, y));
			for (char &ch : bits)
				ch = ch == '#' ? '1' : '0';
			gas += "\t.byte 0b" + bits + " /* " + picture(rowof(g, y)) + " " +
			       hex(static_cast<unsigned>(g)) + " */\n";
		}
	}
	EXPECT_TRUE(has(r.out, gas)) << r.out;
}

// Columns of a font 1 pixel wide: one column byte a band.
TEST(Source, ColumnsOfANarrowFont)
{
	writefile(dir() + "/w1.psf", psf2(1, 8, false));
	Result r = runrawfont(dir(), {"-q", "-c", "font", "-a", "ca65", "--columns", "w1.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_TRUE(has(r.out, " of 1 bytes, 8-row bands of column bytes")) << r.out.substr(0, 300);
	EXPECT_TRUE(has(r.out, "\n; 0x00\n\t.byte %") && has(r.out, "\n; 0x01\n")) << r.out.substr(0, 300);
	size_t lines = 0;
	for (size_t at = 0; (at = r.out.find("\t.byte ", at)) != std::string::npos; at++)
		lines++;
	EXPECT_EQ(lines, 256u);
}

} // namespace

// The text drawing of a PSF2 font: each glyph's character in UTF-8, and
// only the pixels of the font's width.
namespace {

// c as UTF-8, written out from the encoding's table.
std::string utf8(uint32_t c)
{
	std::string s;
	auto put = [&s](uint32_t b) { s += static_cast<char>(b); };
	if (c < 0x80)
		put(c);
	else if (c < 0x800)
		put(0xc0 + c / 64), put(0x80 + c % 64);
	else if (c < 0x10000)
		put(0xe0 + c / 4096), put(0x80 + c / 64 % 64), put(0x80 + c % 64);
	else
		put(0xf0 + c / 262144), put(0x80 + c / 4096 % 64), put(0x80 + c / 64 % 64), put(0x80 + c % 64);
	return s;
}

// A PSF2 of 256 glyphs 6 pixels wide and 1 row high, every row byte 0xff
// (the two bits past the width set too), glyph g listing chars[g] or
// nothing.
std::string psf2six(const std::vector<uint32_t> &chars)
{
	std::string s = "\x72\xb5\x4a\x86";
	for (unsigned v : {0u, 32u, 1u, 256u, 1u, 1u, 6u})
		for (int k = 0; k < 4; k++)
			s += static_cast<char>(v >> (8 * k) & 0xff);
	s += std::string(256, '\xff');
	for (size_t g = 0; g < 256; g++) {
		if (g < chars.size())
			s += utf8(chars[g]);
		s += '\xff';
	}
	return s;
}

// A proportional BDF's AVERAGE_WIDTH is ten times the mean of its glyphs'
// DWIDTHs, each glyph counted once a character (under cp437, whose codes
// are not their characters).
TEST(Bdf, AverageWidthOfAProportionalFont)
{
	std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
	NEED(sans);
	std::string d = maketempdir();
	Result r = runrawfont(d, {"-q", "-c", "cp437", "--proportional", "--to", "bdf", "-o", "-", sans});
	ASSERT_EQ(r.status, 0) << r.err;
	long total = 0, count = 0, average = -1;
	for (size_t at = 0; (at = r.out.find('\n', at)) != std::string::npos; at++) {
		if (r.out.compare(at + 1, 7, "DWIDTH ") == 0)
			total += std::stol(r.out.substr(at + 8)), count++;
		if (r.out.compare(at + 1, 14, "AVERAGE_WIDTH ") == 0)
			average = std::stol(r.out.substr(at + 15));
	}
	ASSERT_GT(count, 100);
	EXPECT_EQ(average, 10 * total / count);
}

} // namespace

// The text drawing names each glyph's character in UTF-8; the rows keep
// only the pixels of the font's width.
TEST(Drawing, Psf2CharactersAndTheFontsWidthOnly)
{
	std::string dir = maketempdir();
	std::vector<uint32_t> chars = {0x41, 0x7ff, 0x800, 0x20ac, 0xffff, 0x10000, 0x1f600, 0x10ffff};
	writefile(dir + "/six.psf", psf2six(chars));
	Result raw = runrawfont(dir, {"-q", "-c", "font", "six.psf"});
	ASSERT_EQ(raw.status, 0) << raw.err;
	EXPECT_EQ(raw.out, std::string(256, '\xfc'));
	// so in every row of a raw font's glyph
	writefile(dir + "/six.raw", std::string(256 * 3, '\xff'));
	raw = runrawfont(dir, {"-q", "-h", "3", "-w", "6", "six.raw"});
	ASSERT_EQ(raw.status, 0) << raw.err;
	EXPECT_EQ(raw.out, std::string(256 * 3, '\xfc'));
	// and of one 7 wide, in a cell of 16
	raw = runrawfont(dir, {"-q", "-h", "3", "-w", "7", "--cell-width", "16", "six.raw"});
	ASSERT_EQ(raw.status, 0) << raw.err;
	std::string rows;
	for (int k = 0; k < 256 * 3; k++)
		rows += std::string("\xfe\0", 2);
	EXPECT_EQ(raw.out, rows);
	Result t = runrawfont(dir, {"-q", "-t", "-c", "font", "six.psf"});
	ASSERT_EQ(t.status, 0) << t.err;
	for (uint32_t c : chars) {
		char cp[16];
		snprintf(cp, sizeof cp, "; U+%04X ", c);
		SCOPED_TRACE(cp);
		EXPECT_NE(t.out.find(cp + utf8(c) + "\n"), std::string::npos);
	}
	// (in the font's own order, rows as wide as the font: back to the same file)
	EXPECT_NE(t.out.find("\nwidth 6\n"), std::string::npos) << t.out.substr(0, 300);
	EXPECT_NE(t.out.find("; U+0800 \xe0\xa0\x80\nglyph 02\n######\n"), std::string::npos) << t.out.substr(0, 300);
	EXPECT_NE(t.out.find("; U+10000 \xf0\x90\x80\x80\n"), std::string::npos);
	EXPECT_NE(t.out.find("; U+1F600 \xf0\x9f\x98\x80\n"), std::string::npos);
}
