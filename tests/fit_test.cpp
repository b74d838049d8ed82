// The cell's height: the rows cut, the glyphs raised; and the size fit of
// an outline face: the largest size at which the most of the page fits,
// and glyphs that an outline draws as nothing reported.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>

#include "fixtures.h"
#include "lib.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

// The size the fit chose, from the report.
int chosen(const std::string &err)
{
	size_t at = err.find("rawfont: at ");
	return at == std::string::npos ? 0 : atoi(err.c_str() + at + 12);
}

// A drawing of one glyph of `height` rows, ink from row `top` to row
// `bottom`, the column of each row its row number.
std::string drawn(int height, int top, int bottom)
{
	std::string s = "height " + std::to_string(height) + "\nglyphs 128\nglyph 41\n";
	for (int y = 0; y < height; y++)
		s += y >= top && y <= bottom ? std::string(static_cast<size_t>(y % 8), '.') + "#" +
						       std::string(static_cast<size_t>(7 - y % 8), '.') + "\n"
					     : "........\n";
	return s;
}

TEST(CellHeight, BlankRowsGoFirstAndRaiseMoves)
{
	struct {
		int height, top, bottom; // the font, and the ink of its glyph
		std::vector<std::string> options;
		int firstrow; // the written row of the font's row `top`; -1: unfit
		const char *says;
	} cases[] = {
		// 10 rows to 8, the two top rows blank: both cut there, none below
		{10, 2, 9, {"--cell-height", "8"}, 0, "cut to 8: 2 from the top, 0 from the bottom, all blank"},
		{10, 0, 7, {"--cell-height", "8"}, 0, "cut to 8: 0 from the top, 2 from the bottom, all blank"},
		// blank on both sides: evenly, the odd row from the bottom
		{10, 3, 6, {"--cell-height", "7"}, 2, "cut to 7: 1 from the top, 2 from the bottom, all blank"},
		{10, 1, 8, {"--cell-height", "8"}, 0, "cut to 8: 1 from the top, 1 from the bottom, all blank"},
		// one blank row for two to cut: the other cut evenly, and the glyph loses ink
		{10, 1, 9, {"--cell-height", "8"}, -1, "cut to 8: 1 from the top, 1 from the bottom\n"},
		{10, 0, 8, {"--cell-height", "8"}, -1, "cut to 8: 0 from the top, 2 from the bottom\n"},
		{10, 0, 8, {"--cell-height", "6"}, -1, "cut to 6: 1 from the top, 3 from the bottom\n"},
		// four blank rows each side, four to cut: two from each
		{12, 4, 7, {"--cell-height", "8"}, 2, "cut to 8: 2 from the top, 2 from the bottom, all blank"},
		// raised before the cut: the rows blank below it now go
		{10,
		 2,
		 9,
		 {"--cell-height", "8", "--raise", "2"},
		 0,
		 "cut to 8: 0 from the top, 2 from the bottom, all blank"},
		{10, 2, 9, {"--raise", "1"}, 1, nullptr},
		{10, 2, 9, {"--raise", "-1"}, -1, nullptr}, // pushed out of the bottom
		{10, 0, 7, {"--raise", "1"}, -1, nullptr},  // pushed out of the top
		{10, 2, 9, {"--cell-height", "12", "--raise", "-1"}, 4, nullptr},
	};
	std::string d = dir();
	for (const auto &c : cases) {
		writefile(d + "/cut.txt", drawn(c.height, c.top, c.bottom));
		std::vector<std::string> args = {"-n", "128"};
		args.insert(args.end(), c.options.begin(), c.options.end());
		args.push_back("cut.txt");
		Result r = runrawfont(d, args);
		std::string trace =
			c.options.back() + " " + std::to_string(c.top) + "-" + std::to_string(c.bottom) + "\n" + r.err;
		ASSERT_EQ(r.status, 0) << trace;
		int h = static_cast<int>(r.out.size() / 128);
		std::string g = cell(r.out, 0x41, h);
		if (c.firstrow < 0) {
			EXPECT_EQ(g, std::string(static_cast<size_t>(h), '\0')) << trace;
			EXPECT_NE(r.err.find("did not fit the cell (blank): 0x41"), std::string::npos) << trace;
		} else {
			for (int y = c.top; y <= c.bottom; y++)
				EXPECT_EQ(static_cast<unsigned char>(g.at(static_cast<size_t>(c.firstrow + y - c.top))),
					  0x80u >> (y % 8))
					<< trace;
			EXPECT_EQ(r.err.find("did not fit"), std::string::npos) << trace;
		}
		if (c.says) {
			EXPECT_NE(r.err.find(c.says), std::string::npos) << trace;
		}
	}
	for (const char *bad : {"33", "-33", "1x"})
		EXPECT_EQ(runrawfont(d, {"--raise", bad, "cut.txt"}).status, 2) << bad;
}

