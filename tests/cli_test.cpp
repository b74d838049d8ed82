// The program end to end: command lines against fixture fonts, judged on
// standard output, standard error and exit status together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"

namespace {

std::string dir;

// The fixture fonts, by name; every one is zeros unless said otherwise.
void makefixtures()
{
	dir = maketempdir();
	std::string seq;
	for (int i = 0; i < 256; i++)
		seq += static_cast<char>(i);
	struct {
		const char *name;
		std::string data;
	} files[] = {
		{"empty", ""},
		{"short", std::string(100, '\0')},
		{"half", std::string(4096, '\0')}, // 128 glyphs of 32 rows
		{"between", std::string(4097, '\0')},
		{"full", std::string(8192, '\0')}, // 256 glyphs of 32 rows
		{"long", std::string(8195, '\0')},
		{"h64full", std::string(16384, '\0')}, // 256 glyphs of 64 rows
		{"-q", std::string(4096, '\0')},
		{"-4x", std::string(4096, '\0')},
		{"-hx", std::string(4096, '\0')},
		{"seq", seq}, // byte i is i: 128 glyphs of 2 rows, or 256 of 1
	};
	for (auto &f : files)
		writefile(dir + "/" + f.name, f.data);
}

// Splits a command line at spaces; '...' quotes a word, '' is empty.
std::vector<std::string> split(const std::string &s)
{
	std::vector<std::string> v;
	std::string w;
	bool inword = false, quoted = false;
	for (char c : s) {
		if (c == '\'') {
			quoted = !quoted;
			inword = true;
		} else if (c == ' ' && !quoted) {
			if (inword)
				v.push_back(w);
			w.clear();
			inword = false;
		} else {
			w += c;
			inword = true;
		}
	}
	if (inword)
		v.push_back(w);
	return v;
}

const std::string zero = "\t\tbyte\t%00000000\t' ........\n";

std::string glyph(const char *hex)
{
	return std::string("\n\t\t\t\t' chr$(") + hex + ")\n";
}
std::string scanrow(const char *n)
{
	return std::string("\n\t\t\t\t' scanrow ") + n + "\n";
}

long lines(const std::string &s)
{
	return std::count(s.begin(), s.end(), '\n');
}

class Cli : public ::testing::Test {
protected:
	static void SetUpTestSuite() { makefixtures(); }
};

// Where a row's standard output is onoff's usage line (read from onoff).
const std::string usageline = "(the usage line)";

// One command line a row.  With status 1 standard output must be exactly
// `head` (usage() for usageline); with status 0 it must begin with
// `head`, hold `lines` lines and contain `has`.  Standard error must be
// exactly `err`.
struct Case {
	const char *name, *args;
	int status;
	std::string head;
	long lines;
	const char *has, *err;
};

const Case cases[] = {
	{"no arguments", "", 1, usageline, 1, "", ""},
	{"options only", "-4 -r", 1, "", 0, "", "No filename found\n"},
	{"missing file", "-4 nosuch", 1, "", 0, "", "Cannot open 'nosuch'\n"},
	{"unknown dash argument is a file name", "-x", 1, "", 0, "", "Cannot open '-x'\n"},
	{"dash-named file converts", "-q", 0, glyph("00") + zero, 128 * 34, "chr$(7f)", ""},
	{"later file name wins", "nosuch half", 0, glyph("00") + zero, 128 * 34, "", ""},
	{"later missing file name wins", "half nosuch", 1, "", 0, "", "Cannot open 'nosuch'\n"},
	{"a directory cannot be read", ".", 1, "", 0, "", "Cannot read '.'\n"},

	// The size rule at the default height of 32.
	{"half set", "half", 0, glyph("00") + zero, 128 * 34, "chr$(7f)", ""},
	{"half set after -f", "-f half", 0, glyph("00") + zero, 128 * 34, "chr$(7f)", ""},
	{"full set prints 128", "full", 0, glyph("00") + zero, 128 * 34, "chr$(7f)", ""},
	{"full set after -f prints 256", "full -f", 0, glyph("00") + zero, 256 * 34, "chr$(ff)", ""},
	{"longer file is a full set", "-f long", 0, glyph("00") + zero, 256 * 34, "chr$(ff)", ""},
	{"between the sizes", "between", 1, "", 0, "", ""},
	{"short file", "-f short", 1, "", 0, "", ""},
	{"empty file", "empty", 1, "", 0, "", ""},
	{"scan-row order", "-r half", 0, scanrow("0") + zero + zero, 32 * 130, "scanrow 31", ""},

	// Heights.
	{"-h takes an option as its value", "-h -r half", 0, glyph("00") + glyph("01"), 256, "chr$(7f)", ""},
	{"non-numeric height reads nothing", "-h x empty", 0, glyph("00") + glyph("01"), 256, "chr$(7f)", ""},
	{"height 0 in scan-row order prints nothing", "-r -h x empty", 0, "", 0, "", ""},
	{"height with blanks, sign and tail", "-h ' +16x' full", 0, glyph("00"), 128 * 18, "chr$(7f)", ""},
	{"last height wins", "-h 99 -h 16 -f full", 0, glyph("00"), 256 * 18, "chr$(ff)", ""},
	{"height 64 half set", "-f -h 64 full", 0, glyph("00"), 128 * 66, "chr$(7f)", ""},
	{"height 64 full set", "-f -h 64 h64full", 0, glyph("00"), 256 * 66, "chr$(ff)", ""},
	{"height above the limit", "-h 65 h64full", 1, "", 0, "", "Bad height '65' (0 to 64)\n"},
	{"negative height", "-h -1 half", 1, "", 0, "", "Bad height '-1' (0 to 64)\n"},
	{"height past int does not wrap", "-h 4294967312 half", 1, "", 0, "", "Bad height '4294967312' (0 to 64)\n"},
	{"bad height before the file", "-h 99 nosuch", 1, "", 0, "", "Bad height '99' (0 to 64)\n"},
	{"bad height without a file", "-h 99", 1, "", 0, "", "Bad height '99' (0 to 64)\n"},

	// Values are decimal, also with leading zeros.
	{"height 08 is 8", "-h 08 -f full", 0, glyph("00"), 256 * 10, "chr$(ff)", ""},
	{"height 010 is 10", "-h 010 -f full", 0, glyph("00"), 256 * 12, "chr$(ff)", ""},
	{"height 0x10 is 0", "-h 0x10 -f full", 0, glyph("00") + glyph("01"), 256, "chr$(7f)", ""},

	// Options are whole arguments: these are file names.
	{"-4x is a file name", "-4x", 0, glyph("00") + zero, 128 * 34, "", ""},
	{"-hx is a file name", "-hx", 0, glyph("00") + zero, 128 * 34, "", ""},

	// Shifts.
	{"shift 0", "-s 0 -h 2 seq", 0, glyph("00") + zero + "\t\tbyte\t%10000000\t' .......#\n", 128 * 4, "", ""},
	{"shift 31", "-s 31 -h 2 seq", 0, glyph("00") + zero + zero, 128 * 4, "", ""},
	{"shift 32", "-s 32 half", 1, "", 0, "", "Bad shift '32' (0 to 31)\n"},
	{"negative shift", "-s -1 half", 1, "", 0, "", "Bad shift '-1' (0 to 31)\n"},
	{"shift past int", "-s 99999999999 half", 1, "", 0, "", "Bad shift '99999999999' (0 to 31)\n"},

	// An option without its value.
	{"-s last", "half -s", 1, usageline, 1, "", ""},
	{"-h last", "-h", 1, usageline, 1, "", ""},
	{"-h last wins over a missing file", "-4 nosuch -h", 1, usageline, 1, "", ""},
	{"-h last wins over a bad value", "-s 40 x -h", 1, usageline, 1, "", ""},
};

TEST_F(Cli, Cases)
{
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.name) + ": onoff " + c.args);
		Result r = run(dir, split(c.args));
		EXPECT_EQ(r.sig, 0);
		EXPECT_EQ(r.status, c.status);
		EXPECT_EQ(r.err, c.err);
		if (c.status) {
			EXPECT_EQ(r.out, c.head == usageline ? usage() : c.head);
			continue;
		}
		EXPECT_EQ(r.out.substr(0, c.head.size()), c.head);
		EXPECT_EQ(lines(r.out), c.lines);
		EXPECT_NE(r.out.find(c.has), std::string::npos);
	}
}

