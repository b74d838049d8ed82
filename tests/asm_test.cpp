// rawfont --asm: every dialect run through the real assembler or compiler
// it is for, whose bytes must be the raw font's; the layouts, labels and
// comments checked on the text itself.  A program that is missing skips
// its row, but under CI=true (where .ci/run installs them) it fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "fixtures.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

bool have(const std::string &prog)
{
	return runprog("/bin/sh", dir(), {"-c", "command -v " + prog}).status == 0;
}

// One row a dialect: the programs it needs and the shell commands that
// turn s.src into out.bin.
struct Tool {
	const char *name, *dialect, *needs, *script;
};
const Tool tools[] = {
	{"ca65", "ca65", "ca65 ld65",
	 "printf 'MEMORY { M: start=0, size=$10000, file=%%O; }\\nSEGMENTS { RODATA: load=M, type=ro; }\\n' >ld.cfg && "
	 "ca65 -o o.o s.src && ld65 -C ld.cfg -o out.bin o.o"},
	{"ld65 none", "ca65", "ca65 ld65", "ca65 -o o.o s.src && ld65 -t none -o out.bin o.o"},
	{"acme", "acme", "acme", "(echo '* = 0'; cat s.src) >a.src && acme -o out.bin --format plain a.src"},
	{"xa", "xa", "xa", "xa -o out.bin s.src"},
	{"nasm", "nasm", "nasm", "nasm -f bin -o out.bin s.src"},
	{"gas x86-64", "gas", "as objcopy", "as -o o.o s.src && objcopy -O binary -j .rodata o.o out.bin"},
	{"gas m68k", "gas", "m68k-linux-gnu-as m68k-linux-gnu-objcopy",
	 "m68k-linux-gnu-as -o o.o s.src && m68k-linux-gnu-objcopy -O binary -j .rodata o.o out.bin"},
	{"motorola", "motorola", "m68k-linux-gnu-as m68k-linux-gnu-objcopy",
	 "m68k-linux-gnu-as --mri -o o.o s.src && m68k-linux-gnu-objcopy -O binary -j .rodata o.o out.bin"},
	{"z80asm", "z80", "z80asm", "z80asm -o out.bin s.src"},
	{"pasmo", "z80", "pasmo", "pasmo s.src out.bin"},
	{"gcc", "c", "gcc objcopy nm",
	 "gcc -x c -std=c99 -Wall -Wextra -pedantic -Werror -c -o o.o s.src && objcopy -O binary -j .rodata o.o out.bin && "
	 "nm o.o | grep -q ' R LABEL$'"},
	{"g++", "c", "g++ objcopy nm",
	 "g++ -x c++ -Wall -Wextra -pedantic -Werror -c -o o.o s.src && objcopy -O binary -j .rodata o.o out.bin && "
	 "nm o.o | grep -q ' R LABEL$'"},
};

unsigned char reverse(unsigned char b)
{
	unsigned char r = 0;
	for (int i = 0; i < 8; i++)
		r = static_cast<unsigned char>(r | ((b >> i & 1) << (7 - i)));
	return r;
}

std::string reversed(std::string s)
{
	for (char &c : s)
		c = static_cast<char>(reverse(static_cast<unsigned char>(c)));
	return s;
}

// Assembles the source with the tool's script; the bytes, or "" with a
// failure.
std::string assemble(const Tool &t, const std::string &src, const std::string &label)
{
	std::string d = dir() + "/" + t.name;
	for (size_t i = dir().size() + 1; i < d.size(); i++)
		if (!isalnum(static_cast<unsigned char>(d[i])))
			d[i] = '_';
	mkdir(d.c_str(), 0755);
	writefile(d + "/s.src", src);
	unlink((d + "/out.bin").c_str());
	std::string script = t.script;
	if (size_t at = script.find("LABEL"); at != std::string::npos)
		script.replace(at, 5, label);
	Result r = runprog("/bin/sh", d, {"-c", script});
	EXPECT_EQ(r.status, 0) << t.name << ":\n" << r.out << r.err;
	return r.status == 0 ? readfile(d + "/out.bin") : "";
}

bool usable(const Tool &t)
{
	std::istringstream need(t.needs);
	for (std::string p; need >> p;)
		if (!have(p)) {
			if (underci())
				ADD_FAILURE() << t.name << ": missing " << p;
			else
				printf("skipped %s: %s is not installed\n", t.name, p.c_str());
			return false;
		}
	return true;
}

class Asm : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		writefile(dir() + "/f.psf", psf1(8, 256, true));
		writefile(dir() + "/p5.psf", psf2(5, 7, false));   // a 5x7 font, one band
		writefile(dir() + "/p12.psf", psf2(8, 12, false)); // two bands, the second half full
		for (int w : widths)
			writefile(dir() + "/w" + std::to_string(w) + ".psf", psf2(w, 5, false));
		// A proportional face: advances of 6, 10 and 2 pixels at 10.
		writefile(dir() + "/prop.ttf",
			  ttf(100, {{'A', 0, 0, 50, 70, 60}, {'W', 0, 0, 90, 70, 100}, {'i', 0, 0, 10, 70, 20}}));
	}
	static constexpr int widths[] = {5, 8, 12, 16, 32};
};

