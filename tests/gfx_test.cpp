// rawfont --asm gfx: the Adafruit GFX font format, compiled with the
// structures written from the format's public layout, and drawn by a
// small program with the library's algorithm (each glyph's box at the
// cursor plus its offsets, the cursor on the baseline, moved on by the
// advance): the line of text it draws is the one that rawfont's own cells
// draw, pixel for pixel.
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

bool have(const char *prog)
{
	if (runprog("/bin/sh", dir(), {"-c", std::string("command -v ") + prog}).status == 0)
		return true;
	if (underci())
		ADD_FAILURE() << "missing " << prog;
	return false;
}

const char structs[] =
	"#include <stdint.h>\n"
	"typedef struct { uint16_t bitmapOffset; uint8_t width, height, xAdvance; int8_t xOffset, yOffset; } GFXglyph;\n"
	"typedef struct { uint8_t *bitmap; GFXglyph *glyph; uint16_t first, last; uint8_t yAdvance; } GFXfont;\n";

// Draws argv[1] with the font, the baseline on row 40 of a canvas of
// 64 rows, and prints the canvas.
const char draw[] =
	"#include <stdio.h>\n#include <string.h>\n#include \"structs.h\"\n#include \"font.h\"\n"
	"static char canvas[64][300];\n"
	"int main(int argc, char **argv)\n{\n"
	"\tconst GFXfont *f = &font;\n\tint cx = 0, cy = 40, x, y;\n\tconst unsigned char *p;\n\t(void)argc;\n"
	"\tmemset(canvas, '.', sizeof canvas);\n"
	"\tfor (p = (const unsigned char *)argv[1]; *p; p++) {\n"
	"\t\tconst GFXglyph *g;\n\t\tconst uint8_t *bits;\n\t\tunsigned bit = 0;\n"
	"\t\tif (*p < f->first || *p > f->last)\n\t\t\tcontinue;\n"
	"\t\tg = &f->glyph[*p - f->first];\n\t\tbits = f->bitmap + g->bitmapOffset;\n"
	"\t\tfor (y = 0; y < g->height; y++)\n\t\t\tfor (x = 0; x < g->width; x++, bit++)\n"
	"\t\t\t\tif (bits[bit >> 3] & (0x80 >> (bit & 7)))\n"
	"\t\t\t\t\tcanvas[cy + g->yOffset + y][cx + g->xOffset + x] = '#';\n"
	"\t\tcx += g->xAdvance;\n\t}\n"
	"\tfor (y = 0; y < 64; y++)\n\t\tprintf(\"%.300s\\n\", canvas[y]);\n\treturn 0;\n}\n";

// The same line drawn from rawfont's raw cells: each cell's top row
// `baseline` rows above the baseline, the cursor moved on by the advance.
std::string expected(const std::string &raw, int height, int width, int baseline, const std::string &text,
		     const std::vector<int> &advances)
{
	std::vector<std::string> canvas(64, std::string(300, '.'));
	size_t rb = static_cast<size_t>((width + 7) / 8);
	int cx = 0;
	for (unsigned char ch : text) {
		for (int y = 0; y < height; y++)
			for (int x = 0; x < width; x++) {
				size_t at = (static_cast<size_t>(ch) * static_cast<size_t>(height) +
					     static_cast<size_t>(y)) *
						    rb +
					    static_cast<size_t>(x / 8);
				if (static_cast<unsigned char>(raw.at(at)) & 0x80 >> (x % 8))
					canvas.at(static_cast<size_t>(40 - baseline + y))
						.at(static_cast<size_t>(cx + x)) = '#';
			}
		cx += advances.empty() ? width : advances[ch];
	}
	std::string s;
	for (const std::string &row : canvas)
		s += row + "\n";
	return s;
}

class Gfx : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		writefile(dir() + "/f.bdf", bdf());
		writefile(dir() + "/structs.h", structs);
		writefile(dir() + "/draw.c", draw);
		writefile(dir() + "/prop.ttf",
			  ttf(100, {{'A', 0, 0, 50, 70, 60}, {'W', 0, 0, 90, 70, 100}, {'i', 0, 0, 10, 70, 20}}));
	}
	// Writes the font as gfx, compiles the drawing and draws text.
	static std::string drawn(const std::vector<std::string> &args, const std::string &text)
	{
		std::vector<std::string> a = {"-q", "-a", "gfx", "--label", "font", "-o", "font.h"};
		a.insert(a.end(), args.begin(), args.end());
		Result r = runrawfont(dir(), a);
		EXPECT_EQ(r.status, 0) << r.err;
		r = runprog(
			"/bin/sh", dir(),
			{"-c", "gcc -std=c99 -Wall -Wextra -pedantic -Werror -o draw draw.c && ./draw '" + text + "'"});
		EXPECT_EQ(r.status, 0) << r.err;
		return r.out;
	}
};