// How single rows print: the byte is glyph 0 of a one-row font.
TEST_F(Cli, RowLines)
{
	struct {
		unsigned byte;
		const char *opts, *line;
	} rows[] = {
		{0xc0, "", "byte\t%00000011\t' ##......"},
		{0x18, "", "byte\t%00011000\t' ...##..."},
		{0x81, "", "byte\t%10000001\t' #......#"},
		{0xff, "", "byte\t%11111111\t' ########"},
		{0x00, "", "byte\t%00000000\t' ........"},
		{0x12, "", "byte\t%01001000\t' ...#..#."},
		{0xc0, "-4", "word\t%1010101010101111\t' ##......"},
		{0x18, "-4", "word\t%1010101111101010\t' ...##..."},
		{0x81, "-4", "word\t%1110101010101011\t' #......#"},
		{0xc0, "-s 1", "byte\t%00000110\t' .##....."},
		{0x18, "-s 1", "byte\t%00110000\t' ....##.."},
		{0x81, "-s 1", "byte\t%00000010\t' .#......"},
		{0xff, "-s 8", "byte\t%00000000\t' ........"},
		{0xff, "-s 7", "byte\t%10000000\t' .......#"},
		{0x81, "-4 -s 1", "word\t%1010101010101110\t' .#......"},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.opts);
		std::string font(128, '\0');
		font[0] = static_cast<char>(row.byte);
		writefile(dir + "/row", font);
		std::vector<std::string> args = split(std::string(row.opts) + " -h 1 row");
		Result r = run(dir, args);
		ASSERT_EQ(r.status, 0);
		std::string want = glyph("00") + "\t\t" + row.line + "\n" + glyph("01");
		EXPECT_EQ(r.out.substr(0, want.size()), want);
	}
}