TEST_F(Asm, EveryDialectAssemblesToTheRawBytes)
{
	std::string raw = runrawfont(dir(), {"-q", "f.psf"}).out;
	ASSERT_EQ(raw.size(), 256u * 8);
	std::string real = "/usr/share/consolefonts/Lat15-Fixed16.psf.gz";
	bool hasreal = access(real.c_str(), R_OK) == 0;
	if (!hasreal && underci())
		ADD_FAILURE() << "missing " << real;
	std::string realraw = hasreal ? runrawfont(dir(), {"-q", real}).out : "";
	for (const Tool &t : tools) {
		SCOPED_TRACE(t.name);
		if (!usable(t))
			continue;
		Result r = runrawfont(dir(), {"-a", t.dialect, "--label", "glyphs", "f.psf"});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find("rawfont: written as " + std::string(t.dialect) + " source\n"), std::string::npos)
			<< r.err;
		EXPECT_EQ(assemble(t, r.out, "glyphs"), raw);
		r = runrawfont(dir(), {"-q", "-a", t.dialect, "--bits", "lsb", "--label", "glyphs", "f.psf"});
		EXPECT_EQ(assemble(t, r.out, "glyphs"), reversed(raw));
		if (hasreal) { // a real font, its label from its file name
			r = runrawfont(dir(), {"-q", "-a", t.dialect, real});
			EXPECT_EQ(assemble(t, r.out, "font_Lat15_Fixed16"), realraw);
		}
	}
}

// Every dialect at every width: a row of W pixels is (W + 7) / 8 bytes on
// one line, which the assembler must make into the raw font's bytes, and
// --bits lsb reverses each byte.
TEST_F(Asm, EveryDialectAtEveryWidth)
{
	for (int w : widths) {
		std::string font = "w" + std::to_string(w) + ".psf";
		std::string raw = runrawfont(dir(), {"-q", font}).out;
		ASSERT_EQ(raw.size(), 256u * 5 * static_cast<size_t>((w + 7) / 8));
		std::string scan = runrawfont(dir(), {"-q", "-a", "nasm", "--scanrows", font}).out;
		for (const Tool &t : tools) {
			SCOPED_TRACE(std::string(t.name) + " at " + std::to_string(w));
			if (!usable(t))
				continue;
			Result r = runrawfont(dir(), {"-q", "-a", t.dialect, "--label", "glyphs", font});
			ASSERT_EQ(r.status, 0) << r.err;
			EXPECT_EQ(assemble(t, r.out, "glyphs"), raw);
			r = runrawfont(dir(), {"-q", "-a", t.dialect, "--bits", "lsb", "--label", "glyphs", font});
			EXPECT_EQ(assemble(t, r.out, "glyphs"), reversed(raw));
			// Row by row: row y of every glyph, each row its bytes.
			r = runrawfont(dir(), {"-q", "-a", t.dialect, "--scanrows", "--label", "glyphs", font});
			std::string rows, got = assemble(t, r.out, "glyphs");
			size_t rb = static_cast<size_t>((w + 7) / 8);
			for (size_t y = 0; y < 5; y++)
				for (size_t g = 0; g < 256; g++)
					rows += raw.substr((g * 5 + y) * rb, rb);
			EXPECT_EQ(got, rows);
			// With the advances: a byte a code after the glyphs.
			r = runrawfont(dir(), {"-q", "-a", t.dialect, "--proportional", "--label", "glyphs", font});
			EXPECT_EQ(assemble(t, r.out, "glyphs"), raw + std::string(256, static_cast<char>(w)));
			EXPECT_NE(r.out.find("glyphs_widths"), std::string::npos);
		}
		// The picture is W characters, the digits those of each byte in turn.
		std::istringstream in(runrawfont(dir(), {"-q", "-a", "nasm", font}).out);
		int lines = 0;
		for (std::string l; std::getline(in, l);) {
			if (l.compare(0, 4, "\tdb ") != 0)
				continue;
			size_t semi = l.find(" ; ");
			ASSERT_NE(semi, std::string::npos) << l;
			std::string pic = l.substr(semi + 3), digits;
			for (char ch : l.substr(4, semi - 4))
				if (ch == '0' || ch == '1')
					digits += ch;
			ASSERT_EQ(pic.size(), static_cast<size_t>(std::max(w, 8))) << l;
			for (size_t x = 0; x < pic.size(); x++)
				ASSERT_EQ(pic[x] == '#', digits[x] == '1') << l;
			lines++;
		}
		EXPECT_EQ(lines, 256 * 5);
	}
}