TEST_F(Gfx, DrawsALineAsTheCellsDo)
{
	if (!have("gcc"))
		return;
	struct Case {
		std::vector<std::string> args;
		int height, width, baseline; // the cell, and its baseline as the font says
		std::string text;
		std::vector<int> advances; // each code's, where the face has its own
	} cases[] = {
		{{"-c", "ascii", "f.bdf"}, 8, 8, 6, "AgBA", {}},
		{{"-s", "10", "-c", "ascii", "prop.ttf"}, 10, 10, 8, "AiWiA", {}},
	};
	cases[0].width = 6; // the BDF's own width, in a cell of 8
	cases[1].advances.assign(256, 0);
	cases[1].advances['A'] = 6, cases[1].advances['W'] = 10, cases[1].advances['i'] = 2;
	std::string console = "/usr/share/consolefonts/Lat15-Fixed16.psf.gz";
	std::vector<Case> all(std::begin(cases), std::end(cases));
	if (access(console.c_str(), R_OK) == 0)
		all.push_back({{"-c", "latin1", console}, 16, 8, 16, "Hello, gfx! {x} 0x1f", {}});
	else if (underci())
		ADD_FAILURE() << "missing " << console;
	// The example of docs/rawfont.md: a GFX font from a BDF, made of an X11 font.
	std::string x6x13 = "/usr/share/fonts/X11/misc/6x13.pcf.gz";
	if (access(x6x13.c_str(), R_OK) == 0 && have("pcf2bdf") &&
	    runprog("/bin/sh", dir(), {"-c", "pcf2bdf -o 6x13.bdf " + x6x13}).status == 0)
		all.push_back({{"6x13.bdf"}, 13, 6, 11, "Hello, World (6x13) jgpq_", {}});
	else if (underci())
		ADD_FAILURE() << "missing " << x6x13;
	for (const Case &c : all) {
		SCOPED_TRACE(c.args.back());
		std::vector<std::string> rawargs = {"-q"};
		rawargs.insert(rawargs.end(), c.args.begin(), c.args.end());
		std::string raw = runrawfont(dir(), rawargs).out;
		std::string got = drawn(c.args, c.text);
		// The raw cells are 8 wide where the font is narrower.
		int cellwidth = c.width < 8 ? 8 : c.width;
		std::string want = expected(raw, c.height, cellwidth, c.baseline, c.text, c.advances);
		if (c.width < 8) // the advance is the font's own width
			want = expected(raw, c.height, cellwidth, c.baseline, c.text, std::vector<int>(256, c.width));
		EXPECT_EQ(got, want);
		EXPECT_NE(got.find('#'), std::string::npos);
	}
}

