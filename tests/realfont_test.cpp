// rawfont on real fonts from Debian's packages.  Where a font is missing
// the test is skipped, but under CI=true (where .ci/run installs them) it
// fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "fixtures.h"

namespace {

const std::string console = "/usr/share/consolefonts/", misc = "/usr/share/fonts/X11/misc/";

std::string tmp() { static std::string d = maketempdir(); return d; }

// The rows of a glyph as a picture, for messages that can be read.
std::string picture(const std::string &rows)
{
	std::string s;
	for (char c : rows) {
		for (int x = 7; x >= 0; x--)
			s += c >> x & 1 ? '#' : '.';
		s += '\n';
	}
	return s;
}

int setpixels(const std::string &rows)
{
	int n = 0;
	for (char c : rows)
		n += __builtin_popcount(static_cast<unsigned char>(c));
	return n;
}

TEST(RealFonts, ConsoleFontByCodeAndByPosition)
{
	std::string f = console + "Lat15-Fixed16.psf.gz";
	NEED(f);
	Result bycode = runrawfont(tmp(), {"-q", "-c", "latin1", f});
	Result bypos = runrawfont(tmp(), {"-q", "-c", "font", f});
	ASSERT_EQ(bycode.status, 0) << bycode.err;
	ASSERT_EQ(bycode.out.size(), 256u * 16);
	// "A" is at 0x41 both ways; "é" at 0xe9 only by code.
	EXPECT_EQ(cell(bycode.out, 0x41, 16), cell(bypos.out, 0x41, 16));
	EXPECT_GT(setpixels(cell(bycode.out, 0x41, 16)), 10) << picture(cell(bycode.out, 0x41, 16));
	EXPECT_NE(cell(bycode.out, 0xe9, 16), cell(bypos.out, 0xe9, 16));
	// "é" is "e" with an accent on top: the lower rows are those of "e".
	EXPECT_EQ(cell(bycode.out, 0xe9, 16).substr(6), cell(bycode.out, 'e', 16).substr(6))
		<< picture(cell(bycode.out, 0xe9, 16));
}

TEST(RealFonts, ConsoleFontWiderThan8IsRefused)
{
	std::string f = console + "Lat15-Terminus32x16.psf.gz";
	NEED(f);
	Result r = runrawfont(tmp(), {f});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("the font is 16 pixels wide"), std::string::npos) << r.err;
	EXPECT_EQ(r.out, "");
}

TEST(RealFonts, X11Fixed8x13HeightAndBaseline)
{
	std::string f = misc + "8x13.pcf.gz";
	NEED(f);
	Result r = runrawfont(tmp(), {f});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("PCF font 'Fixed Regular', cell 8x13"), std::string::npos) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 13);
	// Ascent 11: "x" sits on row 10, "g" and "p" go below it.
	std::string x = cell(r.out, 'x', 13), g = cell(r.out, 'g', 13);
	EXPECT_NE(x[10], 0) << picture(x);
	EXPECT_EQ(x[11] | x[12], 0) << picture(x);
	EXPECT_NE(g[11] | g[12], 0) << picture(g);
}

TEST(RealFonts, UnifontHexAndPcfAgree)
{
	std::string hex = "/usr/share/unifont/unifont.hex", pcf = misc + "unifont.pcf.gz";
	NEED(hex);
	NEED(pcf);
	Result h = runrawfont(tmp(), {"-q", "-n", "128", hex});
	Result p = runrawfont(tmp(), {"-q", "-n", "128", "--crop", pcf});
	ASSERT_EQ(h.status, 0) << h.err;
	ASSERT_EQ(p.status, 0) << p.err;
	EXPECT_EQ(h.out.substr(0x20 * 16, 95 * 16), p.out.substr(0x20 * 16, 95 * 16));
	EXPECT_GT(setpixels(cell(h.out, 'A', 16)), 10);
}