// A proportional face: the glyphs in the cell of the widest, and with
// --proportional each glyph's advance in a table beside them.
TEST_F(Asm, ProportionalWidths)
{
	Result r = runrawfont(dir(), {"-s", "10", "-c", "ascii", "prop.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("cell 10x10, code page ascii\n"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("a proportional font, in a fixed cell of its widest glyph"), std::string::npos) << r.err;
	std::string raw = r.out;
	ASSERT_EQ(raw.size(), 256u * 10 * 2);
	r = runrawfont(dir(),
		       {"-s", "10", "-c", "ascii", "--proportional", "-a", "c", "--label", "glyphs", "prop.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("proportional: advances of 2 to 10 pixels, in a cell of 10\n"), std::string::npos)
		<< r.err;
	EXPECT_NE(r.out.find("const unsigned char glyphs_widths[256] = {\n"), std::string::npos);
	EXPECT_NE(r.out.find("\t6, /* 0x41 'A' */\n"), std::string::npos);
	std::string advances(256, '\0');
	advances['A'] = 6, advances['W'] = 10, advances['i'] = 2;
	for (const Tool &t : tools) {
		SCOPED_TRACE(t.name);
		if (!usable(t))
			continue;
		r = runrawfont(dir(), {"-q", "-s", "10", "-c", "ascii", "--proportional", "-a", t.dialect, "--label",
				       "glyphs", "prop.ttf"});
		EXPECT_EQ(assemble(t, r.out, "glyphs"), raw + advances);
	}
	// Only the range's codes.
	r = runrawfont(dir(), {"-q", "-s", "10", "-c", "ascii", "--proportional", "-a", "nasm", "--range", "0x41-0x57",
			       "prop.ttf"});
	EXPECT_NE(r.out.find("\tglobal font_prop_widths\n"), std::string::npos);
	EXPECT_NE(r.out.find("\nfont_prop_widths:\n\tdb 6 ; 0x41 'A'\n"), std::string::npos) << r.out;
	EXPECT_NE(r.out.find("\tdb 10 ; 0x57 'W'\n"), std::string::npos);
	EXPECT_EQ(r.out.find("0x58"), std::string::npos);
}

// The layouts, assembled by nasm where it is here, and by the test's
// own reading of the lines everywhere: each data line's value, and the
// picture in its comment.
struct Line {
	unsigned value;
	std::string picture;
};
std::vector<Line> datalines(const std::string &nasm)
{
	// "\tdb 00110000b ; ..##....", and anything after
	std::vector<Line> v;
	std::istringstream in(nasm);
	for (std::string l; std::getline(in, l);) {
		if (l.size() < 23 || l.compare(0, 4, "\tdb ") != 0 || l.compare(12, 4, "b ; ") != 0)
			continue;
		std::string digits = l.substr(4, 8), pic = l.substr(16, 8);
		if (digits.find_first_not_of("01") == std::string::npos &&
		    pic.find_first_not_of("#.") == std::string::npos)
			v.push_back({static_cast<unsigned>(std::stoul(digits, nullptr, 2)), pic});
	}
	return v;
}

std::string picture(unsigned b)
{
	std::string s;
	for (int x = 7; x >= 0; x--)
		s += b >> x & 1 ? '#' : '.';
	return s;
}

TEST_F(Asm, PictureShowsThePixelsLeftToRight)
{
	std::string raw = runrawfont(dir(), {"-q", "f.psf"}).out;
	for (const char *bits : {"msb", "lsb"}) {
		Result r = runrawfont(dir(), {"-q", "-a", "nasm", "--bits", bits, "f.psf"});
		std::vector<Line> lines = datalines(r.out);
		ASSERT_EQ(lines.size(), raw.size());
		for (size_t i = 0; i < raw.size(); i++) {
			unsigned char b = static_cast<unsigned char>(raw[i]);
			ASSERT_EQ(lines[i].picture, picture(b)) << i;
			ASSERT_EQ(lines[i].value, bits[0] == 'm' ? b : reverse(b)) << i;
		}
	}
}

TEST_F(Asm, ColumnsInBandsOfEightRows)
{
	for (const char *font : {"p5.psf", "p12.psf"}) {
		SCOPED_TRACE(font);
		bool five = font[1] == '5';
		int h = five ? 7 : 12, w = five ? 5 : 8, bands = five ? 1 : 2;
		std::string raw = runrawfont(dir(), {"-q", font}).out;
		for (const char *bits : {"", "msb"}) {
			std::vector<std::string> args = {"-q", "-a", "nasm", "--columns", font};
			if (*bits) {
				args.insert(args.begin() + 3, {"--bits", bits});
			}
			std::vector<Line> lines = datalines(runrawfont(dir(), args).out);
			ASSERT_EQ(lines.size(), 256u * static_cast<size_t>(w * bands));
			for (int g = 0; g < 256; g++)
				for (int k = 0; k < bands; k++)
					for (int x = 0; x < w; x++) {
						unsigned lsb = 0; // the band's top pixel in bit 0
						std::string pic;
						for (int y = 0; y < 8; y++) {
							int r = 8 * k + y;
							bool on =
								r < h && static_cast<unsigned char>(
										 raw[static_cast<size_t>(g * h + r)]) &
										 0x80 >> x;
							lsb |= (on ? 1u : 0u) << y;
							pic += on ? '#' : '.';
						}
						const Line &l = lines[static_cast<size_t>((g * bands + k) * w + x)];
						ASSERT_EQ(l.value,
							  *bits ? reverse(static_cast<unsigned char>(lsb)) : lsb)
							<< g << " " << k << " " << x;
						ASSERT_EQ(l.picture, pic);
					}
		}
	}
}

TEST_F(Asm, RangeAndScanrows)
{
	std::string raw = runrawfont(dir(), {"-q", "f.psf"}).out;
	Result r = runrawfont(dir(), {"-q", "-a", "nasm", "--range", "0x41-90", "--label", "caps", "f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::vector<Line> lines = datalines(r.out);
	ASSERT_EQ(lines.size(), 26u * 8);
	for (size_t i = 0; i < lines.size(); i++)
		EXPECT_EQ(lines[i].value, static_cast<unsigned char>(raw[0x41 * 8 + i])) << i;
	EXPECT_NE(r.out.find("\n\tglobal caps\n"), std::string::npos);
	EXPECT_NE(r.out.find("\ncaps_first equ 65\n"), std::string::npos) << r.out.substr(0, 300);
	EXPECT_NE(r.out.find("\ncaps:\n; 0x41 U+00BE\n"), std::string::npos); // its first character
	for (auto &c : {std::pair{"255-255", 1u}, {"0-0", 1u}, {"0x00-0xff", 256u}, {"0x41", 1u}, {"0", 1u}}) {
		r = runrawfont(dir(), {"-q", "-a", "nasm", "--range", c.first, "f.psf"});
		EXPECT_EQ(r.status, 0) << c.first << r.err;
		EXPECT_EQ(datalines(r.out).size(), c.second * 8) << c.first;
	}
	r = runrawfont(dir(), {"-q", "-n", "128", "-a", "nasm", "--range", "0x70-0x80", "f.psf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("--range goes to 0x80, past the last glyph written, 0x7f"), std::string::npos) << r.err;
	// Codes stop at 255, at either end.
	for (const char *past : {"0-256", "256"}) {
		r = runrawfont(dir(), {"-q", "-a", "nasm", "--range", past, "f.psf"});
		EXPECT_EQ(r.status, 2) << past;
		EXPECT_NE(r.err.find("--range takes FIRST-LAST or one code, codes from 0 to 255"), std::string::npos)
			<< r.err;
	}
	// A single code: that glyph alone.
	r = runrawfont(dir(), {"-q", "-a", "nasm", "--range", "0x42", "f.psf"});
	lines = datalines(r.out);
	ASSERT_EQ(lines.size(), 8u);
	EXPECT_EQ(lines[0].value, static_cast<unsigned char>(raw[0x42 * 8]));
	// What the report counts: the glyphs written, and the blank codes
	// among them only.
	r = runrawfont(dir(), {"-a", "nasm", "-c", "ascii", "--range", "0x20-0x7e", "f.psf"});
	EXPECT_NE(r.err.find("256 glyphs of 8 rows read, 95 written\n"), std::string::npos) << r.err;
	EXPECT_EQ(r.err.find("no glyph"), std::string::npos) << r.err;
	r = runrawfont(dir(), {"-a", "nasm", "-c", "ascii", "--range", "0x70-0x90", "f.psf"});
	EXPECT_NE(r.err.find("\nrawfont: no glyph (blank): 0x80-0x90\n"), std::string::npos) << r.err;

	r = runrawfont(dir(), {"-q", "-a", "nasm", "--scanrows", "--range", "0x40-0x4f", "f.psf"});
	lines = datalines(r.out);
	ASSERT_EQ(lines.size(), 8u * 16);
	for (int y = 0; y < 8; y++)
		for (int g = 0; g < 16; g++)
			EXPECT_EQ(lines[static_cast<size_t>(y * 16 + g)].value,
				  static_cast<unsigned char>(raw[static_cast<size_t>((0x40 + g) * 8 + y)]));
	EXPECT_NE(r.out.find("\n; row 0\n"), std::string::npos);
	EXPECT_NE(r.out.find("\n; row 7\n"), std::string::npos);
}

TEST_F(Asm, CommentsNeverEndInABackslash)
{
	// Under latin1 the fixture's 0x5c is the backslash.
	for (const char *d : {"nasm", "c", "xa", "gas"}) {
		SCOPED_TRACE(d);
		Result r = runrawfont(dir(), {"-q", "-c", "latin1", "-a", d, "f.psf"});
		ASSERT_EQ(r.status, 0) << r.err;
		std::istringstream in(r.out);
		for (std::string l; std::getline(in, l);)
			ASSERT_TRUE(l.empty() || l.back() != '\\') << l;
		EXPECT_NE(r.out.find("0x5c U+005C"), std::string::npos);
		EXPECT_NE(r.out.find("0x41 'A'"), std::string::npos);
		for (unsigned char ch : r.out)
			ASSERT_TRUE(ch == '\n' || ch == '\t' || (ch >= 0x20 && ch < 0x7f)) << int(ch);
	}
	// xa ends a statement at a colon, also in a comment; a file name may
	// hold a colon, a backslash or a star.
	writefile(dir() + "/a:b*\\", psf1(8, 256, true));
	for (const char *d : {"xa", "nasm", "c"}) {
		Result r = runrawfont(dir(), {"-q", "-c", "latin1", "-a", d, "a:b*\\"});
		ASSERT_EQ(r.status, 0) << r.err;
		std::istringstream in(r.out);
		for (std::string l; std::getline(in, l);) {
			ASSERT_TRUE(l.empty() || l.back() != '\\') << l;
			if (d[0] == 'x') {
				ASSERT_EQ(l.find(':'), std::string::npos) << l;
			}
		}
		EXPECT_NE(r.out.find("font_a_b__"), std::string::npos) << d;
	}
	// Digits and letters are kept, from first to last; their neighbours
	// in ASCII are not.
	writefile(dir() + "/09@AZ[`az{.psf", psf1(8, 256, true));
	Result r = runrawfont(dir(), {"-q", "-c", "latin1", "-a", "nasm", "09@AZ[`az{.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find("\nfont_09_AZ__az_:\n"), std::string::npos) << r.out.substr(0, 400);
}

TEST_F(Asm, LabelsAndOptionsThatGoWithAsm)
{
	struct {
		std::vector<std::string> args;
		int status;
		std::string err;
	} cases[] = {
		{{"-a", "ca65", "--label", "chars_8x8", "f.psf"}, 0, ""},
		{{"-a", "ca65", "--label", "a", "f.psf"}, 2, "'a' is a name that ca65 keeps for itself"},
		{{"-a", "nasm", "--label", "AX", "f.psf"}, 2, "'AX' is a name that nasm keeps for itself"},
		{{"-a", "z80", "--label", "hl", "f.psf"}, 2, "keeps for itself"},
		{{"-a", "c", "--label", "int", "f.psf"}, 2, "keeps for itself"},
		{{"-a", "motorola", "--label", "d0", "f.psf"}, 2, "keeps for itself"},
		{{"-a", "nasm", "--label", "9lives", "f.psf"}, 2, "--label takes an identifier"},
		{{"-a", "nasm", "--label", "my-font", "f.psf"}, 2, "--label takes an identifier"},
		{{"-a", "nasm", "--label", std::string(65, 'x'), "f.psf"}, 2, "--label takes an identifier"},
		{{"-a", "nasm", "--label", std::string(64, 'x'), "f.psf"}, 0, ""},
		{{"-a", "masm", "f.psf"},
		 2,
		 "unknown dialect 'masm' (ca65, acme, xa, nasm, gas, motorola, z80, c, gfx)"},
		{{"--bits", "lsb", "f.psf"}, 2, "go with --asm"},
		{{"--columns", "f.psf"}, 2, "go with --asm"},
		{{"--label", "x", "f.psf"}, 2, "go with --asm"},
		{{"--range", "1-2", "f.psf"}, 2, "go with --asm"},
		{{"--scanrows", "f.psf"}, 2, "go with --asm"},
		{{"-a", "nasm", "--bits", "mid", "f.psf"}, 2, "--bits takes msb or lsb"},
		{{"-a", "nasm", "--range", "5-4", "f.psf"}, 2, "--range takes FIRST-LAST"},
		{{"-a", "nasm", "--range", "0-256", "f.psf"}, 2, "--range takes FIRST-LAST"},
		{{"-a", "nasm", "--range", "7x", "f.psf"}, 2, "--range takes FIRST-LAST or one code"},
		{{"-a", "nasm", "--label", "", "f.psf"}, 2, "--label takes an identifier"},
		{{"-a", "NASM", "--label", "ax", "f.psf"}, 2, "'ax' is a name that nasm keeps for itself"},
		{{"--scale", "2", "f.psf"}, 2, "--scale goes with --sheet"},
		{{"--section", "x", "f.psf"}, 2, "go with --asm"},
		{{"--align", "2", "f.psf"}, 2, "go with --asm"},
		{{"--progmem", "f.psf"}, 2, "go with --asm"},
		{{"--header", "f.h", "f.psf"}, 2, "go with --asm"},
		{{"-a", "acme", "--section", "x", "f.psf"}, 2, "--section: acme has no sections"},
		{{"-a", "xa", "--section", "x", "f.psf"}, 2, "--section: xa has only its four fixed segments"},
		{{"-a", "z80", "--section", "x", "f.psf"}, 2, "--section: z80asm and pasmo have no sections"},
		{{"-a", "gfx", "--align", "2", "f.psf"},
		 2,
		 "--align: the Adafruit GFX font format keeps its data in PROGMEM"},
		{{"-a", "gas", "--section", "a b", "f.psf"}, 2, "--section takes a name of letters"},
		{{"-a", "gas", "--section", "", "f.psf"}, 2, "--section takes a name of letters"},
		{{"-a", "gas", "--section", std::string(65, 's'), "f.psf"}, 2, "--section takes a name of letters"},
		{{"-a", "gas", "--section", "$az._AZ09", "f.psf"}, 0, ""},
		{{"-a", "gas", "--section", "a`", "f.psf"}, 2, "--section takes a name of letters"},
		{{"-a", "gas", "--section", "a{", "f.psf"}, 2, "--section takes a name of letters"},
		{{"-a", "gas", "--section", "a@", "f.psf"}, 2, "--section takes a name of letters"},
		{{"-a", "gas", "--section", "a[", "f.psf"}, 2, "--section takes a name of letters"},
		{{"-a", "gas", "--section", "a/", "f.psf"}, 2, "--section takes a name of letters"},
		{{"-a", "gas", "--section", "a:", "f.psf"}, 2, "--section takes a name of letters"},
		{{"-a", "gas", "--section", std::string(64, 's'), "f.psf"}, 0, ""},
		{{"-a", "nasm", "--range", "256", "f.psf"}, 2, "--range takes FIRST-LAST or one code"},
		{{"-a", "nasm", "--align", "3", "f.psf"}, 2, "--align takes a power of two from 1 to 4096"},
		{{"-a", "nasm", "--align", "8192", "f.psf"}, 2, "--align takes a power of two"},
		{{"-a", "nasm", "--align", "0", "f.psf"}, 2, "--align takes a power of two"},
		{{"-a", "nasm", "--align", "4096", "f.psf"}, 0, ""},
		{{"-a", "nasm", "--align", "1", "f.psf"}, 0, ""},
		{{"-a", "nasm", "--progmem", "f.psf"}, 2, "--header and --progmem go with --asm c"},
		{{"-a", "gfx", "--header", "f.h", "f.psf"}, 2, "--header and --progmem go with --asm c"},
		{{"-a", "c", "--header", "-", "f.psf"}, 2, "--header names a file"},
		{{"-a", "c", "--progmem", "--section", "x", "f.psf"},
		 2,
		 "--progmem puts the tables in a section of its own"},
		{{"-a", "gfx", "--columns", "f.psf"}, 2, "--asm gfx has a layout of its own"},
		{{"-a", "gfx", "--scanrows", "f.psf"}, 2, "--asm gfx has a layout of its own"},
		{{"-a", "gfx", "--bits", "lsb", "f.psf"}, 2, "--asm gfx has a layout of its own"},
		{{"-a", "gfx", "--bits", "msb", "f.psf"}, 0, ""},
		{{"-a", "nasm", "-t", "f.psf"}, 2, "give one"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[c.args.size() - 2]);
		Result r = runrawfont(dir(), c.args);
		EXPECT_EQ(r.status, c.status) << r.err;
		EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
	}
	// The default label: the file name made an identifier, prefixed.
	Result r = runrawfont(dir(), {"-q", "-a", "ca65", "f.psf"});
	EXPECT_NE(r.out.find("\n\t.export font_f\n"), std::string::npos);
	r = runrawfont(dir(), {"-q", "-a", "ca65", "-"}, psf1(8, 256, false));
	EXPECT_NE(r.out.find("\nfont:\n"), std::string::npos);
	// Source text may go to a terminal.
	EXPECT_EQ(runrawfont(dir(), {"-q", "-a", "c", "f.psf"}, "", Out::tty).status, 0);
	// The help, made of the options table, to a full disk: a failed write.
	EXPECT_EQ(runrawfont(dir(), {"--help"}, "", Out::devfull).status, 1);
}

} // namespace

namespace {

// The header and the scan-row comments
// of rows wider than 8, and columns cut to a cell narrower than the font.
TEST_F(Asm, WideHeaderScanrowsAndColumns)
{
	Result r = runrawfont(dir(), {"-q", "-a", "nasm", "w12.psf"});
	EXPECT_NE(r.out.find(" of 10 bytes, 2 bytes a row, code page font"), std::string::npos) << r.out.substr(0, 200);
	r = runrawfont(dir(), {"-q", "-a", "nasm", "w8.psf"});
	EXPECT_NE(r.out.find(" of 5 bytes, a byte a row, code page font"), std::string::npos) << r.out.substr(0, 200);
	r = runrawfont(dir(), {"-q", "-a", "nasm", "--scanrows", "--range", "0x41-0x41", "w12.psf"});
	std::string raw = runrawfont(dir(), {"-q", "w12.psf"}).out;
	std::string pic;
	for (int x = 0; x < 12; x++)
		pic += static_cast<unsigned char>(raw[static_cast<size_t>(0x41 * 10 + x / 8)]) >> (7 - x % 8) & 1 ? '#'
														  : '.';
	EXPECT_NE(r.out.find(" ; " + pic + " 0x41\n"), std::string::npos) << r.out;
	// Columns of a 12-wide font cut to a cell of 10: 10 columns a band.
	r = runrawfont(dir(), {"-q", "-a", "nasm", "--columns", "--cell-width", "10", "--crop", "w12.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(datalines(r.out).size(), 256u * 10);
	r = runrawfont(dir(), {"-q", "-a", "nasm", "--columns", "w12.psf"});
	EXPECT_EQ(datalines(r.out).size(), 256u * 12);
	// A font of no glyph the page has: the cell's 8 columns, blank.
	std::string han =
		"STARTFONT 2.1\nFONT -test-han-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
		"FONTBOUNDINGBOX 8 8 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT 6\nFONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\n"
		"CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\nSTARTCHAR uni4E00\nENCODING 19968\nSWIDTH 750 0\nDWIDTH 8 0\n"
		"BBX 8 1 0 2\nBITMAP\nFF\nENDCHAR\nENDFONT\n";
	writefile(dir() + "/han.bdf", han);
	r = runrawfont(dir(), {"-q", "-c", "latin1", "-a", "nasm", "--columns", "han.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(datalines(r.out).size(), 256u * 8);
}

} // namespace

namespace {

// The table and its widths in a section of its own, on an aligned
// address, with its sizes beside it: each assembler and linker places it, and a line of the
// dialect's own after the table reads the size symbols back as bytes.
// The ELF ones say the section's alignment; the others start at address
// 1, so that the alignment pads 255 bytes before the font.
struct Placed {
	const char *name, *dialect, *needs, *script;
	size_t pad;
	const char *data; // the dialect's data directive, or null (C)
};
#define ELF(as, objcopy)                                                                                               \
	as " -o o.o s.src && readelf -SW o.o | grep -qE ' fontdata +PROGBITS .* 256$' && " objcopy                     \
	   " -O binary -j fontdata o.o out.bin"
const Placed placed[] = {
	{"ca65", "ca65", "ca65 ld65",
	 "printf 'MEMORY { M: start=1, size=$10000, file=%%O; }\\nSEGMENTS { fontdata: load=M, type=ro, align=$100; }\\n' >ld.cfg && "
	 "ca65 -o o.o s.src && ld65 -C ld.cfg -o out.bin o.o",
	 255, ".byte"},
	{"acme", "acme", "acme", "(echo '* = 1'; cat s.src) >a.src && acme -o out.bin --format plain a.src", 255,
	 "!byte"},
	{"xa", "xa", "xa", "(echo '* = 1'; cat s.src) >a.src && xa -o out.bin a.src", 255, ".byt"},
	{"nasm bin", "nasm", "nasm", "nasm -f bin -o out.bin s.src", 0, "db"},
	{"nasm elf", "nasm", "nasm readelf objcopy", ELF("nasm -f elf64", "objcopy"), 0, "db"},
	{"gas x86-64", "gas", "as readelf objcopy", ELF("as", "objcopy"), 0, ".byte"},
	{"gas m68k", "gas", "m68k-linux-gnu-as readelf m68k-linux-gnu-objcopy",
	 ELF("m68k-linux-gnu-as", "m68k-linux-gnu-objcopy"), 0, ".byte"},
	{"motorola", "motorola", "m68k-linux-gnu-as readelf m68k-linux-gnu-objcopy",
	 ELF("m68k-linux-gnu-as --mri", "m68k-linux-gnu-objcopy"), 0, "dc.b"},
	{"z80asm", "z80", "z80asm", "(printf '\\torg 1\\n'; cat s.src) >a.src && z80asm -o out.bin a.src", 255, "defb"},
	{"pasmo", "z80", "pasmo", "(printf '\\torg 1\\n'; cat s.src) >a.src && pasmo a.src out.bin", 255, "defb"},
	{"gcc", "c", "gcc readelf objcopy", ELF("gcc -x c -std=c99 -Wall -Wextra -pedantic -Werror -c", "objcopy"), 0,
	 nullptr},
	{"g++", "c", "g++ readelf objcopy", ELF("g++ -x c++ -Wall -Wextra -pedantic -Werror -c", "objcopy"), 0,
	 nullptr},
};
#undef ELF

TEST_F(Asm, SizesSectionAndAlignmentThroughEveryAssembler)
{
	std::string raw = runrawfont(dir(), {"-q", "f.psf"}).out, printable = raw.substr(0x20 * 8, 95 * 8);
	for (const Placed &p : placed) {
		SCOPED_TRACE(p.name);
		Tool t{p.name, p.dialect, p.needs, p.script};
		if (!usable(t))
			continue;
		std::vector<std::string> args{"-q",      "-a",        p.dialect, "--label", "glyphs",
					      "--range", "0x20-0x7e", "--align", "256",     "--proportional"};
		if (p.pad == 0 || p.dialect[0] == 'c') // the ones with sections
			args.insert(args.end(), {"--section", "fontdata"});
		args.push_back("f.psf");
		Result r = runrawfont(dir(), args);
		ASSERT_EQ(r.status, 0) << r.err;
		std::string src = r.out, tail;
		if (p.data) {
			src += std::string("\t") + p.data +
			       " glyphs_width,glyphs_height,glyphs_count,glyphs_bytes,glyphs_first\n";
			tail = std::string{8, 8, 95, 8, 32};
		} else {
			src += "typedef char sizes[GLYPHS_WIDTH == 8 && GLYPHS_HEIGHT == 8 && GLYPHS_COUNT == 95 && "
			       "GLYPHS_BYTES == 8 && GLYPHS_FIRST == 32 ? 1 : -1];\n";
		}
		// the widths table after the glyphs, in their section (a C
		// compiler may align it: zeros between the two)
		std::string got = assemble(t, src, "glyphs"), head = std::string(p.pad, '\0') + printable,
			    end = std::string(95, 8) + tail;
		ASSERT_GE(got.size(), head.size() + end.size());
		EXPECT_TRUE(got.substr(0, head.size()) == head);
		EXPECT_TRUE(got.substr(got.size() - end.size()) == end);
		std::string between = got.substr(head.size(), got.size() - head.size() - end.size());
		EXPECT_EQ(between, std::string(p.data ? 0 : between.size(), '\0'));
		EXPECT_LT(between.size(), 32u);
	}
	// The dialects without sections take none, and say so; the ones with
	// them write the assembler's read-only data without --section.
	for (auto [d, line] : {std::pair{"ca65", "\t.segment \"RODATA\"\nglyphs:\n"},
			       {"nasm", "\tsection .rodata\nglyphs:\n"},
			       {"gas", "\t.section .rodata,\"a\"\nglyphs:\n"},
			       {"motorola", "\tSECTION .rodata,,R\nglyphs\n"}}) {
		Result r = runrawfont(dir(), {"-q", "-a", d, "--label", "glyphs", "f.psf"});
		EXPECT_NE(r.out.find(line), std::string::npos) << d;
	}
	for (const char *d : {"acme", "xa", "z80", "c"})
		EXPECT_EQ(runrawfont(dir(), {"-q", "-a", d, "f.psf"}).out.find("ection"), std::string::npos) << d;
}

// -n 128 writes 128 glyphs in every dialect, its range the glyphs written.
TEST_F(Asm, HalfAFontInEveryDialect)
{
	std::string raw = runrawfont(dir(), {"-q", "-n", "128", "f.psf"}).out;
	ASSERT_EQ(raw.size(), 128u * 8);
	for (const Tool &t : tools) {
		SCOPED_TRACE(t.name);
		if (!usable(t))
			continue;
		Result r = runrawfont(dir(), {"-n", "128", "-a", t.dialect, "--label", "glyphs", "f.psf"});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find("256 glyphs of 8 rows read, 128 written\n"), std::string::npos) << r.err;
		EXPECT_EQ(assemble(t, r.out, "glyphs"), raw);
	}
	Result r = runrawfont(dir(), {"-q", "-n", "128", "-a", "gfx", "f.psf"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find(", 0x00, 0x7f, 8 };\n"), std::string::npos);
}

// Runs a shell script in a folder of its own; its output.
Result shell(const std::string &name, const std::string &script)
{
	std::string d = dir() + "/" + name;
	mkdir(d.c_str(), 0755);
	return runprog("/bin/sh", d, {"-c", script});
}

bool need(const char *progs)
{
	Tool t{progs, "", progs, ""};
	return usable(t);
}

// The C source and its header: two files that include the header link
// into one program (C and C++), which reads the table and its sizes; the
// header is an output of the run, refused where it is another.
TEST_F(Asm, CSourceAndHeaderLinkFromTwoFiles)
{
	std::string raw = runrawfont(dir(), {"-q", "f.psf"}).out;
	std::string d = dir() + "/twounits";
	mkdir(d.c_str(), 0755);
	Result r = runrawfont(d, {"-q", "-a", "c", "--proportional", "--label", "glyphs", "--range", "0x41-0x5a", "-o",
				  "font.c", "--header", "font.h", "../f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string header = readfile(d + "/font.h"), source = readfile(d + "/font.c");
	EXPECT_EQ(header.find("#ifndef FONT_H\n#define FONT_H\n"), header.find('\n') + 1) << header;
	EXPECT_NE(
		header.find(
			"#define GLYPHS_WIDTH 8\n#define GLYPHS_HEIGHT 8\n#define GLYPHS_COUNT 26\n#define GLYPHS_BYTES 8\n"
			"#define GLYPHS_FIRST 65\n#define GLYPHS_GLYPHS GLYPHS_COUNT /* its earlier name */\n"
			"extern const unsigned char glyphs[26][8];\n"
			"extern const unsigned char glyphs_widths[26];\n"),
		std::string::npos)
		<< header;
	EXPECT_NE(source.find("\n#include \"font.h\"\n"), std::string::npos);
	EXPECT_EQ(source.find("#define"), std::string::npos);
	writefile(d + "/main.c",
		  "#include <stdio.h>\n#include \"font.h\"\nint other(void);\n"
		  "int main(void) { printf(\"%d %d %d %d %d %d %d\\n\", GLYPHS_WIDTH, GLYPHS_HEIGHT, GLYPHS_COUNT, "
		  "GLYPHS_BYTES, GLYPHS_FIRST, glyphs[1][2] + other(), glyphs_widths[3]); return 0; }\n");
	writefile(d + "/other.c", "#include \"font.h\"\nint other(void) { return glyphs[0][0]; }\n");
	std::string want = "8 8 26 8 65 " +
			   std::to_string(static_cast<unsigned char>(raw[0x42 * 8 + 2]) +
					  static_cast<unsigned char>(raw[0x41 * 8])) +
			   " 8\n";
	for (const char *cc : {"gcc -std=c99 -x c", "g++ -x c++"}) {
		SCOPED_TRACE(cc);
		if (!need(cc[0] == 'g' && cc[1] == 'c' ? "gcc" : "g++"))
			continue;
		r = shell("twounits",
			  std::string(cc) + " -Wall -Wextra -pedantic -Werror -o prog main.c other.c font.c && ./prog");
		EXPECT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(r.out, want);
	}
	// The header is an output: never the font, nor the other output.
	r = runrawfont(d, {"-q", "-a", "c", "-o", "font.c", "--header", "font.c", "../f.psf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("--header"), std::string::npos) << r.err;
	r = runrawfont(d, {"-q", "-a", "c", "-o", "x.c", "--header", "../f.psf", "../f.psf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(readfile(dir() + "/f.psf"), psf1(8, 256, true));
	// The guard of a name that is no identifier.
	r = runrawfont(d, {"-q", "-a", "c", "-o", "x.c", "--header", "8-bit font.h", "../f.psf"});
	EXPECT_NE(readfile(d + "/8-bit font.h").find("#ifndef H_8_BIT_FONT_H\n"), std::string::npos);
	r = runrawfont(d, {"-q", "-a", "c", "-o", "x.c", "--header", "az09.h", "../f.psf"});
	EXPECT_NE(readfile(d + "/az09.h").find("#ifndef AZ09_H\n"), std::string::npos);
}

// --progmem: avr-gcc keeps the tables in program memory, byte for byte
// the font; the same file builds on a PC as plain const.
TEST_F(Asm, ProgmemForAvr)
{
	std::string raw = runrawfont(dir(), {"-q", "f.psf"}).out;
	std::string d = dir() + "/avr";
	mkdir(d.c_str(), 0755);
	Result r = runrawfont(d, {"-q", "-a", "c", "--progmem", "--proportional", "--label", "glyphs", "-o", "font.c",
				  "--header", "font.h", "../f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	if (need("avr-gcc avr-objcopy")) {
		r = shell("avr", "avr-gcc -mmcu=atmega328p -Os -Wall -Wextra -Werror -c -o font.o font.c && "
				 "avr-objcopy -O binary -j .progmem.data font.o out.bin");
		EXPECT_EQ(r.status, 0) << r.err;
		std::string got = readfile(d + "/out.bin"); // the two tables, in the compiler's order
		EXPECT_EQ(got.size(), raw.size() + 256);
		EXPECT_TRUE(got.find(raw) != std::string::npos &&
			    got.find(std::string(256, '\x08')) != std::string::npos);
	}
	if (need("gcc objcopy")) {
		r = shell(
			"avr",
			"gcc -std=c99 -Wall -Wextra -pedantic -Werror -c -o pc.o font.c && objcopy -O binary -j .rodata pc.o pc.bin");
		EXPECT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(readfile(d + "/pc.bin"), raw + std::string(256, '\x08'));
	}
}

// The examples of docs/rawfont.md, each through the real tools: a C64 character set
// through ca65 and ld65's c64 configuration into RODATA, and an SSD1306
// font in column order with a header for Arduino.
TEST_F(Asm, ExamplesOfTheDocs)
{
	std::string vga8 = "/usr/share/consolefonts/Lat15-VGA8.psf.gz";
	std::string x5x7 = "/usr/share/fonts/X11/misc/5x7.pcf.gz";
	NEED(vga8);
	NEED(x5x7);
	std::string d = dir() + "/readme";
	mkdir(d.c_str(), 0755);
	std::string raw = runrawfont(d, {"-q", "-n", "128", vga8}).out;
	ASSERT_EQ(raw.size(), 128u * 8);
	if (need("cl65")) {
		Result r =
			runrawfont(d, {"-q", "-a", "ca65", "--label", "charset", "-n", "128", "-o", "charset.s", vga8});
		ASSERT_EQ(r.status, 0) << r.err;
		writefile(
			d + "/main.s",
			"\t.forceimport __STARTUP__\n\t.export _main\n\t.import charset\n_main:\tlda charset\n\trts\n");
		r = shell("readme",
			  "cl65 -t c64 -o prog.prg -Ln labels -m map main.s charset.s && grep -E '^RODATA ' map && "
			  "grep -E '\\.charset$' labels");
		ASSERT_EQ(r.status, 0) << r.err;
		// "RODATA  0008A4  000CA3  000400  00001", and "al 0008A4 .charset"
		std::istringstream lines(r.out);
		std::string segment, start, al, at;
		lines >> segment >> start;
		std::getline(lines, al);
		lines >> al >> at;
		EXPECT_EQ(start, at) << r.out; // the charset starts RODATA
		unsigned long addr = std::stoul(at, nullptr, 16);
		std::string prg = readfile(d + "/prog.prg");
		ASSERT_GE(prg.size(), addr - 0x801 + 2 + raw.size());
		EXPECT_EQ(prg.substr(0, 2), std::string("\x01\x08", 2));
		EXPECT_EQ(prg.substr(addr - 0x801 + 2, raw.size()), raw);
	}
	if (need("avr-gcc avr-objcopy nasm")) {
		Result r = runrawfont(d, {"-q", "-a", "c", "--columns", "--progmem", "--range", "0x20-0x7e", "--label",
					  "font5x7", "-o", "font5x7.c", "--header", "font5x7.h", x5x7});
		ASSERT_EQ(r.status, 0) << r.err;
		std::string cols = runrawfont(d, {"-q", "-a", "nasm", "--columns", "--range", "0x20-0x7e", x5x7}).out;
		writefile(d + "/cols.asm", cols);
		writefile(d + "/sketch.c",
			  "#include \"font5x7.h\"\nunsigned char column(unsigned char ch, unsigned char x)\n"
			  "{ return pgm_read_byte(&font5x7[ch - FONT5X7_FIRST][x]); }\n");
		r = shell(
			"readme",
			"nasm -f bin -o cols.bin cols.asm && avr-gcc -mmcu=atmega328p -Os -Wall -Werror -o sketch.elf "
			"-nostartfiles -Wl,--unresolved-symbols=ignore-all sketch.c font5x7.c && "
			"avr-objcopy -O binary -j .text sketch.elf all.bin && avr-gcc -mmcu=atmega328p -c -o f.o font5x7.c && "
			"avr-objcopy -O binary -j .progmem.data f.o out.bin && cmp out.bin cols.bin");
		EXPECT_EQ(r.status, 0) << r.out << r.err;
		EXPECT_EQ(readfile(d + "/out.bin").size(), 95u * 5);
	}
}

} // namespace