TEST(Fit, LargestSizeOfTheBestRank)
{
	struct {
		const char *name;
		std::vector<TtfGlyph> glyphs;
		int lo, hi; // the size chosen
	} cases[] = {
		// Every glyph fits up to 14 pixels, where 'A' (6/10 em) is 8 wide.
		{"allfit.ttf", {{'A', 100, 0, 500, 700, 600}, {0xc9, 100, 0, 500, 700, 600}}, 14, 14},
		// 'É' reaches 3 em to the left and fits no size: the largest
		// size at which printable ASCII fits, not the first few.
		{"never.ttf", {{'A', 100, 0, 500, 700, 600}, {0xc9, -3000, 0, 500, 700, 600}}, 14, 14},
		// 'É' is 1.4 em tall: it fits small sizes only, and these win,
		// as every glyph fits them.
		{"tall.ttf", {{'A', 100, 0, 500, 700, 600}, {0xc9, 100, 0, 500, 1400, 600}}, 5, 7},
		// 'A' is 1/8 em wide and 1/5 em tall: it fits every size the
		// fit tries, up to four times the cell's 16 rows.
		{"tiny.ttf", {{'A', 0, 0, 100, 200, 125}}, 64, 64},
	};
	for (const auto &c : cases) {
		writefile(dir() + "/" + c.name, ttf(1000, c.glyphs));
		Result r = runrawfont(dir(), {"-c", "latin1", "-o", "/dev/null", c.name});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_GE(chosen(r.err), c.lo) << c.name << "\n" << r.err;
		EXPECT_LE(chosen(r.err), c.hi) << c.name << "\n" << r.err;
	}
}

// The files of a folder that end in `ext`, sorted.
std::vector<std::string> filesof(const std::string &folder, const std::string &ext)
{
	std::vector<std::string> found;
	if (DIR *d = opendir(folder.c_str())) {
		while (dirent *e = readdir(d)) {
			std::string n = e->d_name;
			if (n.size() > ext.size() && n.compare(n.size() - ext.size(), ext.size(), ext) == 0)
				found.push_back(folder + "/" + n);
		}
		closedir(d);
	}
	std::sort(found.begin(), found.end());
	return found;
}

// What the fit of the face in `path` chooses (its size and what stopped
// the size above, or its refusal) on three pages and three cell heights,
// from the face's metrics and from every size from 1, which must agree.
void fitsagree(const std::string &path)
{
	rawfont::Face face;
	try {
		face = rawfont::loadfont(rawfont::readinput(path), path, 0, 0);
	} catch (const rawfont::Failure &) { // a font refused has no fit (marlett.ttf: no Unicode map)
		return;
	}
	if (face.sized())
		return;
	for (const char *pagename : {"ascii", "latin1", "cp437"})
		for (int height : {0, 8, 16}) {
			SCOPED_TRACE(path + " -c " + pagename + " --cell-height " + std::to_string(height));
			rawfont::Page page = rawfont::findpage(pagename);
			rawfont::Layout lay;
			lay.cellheight = height;
			std::string says[2];
			for (int fromone = 0; fromone < 2; fromone++) {
				try {
					rawfont::Fit fit = rawfont::fitsize(face.sizes, page, nullptr, lay, fromone);
					says[fromone] = std::to_string(fit.font.size) + " " + fit.why;
				} catch (const rawfont::Failure &e) {
					says[fromone] = e.msg;
				}
			}
			EXPECT_EQ(says[0], says[1]);
		}
}