TEST(RealFonts, TerminusTrueTypeStrike)
{
	std::string f = "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf";
	NEED(f);
	Result r = runrawfont(tmp(), {"-s", "16", f});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("cell 8x16, code page latin1"), std::string::npos) << r.err;
	EXPECT_EQ(r.err.find("did not fit"), std::string::npos) << r.err;
	// The strike is the console Terminus drawn again: its "A" is the PSF's.
	std::string psf = console + "Lat15-Terminus16.psf.gz";
	NEED(psf);
	Result c = runrawfont(tmp(), {"-q", "-c", "latin1", psf});
	for (int ch : {0x41, 0x67, 0x30, 0xe9})
		EXPECT_EQ(cell(r.out, ch, 16), cell(c.out, ch, 16)) << ch << "\n" << picture(cell(r.out, ch, 16));

	// Without -s: the largest strike that fits 8x16, which is 16.
	Result fit = runrawfont(tmp(), {f});
	ASSERT_EQ(fit.status, 0) << fit.err;
	EXPECT_EQ(fit.out, r.out);
	EXPECT_NE(fit.err.find("at 16 pixels (at 18 pixels the face is 9 wide)\n"), std::string::npos) << fit.err;
	EXPECT_EQ(runrawfont(tmp(), {"-c", "font", "-s", "16", f}).status, 1);
}

// Outlines at -s N stand in the face's line box, widened so that no
// printable glyph is cut; without -s the largest size that fits the cell
// is taken, and the report says what stopped the next size up.
TEST(RealFonts, OutlinesInTheLineBoxAndTheFit)
{
	std::string f = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
	NEED(f);
	struct { std::vector<std::string> args; std::string cell, fit; int rows; } cases[] = {
		{{"-s", "12"}, "cell 7x15, code page ascii\n", "", 15},
		{{"-s", "10"}, "cell 6x13, code page ascii\n", "", 13},
		{{"--cell-height", "16"}, "cell 7x16, code page ascii\n", "at 12 pixels (at 13 pixels 'R' does not fit the cell)\n", 16},
		{{}, "cell 7x16, code page ascii\n", "at 12 pixels (at 13 pixels 'R' does not fit the cell)\n", 16},
		{{"--cell-height", "8"}, "cell 4x8, code page ascii\n", "at 6 pixels (at 7 pixels '_' does not fit the cell)\n", 8},
	};
	for (auto &c : cases) {
		std::vector<std::string> args = c.args;
		for (const char *a : {"-c", "ascii", "-n", "128"})
			args.push_back(a);
		args.push_back(f);
		SCOPED_TRACE(args[0]);
		Result r = runrawfont(tmp(), args);
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find(c.cell), std::string::npos) << r.err;
		EXPECT_NE(r.err.find(c.fit), std::string::npos) << r.err;
		EXPECT_EQ(r.err.find("did not fit"), std::string::npos) << r.err;
		ASSERT_EQ(r.out.size(), 128u * static_cast<size_t>(c.rows));
		for (int ch = 0x21; ch < 0x7f; ch++) // every printable glyph has ink
			EXPECT_GT(setpixels(cell(r.out, ch, c.rows)), 0) << ch << "\n" << picture(cell(r.out, ch, c.rows));
	}
	// "g" and "_" keep the rows below the baseline that "x" leaves clear.
	Result r = runrawfont(tmp(), {"-q", "-c", "ascii", "-s", "12", f});
	std::string x = cell(r.out, 'x', 15), g = cell(r.out, 'g', 15), u = cell(r.out, '_', 15);
	int base = 14;
	while (base > 0 && !x[static_cast<size_t>(base)])
		base--;
	EXPECT_LT(base, 14) << picture(x);
	EXPECT_NE(g.substr(static_cast<size_t>(base) + 1), std::string(static_cast<size_t>(14 - base), '\0')) << picture(g);
	EXPECT_GT(setpixels(u), 3) << picture(u);
}

// A strike that the font lacks: its outlines are drawn, and the report
// says so.
TEST(RealFonts, TerminusWithoutTheStrikeAsked)
{
	std::string f = "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf";
	NEED(f);
	Result r = runrawfont(tmp(), {"-s", "13", "-o", "/dev/null", f});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("no bitmap strike of 13 pixels (it has: 12, 14, 16, 18, 20, 22, 24, 28, 32): its outlines are drawn\n"),
		  std::string::npos) << r.err;
	r = runrawfont(tmp(), {"-s", "14", "-o", "/dev/null", f});
	EXPECT_EQ(r.err.find("outlines"), std::string::npos) << r.err;
}

} // namespace