// The whole layout of a small font, every byte value once.
TEST_F(Cli, GoldenGlyphOrder)
{
	Result r = run(dir, {"-h", "2", "seq"});
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, readfile(TESTDATA "/seq-h2.out"));
}

TEST_F(Cli, ScanRowOrderWalksGlyphsWithinARow)
{
	const std::string one = "\t\tbyte\t%10000000\t' .......#\n";
	const std::string two = "\t\tbyte\t%01000000\t' ......#.\n";
	Result r = run(dir, {"-r", "-f", "-h", "1", "seq"});
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out.substr(0, scanrow("0").size() + 3 * zero.size()), scanrow("0") + zero + one + two);
	EXPECT_EQ(lines(r.out), 2 + 256);
	EXPECT_EQ(r.out.substr(r.out.size() - zero.size()), "\t\tbyte\t%11111111\t' ########\n");

	r = run(dir, {"-h", "2", "-r", "seq"});
	EXPECT_EQ(r.out.substr(0, scanrow("0").size() + 2 * zero.size()), scanrow("0") + zero + two);
	EXPECT_EQ(lines(r.out), 2 * (2 + 128));
	EXPECT_NE(r.out.find(scanrow("1") + one), std::string::npos);
}

// What the output must be, written out plainly from the format, for
// whole outputs compared byte for byte.
std::string expected(const std::string &font, int fonth, int chars, bool rows, bool words, int shr)
{
	auto line = [&](int g, int r) {
		unsigned b = static_cast<unsigned char>(font[static_cast<size_t>(g * fonth + r)]) >> shr & 0xff;
		std::string digits, pic;
		for (int c = 7; c >= 0; c--) // the digits read as the picture reversed
			digits += words ? (b >> (7 - c) & 1 ? "11" : "10") : (b >> (7 - c) & 1 ? "1" : "0");
		for (int c = 0; c < 8; c++)
			pic += b >> (7 - c) & 1 ? '#' : '.';
		return std::string("\t\t") + (words ? "word" : "byte") + "\t%" + digits + "\t' " + pic + "\n";
	};
	std::string out;
	char h[32];
	for (int a = 0; a < (rows ? fonth : chars); a++) {
		snprintf(h, sizeof h, rows ? "\n\t\t\t\t' scanrow %d\n" : "\n\t\t\t\t' chr$(%02x)\n", a);
		out += h;
		for (int k = 0; k < (rows ? chars : fonth); k++)
			out += rows ? line(k, a) : line(a, k);
	}
	return out;
}