// The glyph table of the BDF, whose boxes and offsets it states: 'g'
// hangs 2 rows below the baseline from a box 4 wide, one right of the
// cursor; 'B', above the font's ascent, does not fit and is blank.
TEST_F(Gfx, GlyphTableAndRecord)
{
	Result r = runrawfont(dir(), {"-q", "-a", "gfx", "-c", "ascii", "--range", "0x41-0x67", "f.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	const std::string &s = r.out;
	EXPECT_EQ(s.find("/* made by rawfont from BDF font 'f.bdf': 39 glyphs (codes 0x41 to 0x67), 7 bytes of bitmap"),
		  0u)
		<< s;
	EXPECT_EQ(s.find("'C', "), std::string::npos); // no picture of no box
	EXPECT_NE(s.find("\t{ 0, 5, 6, 6, 0, -6 }, /* 0x41 'A' */\n\t{ 4, 0, 0, 6, 0, 0 }, /* 0x42 'B' */\n"),
		  std::string::npos)
		<< s;
	EXPECT_NE(s.find(", 4, 5, 6, 1, -3 }, /* 0x67 'g' */\n"), std::string::npos) << s;
	EXPECT_NE(s.find("\t{ 4, 0, 0, 6, 0, 0 }, /* 0x43 'C' */\n"), std::string::npos) << s; // no glyph: no box
	// A's 30 bits, ..#.. .#.#. #...# ##### #...# #...#, in 4 bytes; then
	// g's 20 from a byte of their own.
	EXPECT_NE(s.find("\t */\n\t0x22, 0xa3, 0xf8, 0xc4,\n"), std::string::npos) << s;
	EXPECT_NE(s.find("\t   ..#..\n\t   .#.#.\n"), std::string::npos);
	EXPECT_NE(s.find("\t   ...#\n\t   .##.\n\t */\n\t0x79, 0x71, 0x60,\n"), std::string::npos);
	EXPECT_NE(
		s.find("const GFXfont font_f PROGMEM = { (uint8_t *)font_f_bitmaps, (GFXglyph *)font_f_glyphs, 0x41, 0x67, 8 };\n"),
		std::string::npos)
		<< s;
	// It compiles in C and C++ with the structures, and avr-gcc keeps it
	// in program memory.
	writefile(dir() + "/unit.c",
		  "#include \"structs.h\"\n#include \"g.h\"\nconst GFXfont *use(void) { return &font_f; }\n");
	writefile(dir() + "/g.h", s);
	for (const char *cc : {"gcc -x c -std=c99", "g++ -x c++", "avr-gcc -mmcu=atmega328p -x c"}) {
		std::string prog(cc, strchr(cc, ' '));
		if (!have(prog.c_str()))
			continue;
		r = runprog("/bin/sh", dir(), {"-c", std::string(cc) + " -Wall -Wextra -Werror -c -o unit.o unit.c"});
		EXPECT_EQ(r.status, 0) << cc << r.err;
		if (prog == "avr-gcc") {
			r = runprog("/bin/sh", dir(), {"-c", "avr-objdump -h unit.o"});
			EXPECT_NE(r.out.find(".progmem.data"), std::string::npos) << r.out;
		}
	}
	// No glyph with a pixel: a bitmap of one byte, which no glyph reads.
	r = runrawfont(dir(), {"-q", "-a", "gfx", "-c", "ascii", "--range", "0x20", "f.bdf"});
	EXPECT_NE(r.out.find("_bitmaps[] PROGMEM = {\n\t0x00\n};\n"), std::string::npos) << r.out;
}

// The format's bitmap holds 65535 bytes: 256 glyphs of a full 32x64 box
// are one more.
TEST_F(Gfx, BitmapOverTheFormatsLimitIsRefused)
{
	writefile(dir() + "/full.bin", std::string(256 * 64 * 4, '\xff'));
	Result r = runrawfont(dir(), {"-q", "-a", "gfx", "-h", "64", "-w", "32", "full.bin"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("the bitmap is 65536 bytes, more than the 65535 that the Adafruit GFX font format holds"),
		  std::string::npos)
		<< r.err;
	r = runrawfont(dir(), {"-q", "-a", "gfx", "-h", "64", "-w", "32", "--range", "0-254", "full.bin"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find("\t{ 65024, 32, 64, 32, 0, -64 }, /* 0xfe */\n"), std::string::npos);
	// Twelve bytes a line: a glyph's 256 in 21 full lines and one of 4.
	std::string twelve = "\t0xff,";
	for (int k = 1; k < 12; k++)
		twelve += " 0xff,";
	EXPECT_NE(r.out.find("\t */\n" + twelve + "\n" + twelve + "\n"), std::string::npos);
	EXPECT_NE(r.out.find("\n" + twelve + "\n\t0xff, 0xff, 0xff, 0xff,\n\t/* 0x01, 32x64\n"), std::string::npos);
}

// A glyph far above the baseline: a yOffset of -128 is the format's
// last, -129 past it.
TEST_F(Gfx, OffsetPastTheFormatsByteIsRefused)
{
	for (int ascent : {128, 129}) {
		std::string a = std::to_string(ascent), up = std::to_string(ascent - 8);
		writefile(dir() + "/high.bdf",
			  "STARTFONT 2.1\nFONT -t-t-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
			  "FONTBOUNDINGBOX 8 8 0 " +
				  up + "\nSTARTPROPERTIES 2\nFONT_ASCENT " + a + "\nFONT_DESCENT " +
				  std::to_string(8 - ascent) +
				  "\nENDPROPERTIES\nCHARS 1\n"
				  "STARTCHAR A\nENCODING 65\nSWIDTH 750 0\nDWIDTH 8 0\nBBX 8 8 0 " +
				  up + "\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\nENDCHAR\nENDFONT\n");
		Result r = runrawfont(dir(), {"-q", "-a", "gfx", "-c", "font", "--range", "0x41", "high.bdf"});
		if (ascent == 128) {
			EXPECT_EQ(r.status, 0) << r.err;
			EXPECT_NE(r.out.find("\t{ 0, 8, 8, 8, 0, -128 }, /* 0x41 */\n"), std::string::npos) << r.out;
		} else {
			EXPECT_EQ(r.status, 1);
			EXPECT_NE(
				r.err.find(
					"the glyph of 0x41 stands 129 rows above the baseline, past the Adafruit GFX font "
					"format's yOffset of -128 to 127"),
				std::string::npos)
				<< r.err;
		}
	}
}

} // namespace
