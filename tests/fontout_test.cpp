// Font files written: PSF with its Unicode table, BDF and .hex, chosen by
// the output's name or by --to; each read back to the same cells, and
// taken by the tools of its own world where they are installed.
#include <gtest/gtest.h>

#include <tuple>

#include "named.h"

namespace {

std::string at(const std::string &name)
{
	return fxdir() + "/" + name;
}

// A code point in four upper-case hexadecimal digits.
std::string hexcode4(int c)
{
	static const char digits[] = "0123456789ABCDEF";
	return {digits[c >> 12 & 15], digits[c >> 8 & 15], digits[c >> 4 & 15], digits[c & 15]};
}

// Writes FONT as OUT with the options, reads OUT back with the same
// options (but -h and -w, which read a raw input) and compares with the raw
// font that FONT gives.
void roundtrip(const std::string &font, const std::string &out, std::vector<std::string> opts)
{
	std::vector<std::string> raw = opts, file = opts, back = opts;
	for (const char *rawonly : {"-h", "-w"})
		if (back.size() >= 2 && back[0] == rawonly)
			back.erase(back.begin(), back.begin() + 2);
	raw.insert(raw.end(), {"-o", out + ".ref", font});
	file.insert(file.end(), {"-o", out, font});
	back.insert(back.end(), {"-o", out + ".back", out});
	Result r = rawfontfx(raw), w = rawfontfx(file);
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(w.status, 0) << w.err;
	Result b = rawfontfx(back);
	ASSERT_EQ(b.status, 0) << b.err;
	EXPECT_TRUE(readfile(at(out + ".back")) == readfile(at(out + ".ref"))) << font << " as " << out << "\n"
									       << w.err << b.err;
}

// A tool run in the fixtures' folder.
Result tool(const std::string &prog, const std::vector<std::string> &args, const std::string &input = "")
{
	return runprog(prog, fxdir(), args, input);
}

TEST(FontOut, Refusals)
{
	checkrows({
		{"--to with -t", {"--to", "psf", "-t", "p1t"}, 2, 0, "--to writes a font file: not with -t or --asm"},
		{"--to with --asm", {"--to", "bdf", "--asm", "c", "p1t"}, 2, 0, "--to writes a font file"},
		{"--to of no format",
		 {"--to", "pcf", "p1t"},
		 2,
		 0,
		 "--to takes raw, psf, psf1, psf2, bdf, hex, u8g2, u8x8, lvgl, lvgl-bin, not 'pcf'"},
		{"-n 300 for a raw font", {"-n", "300", "-o", "x.raw", "p1t"}, 2, 0, "-n takes 128 or 256, not '300'"},
		{"-n 0 for a font file",
		 {"-n", "0", "-o", "x.psf", "p1t"},
		 2,
		 0,
		 "-n takes a count of glyphs from 1, not '0'"},
		{"-n past a page",
		 {"-n", "257", "-c", "latin1", "-o", "x.psf", "p512"},
		 2,
		 0,
		 "-n 257: a code page has 256 codes"},
		{"-n of 256 under a page", {"-q", "-n", "256", "-c", "latin1", "-o", "x.psf", "p512"}, 0, 0, ""},
		{"-n of 512 past a font of 256", {"-q", "-n", "512", "-o", "x.psf", "p1t"}, 0, 0, ""},
		{"-n past the font", {"-n", "513", "-o", "x.psf", "p512"}, 2, 0, "-n 513: the font holds 512 glyphs"},
		{"PSF1 of 128 glyphs",
		 {"--to", "psf1", "-n", "128", "-o", "x.psf", "p1t"},
		 2,
		 0,
		 "a PSF1 font holds 256 or 512 glyphs 8 pixels wide; these are 128 glyphs 8 wide"},
		{"PSF1 of 6-wide glyphs", {"--to", "psf1", "-o", "x.psf", "p2w6"}, 2, 0, "these are 256 glyphs 6 wide"},
		{"hex of 8 rows",
		 {"-o", "x.hex", "p1t"},
		 2,
		 0,
		 "a .hex glyph is 16 rows high, these are 8 (--cell-height 16"},
		{"hex wider than 16",
		 {"--to", "hex", "-h", "16", "-w", "24", "-o", "x", "raw3"},
		 2,
		 0,
		 "a .hex glyph is 8 or 16 pixels wide, these are 24"},
		{"hex of 17",
		 {"--to", "hex", "-h", "16", "-w", "17", "-o", "x", "raw3"},
		 2,
		 0,
		 "a .hex glyph is 8 or 16 pixels wide, these are 17"},
	});
}

// The name's ending chooses, any case, also with .gz; every other name
// keeps the raw font, and --to wins over the name.
TEST(FontOut, ChosenByNameOrByTo)
{
	const struct {
		std::vector<std::string> args;
		std::string file, magic; // the output ("": standard output) and its first bytes
	} cases[] = {
		{{"-o", "n1.psf"}, "n1.psf", "\x36\x04"},
		{{"-o", "n2.PSFU"}, "n2.PSFU", "\x36\x04"},
		{{"-o", "n3.psf.gz"}, "n3.psf.gz", "\x1f\x8b"},
		{{"-o", "N10.PSF.GZ"}, "N10.PSF.GZ", "\x1f\x8b"},
		{{"-o", "N11.Bdf.Gz"}, "N11.Bdf.Gz", "\x1f\x8b"},
		{{"-o", "n4.bdf"}, "n4.bdf", "STARTFONT 2.1\n"},
		{{"-o", "n5.txt"}, "n5.txt", psfglyph(0, 8)},
		{{"-o", "n6.png"}, "n6.png", psfglyph(0, 8)},
		{{"-o", "n7.gz"}, "n7.gz", psfglyph(0, 8)},
		{{"-o", ".bdf"}, ".bdf", psfglyph(0, 8)}, // an ending alone is no name
		{{"--to", "raw", "-o", "n8.psf"}, "n8.psf", psfglyph(0, 8)},
		{{"--to", "psf2", "-o", "n9.bdf"}, "n9.bdf", "\x72\xb5\x4a\x86"},
		{{"--to", "psf"}, "", "\x36\x04"},
		{{}, "", psfglyph(0, 8)},
	};
	for (const auto &c : cases) {
		std::vector<std::string> args = c.args;
		args.push_back("p1t");
		Result r = rawfontfx(args);
		ASSERT_EQ(r.status, 0) << r.err;
		std::string out = c.file.empty() ? r.out : readfile(at(c.file));
		EXPECT_TRUE(out.substr(0, c.magic.size()) == c.magic) << c.file;
	}
	// each read back as the font it packs: a PSF, a BDF
	for (auto [packed, plain, kind] : {std::tuple{"n3.psf.gz", "p1t", "PSF1 font"},
					   {"N10.PSF.GZ", "p1t", "PSF1 font"},
					   {"N11.Bdf.Gz", "n4.bdf", "BDF font"}}) {
		Result b = rawfontfx({"-c", "latin1", packed});
		EXPECT_TRUE(b.out == rawfontfx({"-q", "-c", "latin1", plain}).out) << packed;
		EXPECT_NE(b.err.find(kind), std::string::npos) << b.err;
	}
}

// A PSF1 of 512 glyphs with its table and sequences, and the report.
TEST(FontOut, PsfKeepsEveryGlyphAndItsTable)
{
	Result r = rawfontfx({"-o", "all.psf", "p512"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string d = readfile(at("all.psf")), in = readfile(at("p512"));
	EXPECT_TRUE(d == in); // mode 3 (512 glyphs, a table), glyphs, and the table as it was
	EXPECT_NE(r.err.find("written as a PSF1 font of 512 glyphs, 8x8, with a Unicode table of 257 characters\n"),
		  std::string::npos)
		<< r.err;
	EXPECT_NE(r.err.find("load it with: setfont all.psf\n"), std::string::npos) << r.err;
	for (const char *page : {"latin1", "cp437", "font"}) {
		Result a = rawfontfx({"-q", "-c", page, "all.psf"}), b = rawfontfx({"-q", "-c", page, "p512"});
		EXPECT_TRUE(a.out == b.out) << page;
	}
	// -n cuts: a PSF2, as PSF1 holds no 300 glyphs.
	r = rawfontfx({"-n", "300", "-o", "cut.psf", "p512"});
	EXPECT_NE(r.err.find("PSF2 font of 300 glyphs, 8x8"), std::string::npos) << r.err;
}

// psfgettable lists exactly the characters the source's table gave, glyph
// by glyph; under a page, each code's character and the further ones.
TEST(FontOut, PsfTableAsKbdReadsIt)
{
	NEED(std::string("/usr/bin/psfgettable"));
	auto table = [](const std::string &file) {
		Result t = tool("/usr/bin/psfgettable", {file});
		EXPECT_EQ(t.status, 0) << t.err;
		EXPECT_EQ(t.err, "");
		std::string lines;
		for (size_t at = 0, nl; (nl = t.out.find('\n', at)) != std::string::npos; at = nl + 1)
			if (t.out[at] != '#' && nl > at)
				lines += t.out.substr(at, nl - at) + "\n";
		return lines;
	};
	for (const char *font : {"p1t", "p512", "p2w6"}) {
		ASSERT_EQ(rawfontfx({"-q", "-o", std::string(font) + ".same.psf", font}).status, 0);
		EXPECT_TRUE(table(std::string(font) + ".same.psf") == table(font)) << font;
	}
	// So through the text drawing, 512 glyphs among them: every character
	// of each glyph and its sequences, read back.
	for (const char *font : {"p1t", "p512", "p2w6"}) {
		std::string name = font;
		ASSERT_EQ(rawfontfx({"-q", "-t", "-o", name + ".txt", font}).status, 0);
		Result back = rawfontfx({"-q", "-o", name + ".drawn.psf", name + ".txt"});
		ASSERT_EQ(back.status, 0) << back.err;
		EXPECT_EQ(table(name + ".drawn.psf"), table(font)) << font;
		EXPECT_TRUE(readfile(at(name + ".drawn.psf")) == readfile(at(font))) << font;
	}
	// and Debian's console fonts: a character listed twice in one glyph
	// (U+0073 of Lat15's 's'), and a font of 512 glyphs.
	for (const char *font : {"Lat15-Fixed16", "Arabic-Fixed16"}) {
		std::string path = "/usr/share/consolefonts/" + std::string(font) + ".psf.gz", name = font;
		NEED(path);
		Result plain = tool("/bin/gzip", {"-dc", path});
		ASSERT_EQ(plain.status, 0);
		writefile(at(name + ".psf"), plain.out);
		ASSERT_EQ(rawfontfx({"-q", "-t", "-o", name + ".txt", name + ".psf"}).status, 0);
		ASSERT_EQ(rawfontfx({"-q", "-o", name + ".drawn.psf", name + ".txt"}).status, 0);
		EXPECT_EQ(table(name + ".drawn.psf"), table(name + ".psf")) << font;
	}
	EXPECT_NE(readfile(at("p1t.txt")).find("\n; U+00FC \xc3\xbc U+0065+U+0301 U+00E9+\nglyph 03\n"),
		  std::string::npos);
	// A blank glyph that shows a character is drawn, and so kept.
	writefile(at("blank.txt"), "height 2\nglyphs 3\n; U+0020 U+00A0\nglyph 00\n........\n........\n"
				   "; U+0041 A U+0391 \xce\x91 U+0410 \xd0\x90\nglyph 02\n.##.....\n#..#....\n");
	ASSERT_EQ(rawfontfx({"-q", "-o", "blank.psf", "blank.txt"}).status, 0);
	EXPECT_EQ(table("blank.psf"), "0x000\tU+0020 U+00a0\n0x001\t\n0x002\tU+0041 U+0391 U+0410\n");
	Result again = rawfontfx({"-q", "-t", "blank.psf"});
	EXPECT_NE(again.out.find(
			  "glyphs 3\n\n; U+0020   U+00A0 \xc2\xa0\nglyph 00\n........\n........\n\n; U+0041 A U+0391"),
		  std::string::npos)
		<< again.out;
	EXPECT_EQ(again.out.find("glyph 01"), std::string::npos); // blank, without a character
	// Under latin1 code n is glyph 255 - n, with its sequences.
	ASSERT_EQ(rawfontfx({"-q", "-c", "latin1", "-o", "l1.psf", "p1t"}).status, 0);
	std::string t = table("l1.psf");
	EXPECT_NE(t.find("0x041\tU+0041\n"), std::string::npos) << t;
	EXPECT_NE(t.find("0x0fc\tU+00fc U+0065, U+0301 U+00e9\n"), std::string::npos) << t;
	// A code in reverse video shows no character: under apple2, whose
	// inverse and flashing codes 0x00-0x7f come first, 'A' is the normal
	// glyph's at 0x81.
	ASSERT_EQ(rawfontfx({"-q", "-c", "apple2", "-o", "a2.psf", "p1t"}).status, 0);
	t = table("a2.psf");
	EXPECT_NE(t.find("0x081\tU+0041"), std::string::npos) << t;
	for (int n = 0; n < 0x80; n++) {
		char line[16];
		snprintf(line, sizeof line, "0x%03x\t\n", n);
		EXPECT_NE(t.find(line), std::string::npos) << line;
	}
}

TEST(FontOut, Psf2OfWideGlyphs)
{
	Result r = rawfontfx({"-o", "w.psf", "p2w16"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string d = readfile(at("w.psf"));
	ASSERT_GE(d.size(), 32u);
	// version 0, header 32, flag 1, 256 glyphs of 16 bytes, 8 rows, 16 wide
	EXPECT_EQ(d.substr(4, 28), std::string("\0\0\0\0\x20\0\0\0\1\0\0\0\0\1\0\0\x10\0\0\0\x08\0\0\0\x10\0\0\0", 28));
	EXPECT_TRUE(d == readfile(at("p2w16")));
	EXPECT_NE(r.err.find("PSF2 font of 256 glyphs, 16x8, with a Unicode table of 257 characters"),
		  std::string::npos)
		<< r.err;
	EXPECT_NE(rawfontfx({"-o", "w6.psf", "p2w6"}).err.find("PSF2 font of 256 glyphs, 6x5"), std::string::npos);
	// one pixel wide
	writefile(at("w1.bin"), std::string(256 * 8, '\x80'));
	EXPECT_NE(rawfontfx({"-h", "8", "-w", "1", "-o", "w1.psf", "w1.bin"}).err.find("PSF2 font of 256 glyphs, 1x8"),
		  std::string::npos);
}

// Ink that reaches past the widest advance widens the font written, so
// that no column of it is lost: 11 pixels of an 'A' whose advance is 6.
TEST(FontOut, InkPastTheAdvanceKeepsItsColumns)
{
	writefile(at("past.ttf"), ttf(1000, {{'A', 100, 0, 1100, 700, 600}}));
	std::vector<std::string> opts = {"-c", "ascii", "-s", "10", "--cell-width", "16"};
	for (const char *out : {"past.psf", "past.bdf"}) {
		std::vector<std::string> args = opts;
		args.insert(args.end(), {"-o", out, "past.ttf"});
		Result r = rawfontfx(args);
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find(" 11x10"), std::string::npos) << r.err;
		roundtrip("past.ttf", out, opts);
	}
	EXPECT_NE(rawfontfx({"--cell-width", "16", "-o", "again.bdf", "past.bdf"})
			  .err.find("a BDF font of 1 glyph, 11x10"),
		  std::string::npos);
}

// Every format of the fixtures back to the same raw font, under the page
// that both formats read by.
TEST(FontOut, RoundTrips)
{
	const struct {
		std::string font, out;
		std::vector<std::string> opts;
	} cases[] = {
		{"p1", "r1.psf", {}}, // no table: none written
		{"p1", "r4.bdf", {"-c", "font"}},
		{"p2w6", "r2.psf", {"-c", "latin1"}},
		{"f.bdf", "r5.bdf", {}},
		{"f.bdf", "r6.psf", {"-c", "latin1"}},
		{"f.bdf", "r7.bdf", {"--crop"}},
		{"f.hex", "r8.hex", {}},
		{"f.hex", "r9.hex", {"--cell-width", "16"}},
		{"f.hex", "r10.bdf", {"--cell-width", "16"}},
		{"f.ttf", "r11.bdf", {"-s", "10"}},
		{"f.ttf", "r12.psf", {"-s", "10"}},
		{"sample.txt", "r13.psf", {}},
		{"sample.txt", "r14.bdf", {}},
		{"sample.txt", "r15.hex", {"--cell-height", "16"}},
		{"raw3", "r16.psf", {"-h", "3"}},
		{"p512", "r17.psf.gz", {"-c", "koi8-r"}},
		{"raw3", "r18.psf", {"-h", "3", "-w", "9"}}, // rows of two bytes, 9 pixels
	};
	for (const auto &c : cases)
		roundtrip(c.font, c.out, c.opts);
	Result r = rawfontfx({"-o", "r1.psf", "p1"});
	EXPECT_NE(r.err.find("without a Unicode table"), std::string::npos) << r.err;
	EXPECT_EQ(readfile(at("r1.psf"))[2], '\0');
}

// The BDF file's header and a glyph, and what bdftopcf makes of it.
TEST(FontOut, BdfAsX11TakesIt)
{
	Result r = rawfontfx({"-o", "x.bdf", "f.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string d = readfile(at("x.bdf"));
	for (const char *want :
	     {"\nFONT -misc-", "-Medium-R-Normal--8-80-72-72-C-60-ISO10646-1\n", "\nSIZE 8 72 72\n",
	      "\nFONT_ASCENT 6\n", "\nFONT_DESCENT 2\n", "\nSPACING \"C\"\n", "\nPIXEL_SIZE 8\n",
	      "\nCHARSET_REGISTRY \"ISO10646\"\n", "\nDEFAULT_CHAR ",
	      // 'A': five columns from the left edge, six rows on the baseline
	      "STARTCHAR uni0041\nENCODING 65\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 5 6 0 0\nBITMAP\n20\n50\n88\nF8\n88\n88\nENDCHAR\n",
	      // 'g': one column in, two rows below the baseline
	      "ENCODING 103\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 4 5 1 -2\nBITMAP\n70\n90\n70\n10\n60\nENDCHAR\n"})
		EXPECT_NE(d.find(want), std::string::npos) << want << "\n" << d;
	EXPECT_NE(r.err.find("written as a BDF font of "), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("bdftopcf -o NAME.pcf x.bdf"), std::string::npos) << r.err;
	// Under a page that gives control characters those are left out.
	r = rawfontfx({"-c", "latin1", "-o", "c.bdf", "p1t"});
	EXPECT_NE(r.err.find("rawfont: 65 control characters left out of the BDF font"), std::string::npos) << r.err;
	EXPECT_NE(readfile(at("c.bdf")).find("\nDEFAULT_CHAR 63\n"), std::string::npos); // '?'
	d = readfile(at("x.bdf"));
	EXPECT_NE(d.find("\nDEFAULT_CHAR 65\n"), std::string::npos); // no '?': the first glyph, 'A'
	writefile(at("fffd.hex"), "003F:" + std::string(32, '1') + "\n0041:" + std::string(32, '2') +
					  "\nFFFD:" + std::string(32, '3') + "\n");
	ASSERT_EQ(rawfontfx({"-q", "-c", "font", "-o", "fffd.bdf", "fffd.hex"}).status, 0);
	EXPECT_NE(readfile(at("fffd.bdf")).find("\nDEFAULT_CHAR 65533\n"), std::string::npos); // U+FFFD before '?'
	// 'B' does not fit: blank, in no box; the font's box holds every glyph's
	EXPECT_NE(d.find("STARTCHAR uni0042\nENCODING 66\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n"),
		  std::string::npos);
	EXPECT_NE(d.find("\nFONTBOUNDINGBOX 5 8 0 -2\n"), std::string::npos) << d.substr(0, 300);
	EXPECT_EQ(readfile(at("c.bdf")).find("ENCODING 31\n"), std::string::npos);
	// A character that two glyphs show (p1t's 'A', at glyphs 190 and 250)
	// is one ENCODING, the first glyph's.
	r = rawfontfx({"-o", "twice.bdf", "p1t"});
	d = readfile(at("twice.bdf"));
	EXPECT_NE(d.find("\nENCODING 65\n"), std::string::npos);
	EXPECT_EQ(d.find("\nENCODING 65\n"), d.rfind("\nENCODING 65\n"));
	EXPECT_NE(r.err.find("rawfont: 1 character shown twice (by two glyphs, or listed twice) written once, at the "
			     "first glyph's encoding\n"),
		  std::string::npos)
		<< r.err;
	std::string a = rawfontfx({"-q", "-c", "ascii", "twice.bdf"}).out,
		    b = rawfontfx({"-q", "-c", "ascii", "p1t"}).out;
	ASSERT_EQ(a.size(), b.size());
	EXPECT_EQ(a.substr(0x41 * 8, 8), b.substr(0x41 * 8, 8));
	// A raw font: its codes, FontSpecific, named by the file.
	ASSERT_EQ(rawfontfx({"-q", "-h", "3", "-o", "raw.bdf", "raw3"}).status, 0);
	d = readfile(at("raw.bdf"));
	EXPECT_NE(d.find("FONT -misc-raw3-Medium-R-Normal--3-30-72-72-C-80-FontSpecific-0\n"), std::string::npos)
		<< d.substr(0, 200);
	EXPECT_NE(d.find("STARTCHAR char255\nENCODING 255\n"), std::string::npos);

	NEED(std::string("/usr/bin/bdftopcf"));
	for (const char *f : {"x.bdf", "raw.bdf", "c.bdf", "twice.bdf"}) {
		Result t = tool("/usr/bin/bdftopcf", {"-o", std::string(f) + ".pcf", f});
		EXPECT_EQ(t.status, 0) << f;
		EXPECT_EQ(t.err, "") << f;
		EXPECT_TRUE(rawfontfx({"-q", std::string(f) + ".pcf"}).out == rawfontfx({"-q", f}).out) << f;
	}
}

// An X11 font to BDF under -c font keeps every glyph at its own code, the
// control codes' and the default character's among them, and its
// DEFAULT_CHAR.
TEST(FontOut, BdfKeepsEveryGlyphOfAnX11Font)
{
	writefile(at("dflt.bdf"),
		  "STARTFONT 2.1\nFONT x\nSIZE 2 75 75\nFONTBOUNDINGBOX 2 2 0 0\nSTARTPROPERTIES 5\n"
		  "FONT_ASCENT 2\nFONT_DESCENT 0\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
		  "DEFAULT_CHAR 1\nENDPROPERTIES\nCHARS 3\n"
		  "STARTCHAR a\nENCODING 0\nDWIDTH 2 0\nBBX 2 2 0 0\nBITMAP\n80\n40\nENDCHAR\n"
		  "STARTCHAR b\nENCODING 1\nDWIDTH 2 0\nBBX 2 2 0 0\nBITMAP\nC0\n40\nENDCHAR\n"
		  "STARTCHAR c\nENCODING 65\nDWIDTH 2 0\nBBX 2 2 0 0\nBITMAP\nC0\nC0\nENDCHAR\nENDFONT\n");
	Result r = rawfontfx({"-q", "-c", "font", "-o", "dflt.out.bdf", "dflt.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string d = readfile(at("dflt.out.bdf"));
	EXPECT_NE(d.find("\nCHARS 3\n"), std::string::npos) << d;
	EXPECT_NE(d.find("\nENCODING 0\n"), std::string::npos) << d;
	EXPECT_NE(d.find("\nENCODING 1\n"), std::string::npos) << d;
	EXPECT_NE(d.find("\nDEFAULT_CHAR 1\n"), std::string::npos) << d;
	// a PCF's, which bdftopcf keeps in its encodings
	std::string x = "/usr/share/fonts/X11/misc/10x20.pcf.gz";
	NEED(x);
	r = rawfontfx({"-c", "font", "-o", "10x20.bdf", x});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("BDF font of 5,205 glyphs, 10x20"), std::string::npos) << r.err;
	d = readfile(at("10x20.bdf"));
	EXPECT_NE(d.find("\nDEFAULT_CHAR 0\n"), std::string::npos);
	EXPECT_NE(d.find("\nENCODING 0\n"), std::string::npos);
}

// A fixed font's glyphs advance as the source's, however far the ink of
// one reaches past it: the box keeps its columns, not the advance.
TEST(FontOut, BdfAdvancesAsTheSource)
{
	writefile(at("inkpast.bdf"),
		  "STARTFONT 2.1\nFONT m\nSIZE 4 75 75\nFONTBOUNDINGBOX 7 4 0 -1\n"
		  "STARTPROPERTIES 3\nFONT_ASCENT 3\nFONT_DESCENT 1\nAVERAGE_WIDTH 50\nENDPROPERTIES\n"
		  "CHARS 2\nSTARTCHAR A\nENCODING 65\nSWIDTH 900 0\nDWIDTH 5 0\nBBX 3 3 1 0\n"
		  "BITMAP\n40\nA0\nE0\nENDCHAR\nSTARTCHAR W\nENCODING 87\nSWIDTH 900 0\nDWIDTH 5 0\n"
		  "BBX 7 2 0 0\nBITMAP\nFE\n82\nENDCHAR\nENDFONT\n");
	Result r = rawfontfx({"-q", "-o", "again.bdf", "inkpast.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string d = readfile(at("again.bdf"));
	EXPECT_NE(d.find("\nDWIDTH 5 0\nBBX 3 3 1 0\n"), std::string::npos) << d;
	EXPECT_NE(d.find("\nDWIDTH 5 0\nBBX 7 2 0 0\nBITMAP\nFE\n82\n"), std::string::npos) << d;
	EXPECT_EQ(d.find("DWIDTH 7"), std::string::npos) << d;
}

// A proportional font keeps each glyph's advance.
TEST(FontOut, BdfOfAProportionalFont)
{
	Result r = rawfontfx({"-s", "10", "-o", "p.bdf", "f.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string d = readfile(at("p.bdf"));
	EXPECT_NE(d.find("\nSPACING \"P\"\n"), std::string::npos) << d.substr(0, 600);
	EXPECT_NE(d.find("-P-"), std::string::npos);
	// read back, as wide as its widest advance
	r = rawfontfx({"-o", "p.psf", "p.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("BDF font 'f Regular', cell 6x10,"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("a proportional font, in a fixed cell of its widest glyph"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("PSF2 font of 256 glyphs, 6x10,"), std::string::npos) << r.err;
	// ink past the advances widens the font written to it, a column at
	// a time: rows to column 4, then to 5
	writefile(at("over.bdf"),
		  "STARTFONT 2.1\nFONT -test-over-medium-r-normal--8-80-75-75-c-40-iso10646-1\nSIZE 8 75 75\n"
		  "FONTBOUNDINGBOX 6 8 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT 6\nFONT_DESCENT 2\n"
		  "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\n"
		  "ENCODING 65\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 6 2 0 0\nBITMAP\nF8\nFC\nENDCHAR\nENDFONT\n");
	r = rawfontfx({"-c", "latin1", "-o", "over.psf", "over.bdf"});
	EXPECT_NE(r.err.find("PSF2 font of 256 glyphs, 6x8,"), std::string::npos) << r.err;
	// to the last column of the widest cell
	writefile(
		at("over32.bdf"),
		"STARTFONT 2.1\nFONT -test-over-medium-r-normal--8-80-75-75-c-40-iso10646-1\nSIZE 8 75 75\n"
		"FONTBOUNDINGBOX 32 8 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT 6\nFONT_DESCENT 2\n"
		"CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\n"
		"ENCODING 65\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 32 2 0 0\nBITMAP\n00000001\n80000000\nENDCHAR\nENDFONT\n");
	r = rawfontfx({"-c", "latin1", "--cell-width", "32", "-o", "over32.psf", "over32.bdf"});
	EXPECT_NE(r.err.find("PSF2 font of 256 glyphs, 32x8,"), std::string::npos) << r.err;
}

// .hex lines as Unifont writes them, and Unifont's own tools take them.
TEST(FontOut, HexAsUnifontWritesIt)
{
	Result r = rawfontfx({"-o", "u.hex", "f.hex"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string d = readfile(at("u.hex"));
	EXPECT_EQ(d.substr(0, 38), "0041:0000000018242442427E424242420000\n") << d;
	// each glyph as wide as it is: "B" 16, its right half empty
	EXPECT_NE(r.err.find("written as a Unifont .hex font of 3 characters, 1 8x16 and 2 16x16"), std::string::npos)
		<< r.err;
	EXPECT_NE(d.find("\n0042:00000000FC00420042007C00420042004200FC00000000000000000000000000\n"),
		  std::string::npos)
		<< d;
	// so in a cell of 16: the 8-wide "A" stays 8 wide, and the font comes
	// back the same
	ASSERT_EQ(rawfontfx({"-q", "--cell-width", "16", "-o", "u16.hex", "f.hex"}).status, 0);
	EXPECT_TRUE(readfile(at("u16.hex")) == d);
	ASSERT_EQ(rawfontfx({"-q", "-o", "again.hex", "u.hex"}).status, 0);
	EXPECT_TRUE(readfile(at("again.hex")) == d);
	// A proportional face: a glyph 8 wide where it advances 8 and its ink
	// stays in those columns, else 16 (an advance of 9; ink past the 8th
	// column in the bottom row).
	writefile(at("prop.bdf"),
		  "STARTFONT 2.1\nFONT p\nSIZE 16 75 75\nFONTBOUNDINGBOX 10 16 0 -2\nSTARTPROPERTIES 5\n"
		  "FONT_ASCENT 14\nFONT_DESCENT 2\nSPACING \"P\"\nCHARSET_REGISTRY \"ISO10646\"\n"
		  "CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 3\n"
		  "STARTCHAR a\nENCODING 97\nDWIDTH 9 0\nBBX 3 2 0 0\nBITMAP\nE0\nA0\nENDCHAR\n"
		  "STARTCHAR b\nENCODING 98\nDWIDTH 8 0\nBBX 10 1 0 -2\nBITMAP\nFFC0\nENDCHAR\n"
		  "STARTCHAR c\nENCODING 99\nDWIDTH 8 0\nBBX 3 2 0 0\nBITMAP\nE0\nA0\nENDCHAR\nENDFONT\n");
	ASSERT_EQ(rawfontfx({"-q", "-c", "font", "-o", "prop.hex", "prop.bdf"}).status, 0);
	std::string z4 = "0000", z2 = "00", p = readfile(at("prop.hex")), twelve4, twelve2;
	for (int k = 0; k < 12; k++)
		twelve4 += z4, twelve2 += z2;
	EXPECT_EQ(p, "0061:" + twelve4 + "E000A000" + z4 + z4 + "\n0062:" + twelve4 + z4 + z4 + z4 +
			     "FFC0\n0063:" + twelve2 + "E0A00000\n");
	// and Unifont itself, byte for byte
	std::string unifont = "/usr/share/unifont/unifont.hex";
	if (access(unifont.c_str(), R_OK) == 0 || underci()) {
		ASSERT_EQ(rawfontfx({"-q", "-c", "font", "-o", "unifont.hex", unifont}).status, 0);
		EXPECT_TRUE(readfile(at("unifont.hex")) == readfile(unifont));
		ASSERT_EQ(rawfontfx({"-q", "-c", "font", "-o", "unifont.bdf", unifont}).status, 0);
		std::string b = readfile(at("unifont.bdf"));
		EXPECT_NE(b.find("\nFONT_ASCENT 14\nFONT_DESCENT 2\n"), std::string::npos);
	}
	// A raw font under -c font: its codes taken for code points.
	r = rawfontfx({"-h", "16", "-o", "raw.hex", "raw3"});
	EXPECT_NE(r.err.find("Unifont .hex font of 48 characters, 8x16, the codes taken for code points"),
		  std::string::npos)
		<< r.err;
	EXPECT_EQ(readfile(at("raw.hex")).substr(0, 5 + 32), "0000:5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A");
	NEED(std::string("/usr/bin/hex2bdf"));
	Result t = tool("/usr/bin/hex2bdf", {}, readfile(at("u16.hex")));
	EXPECT_EQ(t.status, 0) << t.err;
	EXPECT_NE(t.out.find("ENCODING 65\n"), std::string::npos) << t.out.substr(0, 300);
}

} // namespace

namespace {

// A drawing's character comments, as -t writes them, are read back as
// the glyphs' characters: right above the glyph line (blank lines between
// allowed), four to six digits, U+10FFFF at most.
TEST(FontOut, DrawingKeepsItsCharacters)
{
	std::string d = "height 1\nglyphs 128\n"
			"; U+10FFFF\nglyph 01\n#.......\n"
			"; U+110000\nglyph 02\n#.......\n"
			"; U+123\nglyph 03\n#.......\n"
			"; U+1234567\nglyph 04\n#.......\n"
			"; U+0041 A\n\nglyph 05\n#.......\n"
			"; U+0042\n; another comment\nglyph 06\n#.......\n"
			"; U+0000043\nglyph 07\n#.......\n"
			"; U+004G\nglyph 08\n#.......\n"
			"glyph 09\n#.......\n";
	Result r = rawfontfx({"-q", "-t", "-"}, d);
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find("\n; U+10FFFF " + std::string("\xf4\x8f\xbf\xbf") + "\nglyph 01\n"), std::string::npos)
		<< r.out;
	EXPECT_NE(r.out.find("\n; U+0041 A\nglyph 05\n"), std::string::npos) << r.out;
	for (const char *none : {"02", "03", "04", "06", "07", "08", "09"}) // no comment above
		EXPECT_NE(r.out.find(std::string("#.......\n\nglyph ") + none), std::string::npos) << none << "\n"
												   << r.out;
	// and they make the font file's table
	writefile(at("chars.txt"), d);
	r = rawfontfx({"-c", "latin1", "-q", "chars.txt"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 1), "\x80");
	EXPECT_EQ(cell(r.out, 'B', 1), std::string(1, '\0'));
	EXPECT_EQ(cell(r.out, 'C', 1), std::string(1, '\0'));
}

} // namespace

namespace {

// Glyph boxes of one and of nine pixels, from a drawing 16 wide; a name
// of characters an XLFD field cannot hold.
TEST(FontOut, BdfBoxesAndNames)
{
	std::string d = "height 2\nglyphs 128\nwidth 16\nglyph 41\n#...............\n................\n"
			"glyph 42\n................\n.#########......\n";
	writefile(at("a-b*c?d,e\"f.txt"), d);
	Result r = rawfontfx({"-q", "-o", "boxes.bdf", "a-b*c?d,e\"f.txt"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string b = readfile(at("boxes.bdf"));
	EXPECT_NE(b.find("ENCODING 65\nSWIDTH 8000 0\nDWIDTH 16 0\nBBX 1 1 0 1\nBITMAP\n80\nENDCHAR\n"),
		  std::string::npos)
		<< b;
	EXPECT_NE(b.find("ENCODING 66\nSWIDTH 8000 0\nDWIDTH 16 0\nBBX 9 1 1 0\nBITMAP\nFF80\nENDCHAR\n"),
		  std::string::npos)
		<< b;
	EXPECT_NE(b.find("\nFONTBOUNDINGBOX 10 2 0 0\n"), std::string::npos) << b;
	// a blank font's box: the cell, on the baseline
	writefile(at("blank.txt"), "height 2\nglyphs 128\nglyph 41\n........\n........\n");
	ASSERT_EQ(rawfontfx({"-q", "-o", "blank.bdf", "blank.txt"}).status, 0);
	EXPECT_NE(readfile(at("blank.bdf")).find("\nFONTBOUNDINGBOX 8 2 0 0\n"), std::string::npos)
		<< readfile(at("blank.bdf")).substr(0, 700);
	// no glyph under the page: no BDF
	std::string han =
		"STARTFONT 2.1\nFONT -test-han-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
		"FONTBOUNDINGBOX 8 8 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT 6\nFONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\n"
		"CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\nSTARTCHAR uni4E00\nENCODING 19968\nSWIDTH 750 0\nDWIDTH 8 0\n"
		"BBX 8 1 0 2\nBITMAP\nFF\nENDCHAR\nENDFONT\n";
	writefile(at("han.bdf"), han);
	Result none = rawfontfx({"-c", "latin1", "-o", "none.bdf", "han.bdf"});
	EXPECT_EQ(none.status, 2);
	EXPECT_NE(none.err.find("a BDF font needs a glyph, and no code has one"), std::string::npos) << none.err;
	// a font's box that starts right of column 0
	writefile(at("inset.txt"), "height 2\nglyphs 128\nglyph 41\n.#.#....\n........\n");
	ASSERT_EQ(rawfontfx({"-q", "-o", "inset.bdf", "inset.txt"}).status, 0);
	EXPECT_NE(readfile(at("inset.bdf")).find("\nFONTBOUNDINGBOX 3 1 1 1\n"), std::string::npos)
		<< readfile(at("inset.bdf")).substr(0, 700);
	EXPECT_NE(b.find("\nFONT -misc-a b c d e f-Medium-R-Normal--2-20-72-72-C-160-FontSpecific-0\n"),
		  std::string::npos)
		<< b;
}

// Under a page the .hex lines are its characters; under -c font without
// any, the codes that have a glyph; a count of thousands grouped.
TEST(FontOut, HexCharactersAndCodes)
{
	Result r = rawfontfx({"-q", "-c", "cp437", "-o", "cp.hex", "f.hex"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string d = readfile(at("cp.hex"));
	EXPECT_NE(d.find("\n00E9:"), std::string::npos) << d; // code 0x82
	EXPECT_EQ(d.find("0082:"), std::string::npos) << d;
	r = rawfontfx({"-n", "60", "-h", "16", "-o", "raw60.hex", "raw3"});
	EXPECT_NE(r.err.find("Unifont .hex font of 48 characters"), std::string::npos) << r.err;
	std::string many;
	for (int c = 0x100; c < 0x100 + 1200; c++)
		many += hexcode4(c) + ":" + std::string(32, '0') + "\n";
	writefile(at("many.hex"), many);
	r = rawfontfx({"-c", "font", "-o", "many2.hex", "many.hex"});
	EXPECT_NE(r.err.find("Unifont .hex font of 1,200 characters"), std::string::npos) << r.err;
	EXPECT_TRUE(readfile(at("many2.hex")) == many);
	r = rawfontfx({"-c", "font", "-o", "many.psf", "many.hex"});
	EXPECT_EQ(r.err.find("rows read"), std::string::npos) << r.err; // all of them written, none to count
	EXPECT_NE(r.err.find("PSF2 font of 1,200 glyphs, 8x16, with a Unicode table of 1,200 characters"),
		  std::string::npos)
		<< r.err;
	// one glyph
	writefile(at("one.hex"), "0041:" + std::string(32, 'F') + "\n");
	r = rawfontfx({"-c", "font", "-o", "one.psf", "one.hex"});
	EXPECT_NE(r.err.find("PSF2 font of 1 glyph, 8x16, with a Unicode table of 1 character"), std::string::npos)
		<< r.err;
}

// A glyph the table gives no character has none in the drawing either.
TEST(FontOut, GlyphWithoutCharacter)
{
	Result r = rawfontfx({"-t", "-q", "p512"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find("\n\nglyph 16\n"), std::string::npos); // glyph 22 lists no character
	EXPECT_NE(r.out.find("\n; U+00E8 \xc3\xa8\nglyph 17\n"), std::string::npos);
}

// In the font's own order a report names the glyphs that went wrong by
// their characters, never by the font's glyph numbers; those without a
// character are counted.
TEST(FontOut, ReportsNameCharacters)
{
	// 256 glyphs of two rows, the first 255 listing U+00FE down to U+0000,
	// the last none.
	std::string psf = "\x36\x04\x02\x02";
	for (int g = 0; g < 256; g++)
		psf += "\xff\x81";
	for (int g = 0; g < 256; g++) {
		if (g < 255)
			psf += std::string(1, static_cast<char>(254 - g)) + std::string(1, '\0');
		psf += "\xff\xff";
	}
	writefile(at("rows2.psf"), psf);
	Result r = rawfontfx({"--cell-height", "1", "-o", "rows1.psf", "rows2.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(
		r.err.find("\nrawfont: did not fit the cell (blank): U+0000-U+00FE, and 1 glyph without a character\n"),
		std::string::npos)
		<< r.err;
	r = rawfontfx({"--cell-height", "1", "--crop", "-c", "font", "-t", "rows2.psf"});
	EXPECT_NE(r.err.find("\nrawfont: cut to the cell: U+0000-U+00FE, and 1 glyph without a character\n"),
		  std::string::npos)
		<< r.err;
}

} // namespace

namespace {

// PSF1 holds no character past U+FFFD (0xFFFE and 0xFFFF are its marks);
// PSF2 holds them, and counts past 65535.
TEST(FontOut, PsfCharactersAndCountsPastSixteenBits)
{
	writefile(at("astral.hex"), "0041:" + std::string(32, 'F') + "\nFFFD:" + std::string(32, 'F') + "\nFFFE:" +
					    std::string(32, 'F') + "\n1F600:" + std::string(32, 'F') + "\n");
	Result r = rawfontfx({"-c", "font", "-n", "256", "--to", "psf1", "-o", "astral.psf", "astral.hex"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("with a Unicode table of 2 characters\n"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("rawfont: 2 characters past U+FFFD left out of the PSF1 table"), std::string::npos)
		<< r.err;
	r = rawfontfx({"-c", "font", "-o", "astral2.psf", "astral.hex"});
	EXPECT_NE(r.err.find("PSF2 font of 4 glyphs, 8x16, with a Unicode table of 4 characters\n"), std::string::npos)
		<< r.err;
	EXPECT_EQ(r.err.find("left out"), std::string::npos) << r.err;

	// A sequence past U+FFFF cannot stand in a PSF1 table, and is left
	// out; one within it is kept.
	std::string psf2("\x72\xb5\x4a\x86\0\0\0\0\x20\0\0\0\1\0\0\0\0\1\0\0\x10\0\0\0\x10\0\0\0\x08\0\0\0", 32);
	psf2 += std::string(256 * 16, '\0');
	for (int g = 0; g < 256; g++)
		psf2 += g == 'A'   ? "A\xfe"
				     "A\xf0\x9f\x98\x80\xff"
			: g == 'B' ? "B\xfe"
				     "B\xcc\x81\xff"
				   : "\xff";
	writefile(at("seq.psf"), psf2);
	ASSERT_EQ(rawfontfx({"-q", "-c", "font", "--to", "psf1", "-o", "seq1.psf", "seq.psf"}).status, 0);
	std::string table = readfile(at("seq1.psf")).substr(4 + 256 * 16);
	size_t mark = table.find("\xfe\xff"), next = table.find("\xfe\xff", mark + 1);
	EXPECT_NE(mark, std::string::npos);                                   // B's
	EXPECT_EQ(next, std::string::npos);                                   // and no other
	EXPECT_EQ(table.find(std::string("\x00\xf6", 2)), std::string::npos); // no U+1F600 cut to 16 bits

	std::string many;
	for (int c = 0x10000; c < 0x10000 + 66000; c++)
		many += std::string(1, "0123456789ABCDEF"[c >> 16]) + hexcode4(c & 0xffff) + ":" +
			std::string(32, c == 0x10000 + 65999 ? 'F' : '0') + "\n";
	writefile(at("huge.hex"), many);
	ASSERT_EQ(rawfontfx({"-q", "-c", "font", "-o", "huge.psf", "huge.hex"}).status, 0);
	r = rawfontfx({"-c", "font", "-o", "huge2.hex", "huge.psf"});
	EXPECT_NE(r.err.find("PSF2 font 'huge.psf', cell 8x16"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("66,000 characters"), std::string::npos) << r.err;
	EXPECT_TRUE(readfile(at("huge2.hex")) == many);
}

} // namespace

namespace {

// A BDF of its own codes, without AVERAGE_WIDTH, whose glyphs' ink is 3
// pixels of their advance of 8: a PSF of 8 pixels, up to its last code.
TEST(FontOut, BdfByItsCodesAsWideAsItsAdvance)
{
	std::string font =
		"STARTFONT 2.1\nFONT -test-bycodes-medium-r-normal--8-80-75-75-c-80-fontspecific-0\nSIZE 8 75 75\n"
		"FONTBOUNDINGBOX 8 8 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT 6\nFONT_DESCENT 2\n"
		"CHARSET_REGISTRY \"FontSpecific\"\nCHARSET_ENCODING \"0\"\nENDPROPERTIES\nCHARS 2\n";
	for (int code : {0x41, 0xff})
		font += "STARTCHAR c" + std::to_string(code) + "\nENCODING " + std::to_string(code) +
			"\nSWIDTH 750 0\nDWIDTH 8 0\nBBX 3 2 0 0\nBITMAP\nE0\nA0\nENDCHAR\n";
	writefile(at("bycodes.bdf"), font + "ENDFONT\n");
	Result r = rawfontfx({"-c", "font", "-o", "bycodes.psf", "bycodes.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("BDF font 'bycodes.bdf', cell 8x8, code page font\n"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("PSF1 font of 256 glyphs, 8x8,"), std::string::npos) << r.err;
	roundtrip("bycodes.bdf", "bycodes2.psf", {"-c", "font"});
	// as a BDF again, only the codes that have a glyph
	r = rawfontfx({"-c", "font", "-o", "bycodes2.bdf", "bycodes.bdf"});
	EXPECT_NE(r.err.find("BDF font of 2 glyphs, 8x8, its encodings the codes (FontSpecific)"), std::string::npos)
		<< r.err;
	roundtrip("bycodes.bdf", "bycodes3.bdf", {"-c", "font"});
	// an AVERAGE_WIDTH of 0, or one below half a pixel, says as little
	for (const char *aw : {"0", "4"}) {
		std::string zero = font;
		zero.replace(zero.find("STARTPROPERTIES 4\n"), 18,
			     "STARTPROPERTIES 6\nAVERAGE_WIDTH " + std::string(aw) + "\nSPACING \"C\"\n");
		writefile(at("zero.bdf"), zero + "ENDFONT\n");
		r = rawfontfx({"-c", "font", "-o", "zero.psf", "zero.bdf"});
		EXPECT_NE(r.err.find("BDF font 'zero.bdf', cell 8x8, code page font\n"), std::string::npos)
			<< aw << r.err;
	}
	// a glyph past code 255 is kept, with the codes up to it
	std::string sparse = font;
	sparse.replace(sparse.find("ENCODING 255"), 12, "ENCODING 1000");
	writefile(at("sparse.bdf"), sparse + "ENDFONT\n");
	r = rawfontfx({"-c", "font", "-o", "sparse.psf", "sparse.bdf"});
	EXPECT_NE(r.err.find("PSF2 font of 1,001 glyphs, 8x8,"), std::string::npos) << r.err;
	std::string psf = readfile(at("sparse.psf"));
	ASSERT_GE(psf.size(), 32u + 1001 * 8);
	EXPECT_EQ(psf.substr(32 + 1000 * 8, 8), std::string("\0\0\0\0\xe0\xa0\0\0", 8)); // glyph 1000, not lost
	// a font of one glyph, at code 0
	size_t chars = font.find("CHARS 2");
	writefile(
		at("one.bdf"),
		font.substr(0, chars) +
			"CHARS 1\nSTARTCHAR c0\nENCODING 0\nSWIDTH 750 0\nDWIDTH 8 0\nBBX 3 2 0 0\nBITMAP\nE0\nA0\nENDCHAR\nENDFONT\n");
	r = rawfontfx({"-c", "font", "-o", "one.psf", "one.bdf"});
	EXPECT_NE(r.err.find("PSF2 font of 1 glyph, 8x8,"), std::string::npos) << r.err;
	// a font whose only glyph lies past the codes written: one blank
	// glyph, as for a font of none at code 0
	writefile(
		at("far.bdf"),
		font.substr(0, chars) +
			"CHARS 1\nSTARTCHAR c0\nENCODING 2000000\nSWIDTH 750 0\nDWIDTH 8 0\nBBX 3 2 0 0\nBITMAP\nE0\nA0\nENDCHAR\nENDFONT\n");
	r = rawfontfx({"-c", "font", "-o", "far.psf", "far.bdf"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("PSF2 font of 1 glyph,"), std::string::npos) << r.err;
}

// Under -c font a BDF or TrueType font keeps every glyph in its own order
// with the characters of its charmap, which a page then finds again.
TEST(FontOut, CharmapFontsInTheirOwnOrder)
{
	const struct {
		std::vector<std::string> opts;
		std::string font, out, said;
	} cases[] = {
		{{}, "f.bdf", "own-bdf.psf", "PSF2 font of 5 glyphs, 6x8, with a Unicode table of 4 characters\n"},
		{{"-s", "10"},
		 "f.ttf",
		 "own-ttf.psf",
		 "PSF2 font of 3 glyphs, 6x10, with a Unicode table of 2 characters\n"},
		// the glyphs at U+0001, U+007F and U+009F keep their codes (an X11
		// font's VT100 pictures, which a font file keeps where they are),
		// as the space, '~', U+00A0, 'A' and the last code point, U+10FFFF;
		// 0x110000 past it is no character
		{{}, "ctl.bdf", "own-ctl.psf", "PSF2 font of 10 glyphs, 6x8, with a Unicode table of 8 characters\n"},
	};
	std::string ctl =
		"STARTFONT 2.1\nFONT -test-controls-medium-r-normal--8-80-75-75-c-60-iso10646-1\nSIZE 8 75 75\n"
		"FONTBOUNDINGBOX 6 8 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT 6\nFONT_DESCENT 2\n"
		"CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 9\n";
	for (int code : {1, 0x20, 0x7e, 0x7f, 0x9f, 0xa0, 0x41, 0x10ffff, 0x110000})
		ctl += "STARTCHAR c" + std::to_string(code) + "\nENCODING " + std::to_string(code) +
		       "\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 3 2 0 0\nBITMAP\nE0\nA0\nENDCHAR\n";
	writefile(at("ctl.bdf"), ctl + "ENDFONT\n");
	for (const auto &c : cases) {
		std::vector<std::string> args = c.opts, ref = c.opts;
		args.insert(args.end(), {"-c", "font", "-o", c.out, c.font});
		Result r = rawfontfx(args);
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
		ref.insert(ref.end(), {"-q", "-c", "latin1", c.font});
		// (but the control codes, which a page does not take for an X11
		// font's pictures there)
		std::string a = rawfontfx({"-q", "-c", "latin1", c.out}).out, b = rawfontfx(ref).out;
		ASSERT_EQ(a.size(), b.size());
		size_t rows = a.size() / 256;
		for (size_t n = 0; n < 256; n++)
			if (n >= 0x20 && (n < 0x7f || n >= 0xa0)) {
				EXPECT_EQ(a.substr(n * rows, rows), b.substr(n * rows, rows)) << c.font << " " << n;
			}
	}
}

} // namespace