// Outputs of several 64 KiB blocks, with either line length meeting the
// end of a block at many places: every byte as the format says.
TEST_F(Cli, WholeOutputsAcrossBlockEdges)
{
	std::string font;
	for (int i = 0; i < 256 * 64; i++)
		font += static_cast<char>(i * 37 + i / 256);
	writefile(dir + "/mixed", font);
	struct {
		int h, chars;
		bool rows, words;
		int shr;
	} runs[] = {
		{32, 256, true, true, 0},   {29, 128, false, true, 0}, {32, 256, false, false, 0},
		{64, 256, true, false, 3},  {64, 256, false, true, 1}, {61, 256, true, true, 0},
		{37, 256, false, false, 0}, {9, 256, true, true, 0},
	};
	for (auto &c : runs) {
		std::vector<std::string> args = {"-h", std::to_string(c.h), "-s", std::to_string(c.shr), "-f"};
		if (c.rows)
			args.push_back("-r");
		if (c.words)
			args.push_back("-4");
		std::string name = c.chars == 128 ? "half" + std::to_string(c.h) : "mixed";
		if (c.chars == 128)
			writefile(dir + "/" + name, font.substr(0, static_cast<size_t>(128 * c.h)));
		args.push_back(name);
		SCOPED_TRACE(c.h);
		Result r = run(dir, args);
		ASSERT_EQ(r.status, 0);
		std::string want = expected(font, c.h, c.chars, c.rows, c.words, c.shr);
		ASSERT_GT(want.size(), 65536u);
		ASSERT_EQ(r.out.size(), want.size());
		EXPECT_TRUE(r.out == want)
			<< "first difference at "
			<< std::mismatch(want.begin(), want.end(), r.out.begin()).first - want.begin();
	}
}

// A console font or a gzip file given to onoff: a note on standard
// error, and the output and the status of any file.
TEST_F(Cli, HintsAtRawfont)
{
	std::string psf = std::string("\x36\x04\x00\x08", 4) + std::string(2048, '\0');
	writefile(dir + "/font.psf", psf);
	writefile(dir + "/font.gz", std::string("\x1f\x8b\x08", 3) + std::string(2045, '\0'));
	for (const char *f : {"font.psf", "font.gz"}) {
		Result r = run(dir, {"-h", "8", f});
		writefile(dir + "/plain", std::string(2048, '\0'));
		Result p = run(dir, {"-h", "8", "plain"});
		EXPECT_EQ(r.status, p.status) << f;
		EXPECT_EQ(r.out.size(), p.out.size()) << f;
		EXPECT_NE(r.err.find("rawfont"), std::string::npos) << r.err;
		EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
	}
	Result r = run(dir, {"-h", "8", "font.psf"});
	EXPECT_EQ(r.status, 0); // 2052 bytes: a full set of height 8, as for any file
	EXPECT_EQ(r.err, "onoff: 'font.psf' looks like a PSF1 console font, not a raw font; "
			 "rawfont turns it into one: rawfont -o font.bin 'font.psf'\n");
}

TEST_F(Cli, FailedWritesAreNotSuccess)
{
	Result r = run(dir, {"-f", "full"}, Out::devfull);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "Cannot write output: No space left on device\n");

	r = run(dir, {"half"}, Out::closed);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err.rfind("Cannot write output: ", 0), 0u) << r.err;
	EXPECT_EQ(lines(r.err), 1);

	r = run(dir, {"-h", "0", "-r", "empty"}, Out::devfull); // nothing to write
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.err, "");
}

