// The request checked before any step of the run uses it: a count of
// glyphs past a code page's 256 codes refused before the size fit reads
// the page (under every kind of page, every font file and every kind of
// font), and a cell too tall refused before a fallback is drawn at its
// size.
#include <gtest/gtest.h>

#include "named.h"

namespace {

TEST(Request, CountPastThePageBesideEveryPageFileAndFont)
{
	const std::string mapfile = SOURCE_DIR "/maps/c64-petscii.txt";
	// An outline face (whose size is fitted to the cell), a console font,
	// an X11 font, a .hex and a text drawing; -c font is the only page
	// of more than 256 codes.
	const std::vector<std::string> fonts = {"f.ttf", "p1t", "f.bdf", "f.hex", "sample.txt"};
	const std::vector<std::vector<std::string>> pages = {{"-c", "ascii"}, {"-c", "cp437"},  {"-c", "C64-PETSCII"},
							     {"-c", mapfile}, {"-c", "koi8-r"}, {}};
	const std::vector<std::vector<std::string>> outputs = {{"-o", "n.psf"},
							       {"-o", "n.psfu"},
							       {"-o", "n.bdf"},
							       {"-o", "n.hex"},
							       {"-o", "n.psf.gz"},
							       {"--to", "psf1", "-o", "n"},
							       {"--to", "psf2", "-o", "n"},
							       {"-t"}};
	// Every page beside one font file, and every font file beside one page.
	std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> lines;
	for (const auto &page : pages)
		lines.emplace_back(page, outputs[0]);
	for (const auto &out : outputs)
		lines.emplace_back(pages[1], out);
	for (const std::string &font : fonts)
		for (const auto &[page, out] : lines) {
			// No -c: a font whose own page is the font's order (the
			// console font, the drawing) may have more.
			if (page.empty() && (font == "p1t" || font == "sample.txt"))
				continue;
			for (const char *n : {"257", "512"}) {
				std::vector<std::string> args = page;
				args.insert(args.end(), out.begin(), out.end());
				args.insert(args.end(), {"-n", n, font});
				Result r = rawfontfx(args);
				std::string cmd;
				for (const std::string &a : args)
					cmd += " " + a;
				SCOPED_TRACE("rawfont" + cmd);
				EXPECT_EQ(r.sig, 0);
				EXPECT_EQ(r.status, 2) << r.err;
				EXPECT_NE(r.err.find(std::string(": -n ") + n + ": a code page has 256 codes"),
					  std::string::npos)
					<< r.err;
			}
		}
}

// A PCF without the properties FONT_ASCENT and FONT_DESCENT, whose
// accelerator tables give an ascent and a descent of 32767: a cell of
// 65534 rows, refused before a fallback is drawn at that size (FreeType
// would not come back from drawing it), as it is without one.
TEST(Request, TallCellRefusedBeforeTheFallbackIsDrawn)
{
	const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
	NEED(dejavu);
	NEED(std::string("/usr/bin/bdftopcf"));
	const std::string dir = fxdir();
	writefile(dir + "/tall.bdf", "STARTFONT 2.1\nFONT -misc-tall-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
				     "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 4\n"
				     "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
				     "FONT_ASCENT 32767\nFONT_DESCENT 32767\nENDPROPERTIES\nCHARS 1\n"
				     "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 2 0 0\nBITMAP\nFF\n81\n"
				     "ENDCHAR\nENDFONT\n");
	ASSERT_EQ(runprog("/usr/bin/bdftopcf", dir, {"-o", "tall.pcf", "tall.bdf"}).status, 0);
	// bdftopcf keeps the two in the accelerator tables alone.
	ASSERT_EQ(readfile(dir + "/tall.pcf").find("FONT_ASCENT"), std::string::npos);
	for (const auto &more : std::vector<std::vector<std::string>>{{}, {"--fallback", dejavu}}) {
		std::vector<std::string> args = {"120", RAWFONT_BIN, "-c", "ascii", "-o", "t"};
		args.insert(args.end(), more.begin(), more.end());
		args.push_back("tall.pcf");
		SCOPED_TRACE(more.empty() ? "no fallback" : "a fallback");
		Result r = runprog("/usr/bin/timeout", dir, args); // a guard: the run ends at once
		EXPECT_EQ(r.status, 1) << r.err;
		EXPECT_NE(r.err.find("'tall.pcf': a cell of 65534 rows is taller than 64"), std::string::npos) << r.err;
	}
}

} // namespace