// The fit from the face's metrics chooses what trying every size from 1
// chooses, and says the same of the size above, on Debian's outline
// fonts.
TEST(Fit, FromTheMetricsAsFromEverySize)
{
	std::vector<std::string> fonts;
	for (const auto &[folder, ext] :
	     std::vector<std::pair<std::string, std::string>>{{"/usr/share/fonts/truetype/dejavu", ".ttf"},
							      {"/usr/share/fonts/truetype/terminus", ".ttf"},
							      {"/usr/share/fonts/opentype/unifont", ".otf"},
							      {"/usr/share/wine/fonts", ".ttf"}}) {
		std::vector<std::string> some = filesof(folder, ext);
		if (some.empty())
			NEED(folder + "/*" + ext);
		fonts.insert(fonts.end(), some.begin(), some.end());
	}
	for (const std::string &path : fonts)
		fitsagree(path);
}

// The same on faces whose glyphs lie where the line box does not say:
// above the ascender or below the descender by little or much, taller
// than the box, wider than the cell, or so large that only the printable
// ASCII glyphs can fit.  (The ascender is 4/5 em, the descender 1/5; the
// box grows for a printable ASCII glyph, so the odd ones are Latin-1's
// 0xc9 and 0xe7, which cp437 holds too.)  Each proportional and
// monospaced.
TEST(Fit, FromTheMetricsAsFromEverySizeOnOddFaces)
{
	const TtfGlyph a{'A', 100, 0, 500, 700, 600};
	const std::vector<std::vector<TtfGlyph>> faces = {
		{a, {0xc9, 100, 850, 500, 950, 600}},   // a mark above the ascender
		{a, {0xc9, 100, 780, 500, 830, 600}},   // just over it
		{a, {0xe7, 100, -300, 500, -250, 600}}, // below the descender
		{a, {0xe7, 100, -230, 500, 400, 600}},  // just under it
		{a, {0xc9, 300, -200, 400, 800, 600}},  // the whole line box
		{a, {0xc9, 300, -260, 400, 860, 600}},  // a little more than the box
		{a, {0xc9, 300, -200, 400, 1300, 600}}, // far taller, above it
		{a, {0xc9, -200, 0, 1100, 700, 1300}},  // wider than the advance
		{a, {0xc9, 100, 0, 500, 2400, 600}},    // 2.4 em high
		{{'A', 0, 0, 100, 200, 125}},           // one small glyph
		// at 16 pixels, whose line is 17 rows, one glyph from the line's
		// top down, one from below its top to its bottom: each fits a
		// cell of 16 rows, both do not
		{{0xc9, 100, -180, 400, 810, 500}, {0xe7, 100, -230, 400, 740, 500}},
		// a small glyph in a line box far taller than the cell
		{{'A', 0, 0, 100, 200, 125}, {0xc9, 0, 0, 100, 200, 125}},
		{{0xc9, 100, 850, 500, 950, 600}},   // one glyph, above the ascender
		{{0xe7, 100, -300, 500, -250, 600}}, // one glyph, below the descender
	};
	for (size_t k = 0; k < faces.size(); k++)
		for (bool mono : {false, true}) {
			std::string path = dir() + "/odd" + std::to_string(k) + (mono ? "mono" : "") + ".ttf";
			writefile(path, ttf(1000, faces[k], 0, mono));
			fitsagree(path);
		}
}

