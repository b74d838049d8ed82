// rawfont on real fonts from Debian's packages.  Where a font is missing
// the test is skipped, but under CI=true (where .ci/run installs them) it
// fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "fixtures.h"

namespace {

const std::string console = "/usr/share/consolefonts/", misc = "/usr/share/fonts/X11/misc/";

std::string tmp()
{
	static std::string d = maketempdir();
	return d;
}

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

TEST(RealFonts, ConsoleFontWiderThanTheCellIsRefused)
{
	std::string f = console + "Lat15-Terminus32x16.psf.gz";
	NEED(f);
	Result r = runrawfont(tmp(), {"--cell-width", "8", f});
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
	// (the strike of 18 advances 10, where FreeType's estimate says 9)
	EXPECT_NE(fit.err.find("at 16 pixels (at 18 pixels the face is 10 wide)\n"), std::string::npos) << fit.err;
	EXPECT_EQ(runrawfont(tmp(), {"-c", "font", "-s", "16", f}).status, 1);
}

// A strike is as wide as its glyphs advance, not as FreeType guesses from
// the face; the glyphs it lacks are missing, not drawn from the outlines,
// and the report says how many it holds.
TEST(RealFonts, StrikesByTheirOwnGlyphs)
{
	const std::string wine = "/usr/share/wine/fonts/";
	struct {
		std::vector<std::string> args;
		const char *says, *nor;
	} cases[] = {
		// every glyph advances 8 (FreeType: 9): 8x16 fits, at 15 pixels
		{{wine + "fixedsys.ttf"}, "cell 8x16, code page latin1\nrawfont: at 15 pixels\n", "strike"},
		// advances of 8 (FreeType: 5)
		{{"-s", "13", wine + "courier.ttf"}, "'Courier Medium', cell 8x13,", "strike"},
		// 350 glyphs of 988 at 16, a space among them
		{{"-s", "16", wine + "tahoma.ttf"},
		 "its strike of 16 pixels holds 350 of its 988 glyphs: the others are missing, not drawn from its "
		 "outlines\nrawfont: no glyph (blank): 0x00-0x1f, 0x80-0x9f\n",
		 nullptr},
	};
	for (const auto &c : cases) {
		NEED(c.args.back());
		SCOPED_TRACE(c.args.back());
		Result r = runrawfont(tmp(), c.args);
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
		if (c.nor) {
			EXPECT_EQ(r.err.find(c.nor), std::string::npos) << r.err;
		}
	}
	// What the strike lacks is no glyph of a font file either: Tahoma's
	// strike has U+0416 but not U+0100.
	Result r = runrawfont(tmp(), {"-q", "-s", "16", "-c", "font", "-t", wine + "tahoma.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find("; U+0041 A\n"), std::string::npos);
	EXPECT_NE(r.out.find("; U+0416 "), std::string::npos);
	EXPECT_EQ(r.out.find("; U+0100 "), std::string::npos);
}

// Outlines at -s N stand in the face's line box, widened so that no
// printable glyph is cut; without -s the largest size that fits the cell
// is taken, and the report says what stopped the next size up.
TEST(RealFonts, OutlinesInTheLineBoxAndTheFit)
{
	std::string f = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
	NEED(f);
	struct {
		std::vector<std::string> args;
		std::string cell, fit;
		int rows;
	} cases[] = {
		{{"-s", "12"}, "cell 7x15, code page ascii\n", "", 15},
		{{"-s", "10"}, "cell 6x13, code page ascii\n", "", 13},
		{{"--cell-height", "16"},
		 "cell 7x16, code page ascii\n",
		 "at 12 pixels (at 13 pixels 'R' does not fit the cell)\n",
		 16},
		{{}, "cell 7x16, code page ascii\n", "at 12 pixels (at 13 pixels 'R' does not fit the cell)\n", 16},
		// the line box's blank top row goes first: 7 pixels fit 8 rows
		{{"--cell-height", "8"},
		 "cell 4x8, code page ascii\n",
		 "at 7 pixels (at 8 pixels '_' does not fit the cell)\n",
		 8},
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
			EXPECT_GT(setpixels(cell(r.out, ch, c.rows)), 0) << ch << "\n"
									 << picture(cell(r.out, ch, c.rows));
	}
	// "g" and "_" keep the rows below the baseline that "x" leaves clear.
	Result r = runrawfont(tmp(), {"-q", "-c", "ascii", "-s", "12", f});
	std::string x = cell(r.out, 'x', 15), g = cell(r.out, 'g', 15), u = cell(r.out, '_', 15);
	int base = 14;
	while (base > 0 && !x[static_cast<size_t>(base)])
		base--;
	EXPECT_LT(base, 14) << picture(x);
	EXPECT_NE(g.substr(static_cast<size_t>(base) + 1), std::string(static_cast<size_t>(14 - base), '\0'))
		<< picture(g);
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
	EXPECT_NE(
		r.err.find(
			"no bitmap strike of 13 pixels (it has: 12, 14, 16, 18, 20, 22, 24, 28, 32): its outlines are drawn\n"),
		std::string::npos)
		<< r.err;
	r = runrawfont(tmp(), {"-s", "14", "-o", "/dev/null", f});
	EXPECT_EQ(r.err.find("outlines"), std::string::npos) << r.err;
}

} // namespace

namespace {

// X11 fonts whose properties lack FONT_ASCENT and FONT_DESCENT, and whose
// PIXEL_SIZE or guessed width is wrong: the cell is the one their
// accelerators give, and their glyphs fit it.
TEST(RealFonts, PcfCellFromItsAccelerators)
{
	struct {
		const char *font, *cell;
		int height;
		int code;
		std::vector<unsigned char> rows; // the glyph at code, top row first
	} cases[] = {
		{"micro.pcf.gz", "cell 4x5,", 5, 'A', {0xe0, 0xa0, 0xe0, 0xa0, 0xa0}},
		{"8x16rk.pcf.gz", "cell 8x16,", 16, 'A', {}},
	};
	for (const auto &c : cases) {
		std::string f = misc + c.font;
		NEED(f);
		Result r = runrawfont(tmp(), {"-n", "128", f});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find(c.cell), std::string::npos) << r.err;
		EXPECT_EQ(r.err.find("did not fit"), std::string::npos) << r.err;
		ASSERT_EQ(r.out.size(), 128u * static_cast<size_t>(c.height));
		std::string glyph = cell(r.out, c.code, c.height);
		if (!c.rows.empty()) {
			EXPECT_EQ(glyph, std::string(c.rows.begin(), c.rows.end())) << picture(glyph);
		}
		EXPECT_GT(setpixels(glyph), 8) << picture(glyph);
	}
}

} // namespace

namespace {

// An ISO8859-1 X11 font keeps VT100 graphics at the control codes 1 to 31
// (a diamond at 1, a shade at 2, ...): under a code page they are not
// those controls' glyphs, while the font's own order keeps them.
TEST(RealFonts, ControlCodesOfX11FontsAreNoCharacters)
{
	std::string f = misc + "8x13-ISO8859-1.pcf.gz";
	NEED(f);
	Result bypage = runrawfont(tmp(), {"-c", "latin1", "-n", "128", f});
	ASSERT_EQ(bypage.status, 0) << bypage.err;
	EXPECT_NE(bypage.err.find("no glyph (blank): 0x00-0x1f, 0x7f\n"), std::string::npos) << bypage.err;
	Result own = runrawfont(tmp(), {"-q", "-c", "font", "-n", "128", f});
	ASSERT_EQ(own.status, 0) << own.err;
	for (int n : {1, 2, 0x1f}) {
		EXPECT_EQ(setpixels(cell(bypage.out, n, 13)), 0) << n;
		EXPECT_GT(setpixels(cell(own.out, n, 13)), 1) << n;
	}
	EXPECT_EQ(cell(bypage.out, 'A', 13), cell(own.out, 'A', 13));
	// Its own order is its default page, as for the other ISO 8859 parts.
	for (const char *part : {"8x13-ISO8859-1.pcf.gz", "8x13-ISO8859-2.pcf.gz"}) {
		NEED(misc + part);
		Result plain = runrawfont(tmp(), {"-n", "128", misc + part});
		ASSERT_EQ(plain.status, 0) << plain.err;
		EXPECT_NE(plain.err.find("code page font\n"), std::string::npos) << plain.err;
		EXPECT_EQ(plain.out, own.out) << part;
	}
	// Those glyphs are named (uni25C6, shade, SF050000, ...): a page that
	// has those characters finds them there.
	Result cp437 = runrawfont(tmp(), {"-q", "-c", "cp437", f});
	own = runrawfont(tmp(), {"-q", "-c", "font", f});
	ASSERT_EQ(cp437.status, 0) << cp437.err;
	for (auto [code, at] : {std::pair{0xb1, 2}, {0xc5, 15}, {0xc4, 18}, {0xda, 13}, {0xf3, 26}, {0xe3, 28}})
		EXPECT_EQ(cell(cp437.out, code, 13), cell(own.out, at, 13)) << code;
}

// A BDF names its glyphs in STARTCHAR: a name of the form uniXXXX or of
// Adobe's list stands for its character where its code is a control's.
TEST(Fonts, BdfGlyphNamesAtControlCodes)
{
	std::string bdf = "STARTFONT 2.1\nFONT x\nSIZE 2 75 75\nFONTBOUNDINGBOX 2 2 0 0\n"
			  "STARTPROPERTIES 4\nFONT_ASCENT 2\nFONT_DESCENT 0\nCHARSET_REGISTRY \"ISO8859\"\n"
			  "CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 4\n";
	struct {
		const char *name;
		int enc;
		const char *bits;
	} glyphs[] = {
		{"uni2592", 1, "80\n40\n"},
		{"SF100000", 2, "C0\n00\n"},
		{"uni00e9", 3, "40\n40\n"},
		{"A", 65, "C0\nC0\n"},
	};
	for (const auto &g : glyphs)
		bdf += std::string("STARTCHAR ") + g.name + "\nENCODING " + std::to_string(g.enc) +
		       "\nSWIDTH 500 0\nDWIDTH 2 0\nBBX 2 2 0 0\nBITMAP\n" + g.bits + "ENDCHAR\n";
	writefile(tmp() + "/named.bdf", bdf + "ENDFONT\n");
	Result r = runrawfont(tmp(), {"-q", "-c", "cp437", "named.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 0xb1, 2), std::string("\x80\x40"));    // U+2592
	EXPECT_EQ(cell(r.out, 0xc4, 2), std::string("\xc0\x00", 2)); // U+2500
	EXPECT_EQ(cell(r.out, 0x82, 2), std::string(2, '\0'));       // "uni00e9": lower case is no such name
	EXPECT_EQ(cell(r.out, 0x01, 2), std::string(2, '\0'));       // the control code itself: none
	EXPECT_EQ(cell(r.out, 'A', 2), std::string("\xc0\xc0"));
}

// A file's bytes, gunzipped.
std::string unpacked(const std::string &path)
{
	return runprog("/bin/sh", tmp(), {"-c", "zcat -f \"$0\"", path}).out;
}

// Cell n of a raw font of h rows of rb bytes.
std::string widecell(const std::string &raw, int n, int h, int rb)
{
	return raw.substr(static_cast<size_t>(n * h * rb), static_cast<size_t>(h * rb));
}

// The PSF2's glyphs, as its file holds them, are the cells of -c font at
// the font's own width: a row of 2 bytes for 16 pixels, as the file has.
TEST(RealFonts, WidePsfIsItsOwnBytes)
{
	for (const char *name :
	     {"Uni2-Terminus32x16.psf.gz", "Lat15-TerminusBold28x14.psf.gz", "Uni2-VGA32x16.psf.gz"}) {
		std::string f = console + name;
		NEED(f);
		SCOPED_TRACE(name);
		std::string d = unpacked(f);
		ASSERT_GE(d.size(), 32u);
		auto le32 = [&d](size_t i) {
			return static_cast<unsigned>(static_cast<unsigned char>(d[i])) |
			       static_cast<unsigned>(static_cast<unsigned char>(d[i + 1])) << 8 |
			       static_cast<unsigned>(static_cast<unsigned char>(d[i + 2])) << 16;
		};
		unsigned header = le32(8), bytes = le32(20), h = le32(24), w = le32(28);
		Result r = runrawfont(tmp(), {"-c", "font", f});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find(", cell " + std::to_string(w) + "x" + std::to_string(h) + ", code page font\n"),
			  std::string::npos)
			<< r.err;
		EXPECT_NE(r.err.find("onoff reads 8-pixel-wide fonts"), std::string::npos) << r.err;
		EXPECT_EQ(r.out, d.substr(header, 256u * bytes));
	}
}

// An X11 font's cells are the bitmaps that pcf2bdf prints, each placed by
// its BBX on the font's baseline, at the font's own width or the cell's.
TEST(RealFonts, WideX11FontsAreTheirBdfBitmaps)
{
	struct {
		const char *name;
		std::vector<std::string> args;
		int w;
	} cases[] = {
		{"10x20.pcf.gz", {}, 10},
		{"12x24.pcf.gz", {}, 12},
		{"unifont.pcf.gz", {"--cell-width", "16"}, 16},
		{"9x15.pcf.gz", {}, 9},
	};
	bool pcf2bdf = runprog("/bin/sh", tmp(), {"-c", "command -v pcf2bdf"}).status == 0;
	if (!pcf2bdf && underci())
		FAIL() << "missing pcf2bdf";
	if (!pcf2bdf)
		GTEST_SKIP() << "missing pcf2bdf";
	for (auto &c : cases) {
		std::string f = misc + c.name;
		NEED(f);
		SCOPED_TRACE(c.name);
		std::vector<std::string> args = c.args;
		for (const char *a : {"-q", "-c", "latin1"})
			args.push_back(a);
		args.push_back(f);
		Result r = runrawfont(tmp(), args);
		ASSERT_EQ(r.status, 0) << r.err;
		std::istringstream bdf(runprog("/bin/sh", tmp(), {"-c", "zcat \"$0\" | pcf2bdf", f}).out);
		int ascent = 0, descent = 0, code = -1, bw = 0, bh = 0, bx = 0, by = 0, rb = (c.w + 7) / 8, checked = 0,
		    inked = 0;
		std::vector<std::string> bitmap;
		bool inbitmap = false;
		for (std::string l; std::getline(bdf, l);) {
			std::istringstream words(l);
			std::string key;
			words >> key;
			if (key == "FONT_ASCENT")
				words >> ascent;
			else if (key == "FONT_DESCENT")
				words >> descent;
			else if (key == "ENCODING")
				words >> code;
			else if (key == "BBX")
				words >> bw >> bh >> bx >> by;
			else if (key == "BITMAP")
				inbitmap = true, bitmap.clear();
			else if (key == "ENDCHAR") {
				inbitmap = false;
				// Under a page, the glyph at a control code is none.
				if (code < 0x20 || (code >= 0x7f && code < 0xa0) || code > 255)
					continue;
				int h = ascent + descent;
				std::string want(static_cast<size_t>(h * rb), '\0');
				bool fits = true;
				for (int i = 0; i < bh; i++)
					for (int j = 0; j < bw; j++) {
						unsigned long bits =
							std::stoul(bitmap[static_cast<size_t>(i)], nullptr, 16);
						size_t digits = bitmap[static_cast<size_t>(i)].size();
						if (!(bits >> (4 * digits - 1 - static_cast<size_t>(j)) & 1))
							continue;
						int y = ascent - (by + bh) + i, x = bx + j;
						if (y < 0 || y >= h || x < 0 || x >= c.w) {
							fits = false;
							continue;
						}
						want[static_cast<size_t>(y * rb + x / 8)] |=
							static_cast<char>(0x80 >> (x % 8));
					}
				if (!fits)
					want.assign(want.size(), '\0');
				ASSERT_EQ(widecell(r.out, code, h, rb), want) << "code " << code;
				checked++;
				inked += want != std::string(want.size(), '\0');
			} else if (inbitmap)
				bitmap.push_back(key);
		}
		EXPECT_GT(checked, 90);
		EXPECT_GT(inked, 90);
	}
}

} // namespace