// The hint needs only the magic: a file of the two bytes of a PSF1 or a
// gzip magic is named so too (and, at no size, ends in status 1).
TEST_F(Cli, HintsAtTheShortestFiles)
{
	struct {
		const char *name;
		std::string data, what;
	} files[] = {
		{"two.psf", std::string("\x36\x04", 2), "a PSF1 console font"},
		{"two.gz", std::string("\x1f\x8b", 2), "a gzip-compressed file"},
		{"four.psf", std::string("\x72\xb5\x4a\x86", 4), "a PSF2 console font"},
	};
	for (auto &f : files) {
		writefile(dir + "/" + f.name, f.data);
		Result r = run(dir, {"-h", "8", f.name});
		EXPECT_EQ(r.status, 1) << f.name;
		EXPECT_EQ(r.out, "") << f.name;
		EXPECT_EQ(r.err, std::string("onoff: '") + f.name + "' looks like " + f.what +
					 ", not a raw font; rawfont turns it into one: rawfont -o font.bin '" + f.name +
					 "'\n");
	}
	// Less than the whole magic: no hint.
	for (std::string data : {std::string("\x36"), std::string("\x72\xb5\x4a\x87")}) {
		writefile(dir + "/notquite", data);
		Result r = run(dir, {"-h", "8", "notquite"});
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err, "");
	}
}

// onoff given a console font or a gzip file: a note that rawfont reads
// it, told from the file's first bytes however few the file has.
TEST_F(Cli, HintsFromTheMagicOfAShortFile)
{
	std::string own = maketempdir();
	struct {
		std::string bytes;
		const char *what; // nullptr: no note
	} magics[] = {
		{std::string("\x72\xb5\x4a\x86", 4), "a PSF2 console font"},
		{std::string("\x72\xb5\x4a\x86", 4) + std::string(4, '\0'), "a PSF2 console font"},
		{std::string("\x72\xb5\x4a", 3), nullptr},
		{"\x36\x04", "a PSF1 console font"},
		{"\x36", nullptr},
		{"\x1f\x8b", "a gzip-compressed file"},
		{std::string("\x1f\x8b\x08\x00", 4), "a gzip-compressed file"},
		{"\x1f", nullptr},
	};
	for (const auto &c : magics) {
		writefile(own + "/f", c.bytes);
		Result r = run(own, {"-h", "8", "f"});
		SCOPED_TRACE(c.bytes.size());
		EXPECT_EQ(r.status, 1); // too short for a font, as for any file
		EXPECT_EQ(r.out, "");
		EXPECT_EQ(r.err,
			  c.what ? std::string("onoff: 'f' looks like ") + c.what +
					   ", not a raw font; rawfont turns it into one: rawfont -o font.bin 'f'\n"
				 : "");
	}
}

// onoff's note on a PSF1 font: both of its magic bytes, not the first
// alone, which a raw font's first row may well be.
TEST_F(Cli, HintsAtPsf1OnBothMagicBytesOnly)
{
	std::string own = maketempdir();
	for (const std::string &bytes :
	     {std::string("\x36\x00", 2), std::string("\x36\x05", 2), std::string("\x36\x04\x00", 3) + "x"}) {
		writefile(own + "/f", bytes);
		Result r = run(own, {"-h", "8", "f"});
		SCOPED_TRACE(bytes.size());
		EXPECT_EQ(r.status, 1);
		bool psf1 = bytes[1] == '\x04';
		EXPECT_EQ(
			r.err,
			psf1 ? "onoff: 'f' looks like a PSF1 console font, not a raw font; rawfont turns it into one: "
			       "rawfont -o font.bin 'f'\n"
			     : "");
	}
	// A raw font of 8 rows whose glyph 0 starts with 0x36: no note.
	std::string font(128 * 8, '\0');
	font[0] = '\x36';
	font[1] = '\x18';
	writefile(own + "/raw.bin", font);
	Result r = run(own, {"-h", "8", "raw.bin"});
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.err, "");
}

} // namespace