TEST(Fit, AnOutlineDrawnAsNothingIsReported)
{
	// Terminus's hinter draws '-' as nothing at 15 pixels: reported (and
	// so, to the fit, a glyph that does not fit).
	std::string f = "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf";
	NEED(f);
	Result r = runrawfont(dir(), {"-c", "ascii", "-s", "15", "-o", "/dev/null", f});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("the glyph of 0x2d is blank: its outline draws no pixel at this size\n"),
		  std::string::npos)
		<< r.err;
	// A glyph with no outline, such as the space, is no such case.
	EXPECT_EQ(r.err.find("0x20 is blank"), std::string::npos) << r.err;
}

// An outline of no area (a contour drawn along a line) draws no pixel,
// as it should: it is not reported.
TEST(Fit, AnOutlineOfNoAreaIsNoFault)
{
	writefile(dir() + "/line.ttf",
		  ttf(1000,
		      {{'A', 100, 0, 500, 700, 600}, {'|', 300, 0, 300, 700, 600}, {'-', 100, 300, 500, 300, 600}}));
	Result r = runrawfont(dir(), {"-c", "ascii", "-s", "10", "-o", "/dev/null", "line.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err.find("is blank"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("cell 6x10"), std::string::npos) << r.err;
}

// A size given is the size drawn, however small; without one the fit
// chooses.
TEST(Fit, SizeGivenIsNotFitted)
{
	writefile(dir() + "/a.ttf", ttf(1000, {{'A', 100, 0, 500, 700, 600}}));
	for (int s : {1, 2, 10}) {
		Result r = runrawfont(dir(), {"-c", "ascii", "-s", std::to_string(s), "a.ttf"});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(chosen(r.err), 0) << r.err;
		EXPECT_NE(r.err.find(" rows read"), std::string::npos) << r.err;
		EXPECT_LE(r.out.size(), 256u * static_cast<size_t>(s + 1)) << s;
	}
	Result r = runrawfont(dir(), {"-c", "ascii", "-o", "/dev/null", "a.ttf"});
	EXPECT_GT(chosen(r.err), 10) << r.err;
}

// --fallback: the characters a font lacks come from the next font that
// has them, on the font's own baseline; the report counts them.
TEST(Fallback, LacksComeFromTheNextFont)
{
	std::string d = dir();
	writefile(d + "/f.hex", hexfont()); // A, B and é
	writefile(d + "/f.bdf", bdf());     // A, B, g and L
	writefile(d + "/g.bdf", bdf());
	// The .hex font's baseline is Unifont's, 2 rows above its cell's
	// bottom, where the descenders go.
	Result r = runrawfont(d, {"-c", "ascii", "-n", "128", "--fallback", "f.bdf", "--fallback", "g.bdf", "f.hex"});
	ASSERT_EQ(r.status, 0) << r.err;
	Result hex = runrawfont(d, {"-q", "-c", "ascii", "-n", "128", "f.hex"});
	EXPECT_EQ(cell(r.out, 'A', 16), cell(hex.out, 'A', 16)); // the font's own first
	EXPECT_EQ(cell(r.out, 'B', 16), cell(hex.out, 'B', 16));
	// "g" from the BDF, its descender 2 rows below the .hex font's baseline
	EXPECT_EQ(cell(r.out, 'g', 16), std::string(11, '\0') + "\x38\x48\x38\x08\x30");
	EXPECT_NE(r.err.find("rawfont: 2 glyphs from the BDF font 'f.bdf'\n"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("rawfont: 0 glyphs from the BDF font 'g.bdf'\n"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("did not fit the cell (blank): 0x4c\n"), std::string::npos) << r.err; // "L" pokes out
	// A .hex fallback reads its glyphs from its file's bytes as they are
	// asked for (which the sanitizer build watches).
	r = runrawfont(d, {"-c", "latin1", "--crop", "--fallback", "f.hex", "-o", "/dev/null", "f.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("rawfont: 1 glyph from the hex font 'f.hex'\n"), std::string::npos) << r.err;
	// U+0000 too is a character a fallback may give (glyph 255 of this
	// PSF's table)
	writefile(d + "/t.psf", psf1(8, 256, true));
	r = runrawfont(d, {"-q", "-c", "latin1", "--fallback", "t.psf", "f.hex"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(cell(r.out, 0, 16), std::string(16, '\0'));
	// A fallback is a font read: no output may replace it; one without
	// characters cannot stand in; a failure names it.
	std::vector<std::vector<std::string>> refused = {
		{"-o", "f.bdf", "--fallback", "f.bdf", "f.hex"},
		{"--fallback", "nosuch.bdf", "f.hex"},
		{"--fallback", "sample.txt", "f.hex"},
	};
	writefile(d + "/sample.txt", readfile(SOURCE_DIR "/examples/sample.txt"));
	const char *says[] = {"rawfont: 'f.bdf': the output of -o is a fallback font: write it",
			      "rawfont: 'nosuch.bdf': cannot open: No such file or directory",
			      "rawfont: 'sample.txt': a fallback font must say which characters its glyphs are"};
	for (size_t i = 0; i < refused.size(); i++) {
		std::vector<std::string> args = {"-o", "/dev/null"};
		args.insert(args.end(), refused[i].begin(), refused[i].end());
		r = runrawfont(d, args);
		EXPECT_EQ(r.status, 1) << says[i];
		EXPECT_NE(r.err.find(says[i]), std::string::npos) << r.err;
	}
	EXPECT_EQ(readfile(d + "/f.bdf"), bdf());
}

// A fallback changes only where the glyphs come from: a bitmap font's own
// box drawing glyph stays its own, not drawn.
TEST(Fallback, TheFontsOwnBoxGlyphsStay)
{
	std::string d = dir();
	writefile(d + "/f.bdf", bdf());
	writefile(d + "/box.hex", "2500:" + std::string(32, '8') + "\n"); // U+2500 as columns 0 and 4
	for (const std::vector<std::string> &more : {std::vector<std::string>{}, {"--fallback", "f.bdf"}}) {
		std::vector<std::string> args = {"-q", "-c", "cp437"};
		args.insert(args.end(), more.begin(), more.end());
		args.push_back("box.hex");
		Result r = runrawfont(d, args);
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(cell(r.out, 0xc4, 16), std::string(16, '\x88')) << more.size();
	}
	// --draw-boxes draws it
	Result r = runrawfont(d, {"-q", "-c", "cp437", "--draw-boxes", "box.hex"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(cell(r.out, 0xc4, 16), std::string(16, '\x88'));
}

// --raise up to half the tallest cell, either way: a glyph of a 64-row
// raw font moved by 32 rows lands whole.
TEST(CellHeight, RaisedUpToHalfTheTallestCellEitherWay)
{
	std::string dir = maketempdir();
	struct {
		const char *raise;
		int from, to; // the glyph's 8 rows of ink, before and after
	} cases[] = {{"32", 40, 8}, {"-32", 8, 40}, {"31", 40, 9}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.raise);
		std::string font(256 * 64, '\0'), want(256 * 64, '\0');
		for (int g = 0; g < 256; g++)
			for (int y = 0; y < 8; y++) {
				char b = static_cast<char>(rowof(g, y) | 1);
				font[static_cast<size_t>(g * 64 + c.from + y)] = b;
				want[static_cast<size_t>(g * 64 + c.to + y)] = b;
			}
		writefile(dir + "/f.bin", font);
		Result r = runrawfont(dir, {"-q", "-h", "64", "--raise", c.raise, "-o", "out.bin", "f.bin"});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(readfile(dir + "/out.bin"), want);
	}
}

} // namespace
