// rawfont end to end on fixture fonts that the tests make: every format,
// the code pages, the cell rule, the outputs and every status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>

#include "fixtures.h"

namespace {

std::string dir;

// The fixtures, by name.
void makefixtures()
{
	dir = maketempdir();
	std::string garbage;
	for (int i = 0; i < 3000; i++)
		garbage += static_cast<char>(i * 131 % 251);
	std::string big(65u << 20, '\0');
	const std::string sample = readfile(SOURCE_DIR "/examples/sample.txt");
	std::string psf2lie = psf2(8, 8, false);
	psf2lie.replace(16, 4, "\xff\xff\xff\xff"); // 4 billion glyphs
	std::string psf2hdr = psf2(8, 8, false);
	psf2hdr.replace(8, 4, "\x00\x00\x01\x00", 4); // a header of 64 KiB
	std::string psf2size = psf2(8, 8, false);
	psf2size[20] = 9; // a glyph of 9 bytes, not 8 x 1
	std::string psf2utf = psf2(8, 8, true);
	psf2utf[32 + 256 * 8] = '\x80'; // a continuation byte without its lead
	std::string psf1mode = psf1(8, 256, true), psf2version = psf2(8, 8, false), psf2version255 = psf2(8, 8, false);
	psf1mode[2] = '\x0a'; // 0x08 and a table
	psf2version[4] = 1;
	psf2version255[7] = '\xff';
	std::string gzcut = gz(psf1(8, 256, true));
	gzcut.resize(gzcut.size() / 2);
	std::string bdflong = bdf(), bdfwide = bdf();
	bdflong.replace(bdflong.find("E0\nA0\n"), 6, "E0\nA0\nA0\n"); // "B": 4 rows, BBX 3 high
	bdfwide.replace(bdfwide.find("70\n90\n"), 3, "7000\n"); // "g": a row of 16 pixels, BBX 4 wide
	// A BDF with one line changed: its text, and what it becomes.
	auto bdfwith = [](const std::string &from, const std::string &to) {
		std::string s = bdf();
		s.replace(s.find(from), from.size(), to);
		return s;
	};
	// 200 glyphs of `height` rows (6 + height + 1 lines each from line 12),
	// glyph 150 with `rows` rows, its 7th `wide`; the other rows of 1 or 2
	// digits in no fixed order, as rows are read many at a time.
	auto bdfmany = [](int rows, const std::string &wide, int height = 13) {
		std::string h = std::to_string(height), a = std::to_string(height - 2);
		std::string s = "STARTFONT 2.1\nFONT -test-many-medium-r-normal--" + h + "-120-75-75-c-60-iso10646-1\nSIZE " + h +
				" 75 75\nFONTBOUNDINGBOX 6 " + h + " 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT " + a +
				"\nFONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 200\n";
		static const char *const digits[] = {"0", "A8", "8", "F0", "00", "A"};
		for (int g = 0; g < 200; g++) {
			s += "STARTCHAR c" + std::to_string(g) + "\nENCODING " + std::to_string(32 + g) +
			     "\nSWIDTH 462 0\nDWIDTH 6 0\nBBX 6 " + h + " 0 -2\nBITMAP\n";
			for (int r = 0; r < (g == 150 ? rows : height); r++)
				s += g == 150 && r == 6 ? wide + "\n" : std::string(digits[(g * 7 + r * r + r / 5) % 6]) + "\n";
			s += "ENDCHAR\n";
		}
		return s + "ENDFONT\n";
	};
	// A font's lines ended by CR LF, with `blanks` before it.
	auto crlf = [](const std::string &font, const std::string &blanks) {
		std::string s;
		for (char c : font)
			s += c == '\n' ? blanks + "\r\n" : std::string(1, c);
		return s;
	};
	auto nameless = [](std::string font, const std::string &name) {
		return font.replace(font.find("STARTCHAR B\n"), 12, "STARTCHAR" + name + "\n");
	};
	std::string bdfcrlf = crlf(bdf(), " \t"); // the same font
	struct { const char *name; std::string data; } files[] = {
		{"p1", psf1(8, 256, false)},
		{"p1t", psf1(8, 256, true)},
		{"p1t.gz", gz(psf1(8, 256, true))},
		{"p512", psf1(8, 512, true)},
		{"p2w6", psf2(6, 5, true)},
		{"p2w16", psf2(16, 8, true)},
		{"f.bdf", bdf()},
		{"f.bdf.gz", gz(bdf())},
		{"f.ttf", ttf(1000, {{'A', 100, 0, 500, 700, 600}, {'g', 100, -200, 400, 500, 600}})},
		{"huge.ttf", ttf(16, {{'A', 0, -16000, 16000, 16000, 2}})},
		{"hint8192.ttf", ttf(1000, {{'A', 100, 0, 500, 700, 600}}, 8192)},
		{"hint8193.ttf", ttf(1000, {{'A', 100, 0, 500, 700, 600}}, 8193)},
		{"f.hex", hexfont()},
		{"f.hex.gz", gz(hexfont())},
		{"sample.txt", sample},
		{"raw3", std::string(256 * 3, '\x5a')},
		{"raw3odd", std::string(100, '\x5a')},
		{"empty", ""},
		{"garbage", garbage},
		{"bomb.gz", gz(big)},
		{"cut.gz", gzcut},
		{"cut.psf", psf1(8, 256, true).substr(0, 1000)},
		{"cuttable.psf", psf1(8, 256, true).substr(0, 4 + 256 * 8 + 100)},
		{"lie.psf", psf2lie},
		{"hdr.psf", psf2hdr},
		{"size.psf", psf2size},
		{"utf.psf", psf2utf},
		{"mode.psf", psf1mode},
		{"mode80.psf", std::string("\x36\x04\x80\x08") + std::string(256 * 8, '\0')},
		{"version.psf", psf2version},
		{"version255.psf", psf2version255},
		{"tail1.psf", psf1(8, 256, true) + "trailing bytes"},
		{"tail1t.psf", psf1(8, 256, false) + std::string(100, '\xff')},
		{"tail2.psf", psf2(8, 8, true) + "trailing bytes"},
		{"long.bdf", bdflong},
		{"wide.bdf", bdfwide},
		{"crlf.bdf", bdfcrlf},
		{"many.bdf", bdfmany(13, "F8")},
		{"manylong.bdf", bdfmany(14, "F8")},
		{"manyshort.bdf", bdfmany(12, "F8")},
		{"manywide.bdf", bdfmany(13, "F80")},
		{"manywideblank.bdf", bdfmany(13, "F8 \t\r")}, // trailing blanks are no width
		{"tall.bdf", bdfmany(40, "F8", 40)},
		{"talllong.bdf", bdfmany(41, "F8", 40)},
		{"tallshort.bdf", bdfmany(39, "F8", 40)},
		{"tallwide.bdf", bdfmany(40, "F80", 40)},
		{"longcrlf.bdf", crlf(bdflong, "")},
		{"longcrlfblank.bdf", crlf(bdflong, " \t")},
		{"longnameless.bdf", nameless(bdflong, "")},
		{"longnamelessblank.bdf", crlf(nameless(bdflong, " \t"), "")},
		{"nobbx.bdf", bdfwith("BBX 3 3 0 5\n", "")}, // "B": a BITMAP after the BBX of "g", 4x5
		{"bbx3.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 5 1\n")},
		{"bbxsign.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 5 1 -\n")},
		{"bbxtail.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 5 1 -2x\n")},
		{"bbxword.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 five 1 -2\n")},
		{"bbxnone.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX \r\n")},
		{"bbxbare.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX\n")},
		{"bbx5.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 5 1 -2 7\n")},
		{"bbxhuge.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 99999999999999999999 1 -2\n")},
		{"bbxwide.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX -4 5 1 -2\n")},
		{"bitmapout.bdf", bdfwith("CHARS 4\n", "CHARS 4\nBITMAP\n")},
		{"space.bdf", bdfwith("STARTCHAR L\nENCODING 76\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 3 2 -1 0\nBITMAP\nE0\nE0\n",
				      "STARTCHAR L\nENCODING 76\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 0 0 0 0\nBITMAP\n")}, // a space
		{"bbxdown.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 -5 1 -2\n")},
		{"bbxlike.bdf", [] { // B's BBX as long as g's before it, and other
			std::string s = bdf();
			s.replace(s.find("BBX 3 3 0 5\n"), 12, "BBX 3 3 1 -2\n");
			return s.replace(s.find("E0\nA0\n"), 6, "E0\nA0\nA0\n");
		}()},
		{"longname.bdf", nameless(bdflong, " " + std::string(45, 'n'))},
		{"wide8.bdf", [] { // g 8 wide: 2 digits a row, not 3
			std::string s = bdf();
			s.replace(s.find("BBX 4 5 1 -2\n"), 13, "BBX 8 5 1 -2\n");
			return s.replace(s.find("70\n90\n"), 6, "70\n900\n");
		}()},
		{"wide32.bdf", [] { // a glyph of 32 pixels, rows of 8 digits: longer than ENDCHAR
			std::string s = bdf();
			return s.replace(s.find("BBX 3 2 -1 0\nBITMAP\nE0\nE0\n"), 26, "BBX 32 2 -1 0\nBITMAP\nE0000000\nE0000001\n");
		}()},
		{"bbxtwice.bdf", bdfwith("BBX 3 3 0 5\n", "BBX 3 3 0 5\nBBX 3 4 0 5\n")}, // the last counts
		{"odd.hex", "0041:0000000018242442427E4242424200\n"},
		{"twice.hex", hexfont() + "0041:0000000018242442427E424242420000\n"},
		{"notdigit.hex", "0041:0000000018242442427E42424242000G\n"},
		{"notdigitwide.hex", "0042:00000000FC00420042007C00420042004200\xe9" "C00000000000000000000000000\n"},
		{"past.hex", hexfont() + "110000:0000000018242442427E424242420000\n"},
		{"long.hex", "0042:00000000FC00420042007C00420042004200FC000000000000000000000000000\n"},
		{"cpseven.hex", hexfont() + "0000041:0000000018242442427E424242420000\n"},
		{"cpnone.hex", hexfont() + ":0000000018242442427E424242420000\n"},
		// Its lines backwards, a blank line and a line of blanks between them,
		// and no LF at the end: the same font.
		{"backwards.hex", "00E9:0000FFFF0000000000000000000000000000000000000000000000000000FFFF\n\n"
				  "0042:00000000FC00420042007C00420042004200FC00000000000000000000000000 \r\n \t\n"
				  "0041:0000000018242442427E424242420000"},
		{"twice.txt", "height 1\nglyphs 128\nglyph 41\n#.......\nglyph 41\n#.......\n"},
		{"wide.txt", "height 1\nglyphs 128\n\nglyph 41\n#........\n"},
		{"tall.txt", "height 1\nglyphs 128\nglyph 41\n#.......\n........\n"},
		{"past.txt", "height 1\nglyphs 128\n; comment\nglyph 80\n#.......\n"},
		{"short.txt", "height 2\nglyphs 128\nglyph 41\n#.......\nglyph 42\n#.......\n........\n"},
	};
	for (auto &f : files)
		writefile(dir + "/" + f.name, f.data);
	mkdir((dir + "/folder").c_str(), 0755);
}

class Rawfont : public ::testing::Test {
protected:
	static void SetUpTestSuite() { makefixtures(); }
};


std::string rows(std::initializer_list<int> v)
{
	std::string s;
	for (int b : v)
		s += static_cast<char>(b);
	return s;
}

std::string psfglyph(int g, int h, int mask = 0xff)
{
	std::string s;
	for (int r = 0; r < h; r++)
		s += static_cast<char>(rowof(g, r) & mask);
	return s;
}

const std::string usage = "Usage: rawfont [-tq] [-o FILE] [-c PAGE] [-n 128|256] [-s PIXELS] [-h ROWS] [--cell-height N] [--crop] "
			  "[-a DIALECT] [--sheet FILE.png] [--scale N] FONT\n";

// One command line a row: the status, standard output's size (-1: any,
// not checked) and a piece of standard error ("" where it must be empty).
// Status 1 and 2 runs must leave standard output empty.
TEST_F(Rawfont, StatusesAndMessages)
{
	struct { const char *name; std::vector<std::string> args; int status; long outsize; std::string err; } cases[] = {
		{"no font", {}, 2, 0, "rawfont: no font named\n" + usage},
		{"two fonts", {"p1", "p1t"}, 2, 0, "one font at a time"},
		{"unknown option", {"-x", "p1"}, 2, 0, "unknown option '-x'"},
		{"unknown long option", {"--frob", "p1"}, 2, 0, "unknown option '--frob'"},
		{"option without its value", {"p1", "-o"}, 2, 0, "option '-o' needs a value"},
		{"bad glyph count", {"-n", "100", "p1"}, 2, 0, "-n takes 128 or 256, not '100'"},
		{"unknown code page", {"-c", "ebcdic", "p1"}, 2, 0, "unknown code page 'ebcdic'"},
		{"height 0", {"-h", "0", "raw3"}, 2, 0, "-h takes a height from 1 to 64"},
		{"height 65", {"-h", "65", "raw3"}, 2, 0, "-h takes a height from 1 to 64"},
		{"height with a tail", {"-h", "3x", "raw3"}, 2, 0, "-h takes a height"},
		{"scale 9", {"--scale", "9", "p1"}, 2, 0, "--scale takes 1 to 8"},
		{"help", {"--help"}, 0, -1, ""},
		{"version", {"--version"}, 0, -1, ""},
		{"missing file", {"nosuch"}, 1, 0, "rawfont: 'nosuch': cannot open: No such file or directory\n"},
		{"a directory", {"folder"}, 1, 0, "rawfont: 'folder': is a directory\n"},
		{"empty file", {"empty"}, 1, 0, "rawfont: 'empty': is empty\n"},
		{"garbage", {"garbage"}, 1, 0, "rawfont: 'garbage': cannot tell its format (a raw font needs -h ROWS)\n"},
		{"garbage read as raw", {"-q", "-h", "3", "garbage"}, 0, 256 * 3, ""},
		{"raw of a size that is no multiple", {"-h", "3", "raw3odd"}, 1, 0, "is a multiple of 3 bytes long"},
		{"code page without a table", {"-c", "latin1", "p1"}, 1, 0, "has no Unicode table: give --from PAGE to say what its codes mean, or -c font"},
		{"code page of a raw font", {"-c", "cp437", "-h", "3", "raw3"}, 1, 0, "has no Unicode map: give --from PAGE"},
		{"font wider than 8", {"p2w16"}, 1, 0, "the font is 16 pixels wide, the cell 8"},
		{"gzip bomb", {"bomb.gz"}, 1, 0, "unpacks to more than 64 MiB"},
		{"gzip cut short", {"cut.gz"}, 1, 0, "compressed data cut short"},
		{"PSF glyphs cut short", {"cut.psf"}, 1, 0, "PSF1 glyphs cut short"},
		{"PSF table cut short", {"cuttable.psf"}, 1, 0, "Unicode table cut short at glyph"},
		{"PSF2 count of 4 billion", {"lie.psf"}, 1, 0, "4294967295 glyphs of 8 bytes"},
		{"PSF2 header past the end", {"hdr.psf"}, 1, 0, "header size 65536 lies outside the file"},
		{"PSF2 glyph size that lies", {"size.psf"}, 1, 0, "glyph size 9 is not height 8 x 1 bytes a row"},
		{"PSF2 broken UTF-8", {"utf.psf"}, 1, 0, "broken UTF-8 in the Unicode table, at glyph 0"},
		{"PSF1 mode with a bit above 0x07", {"mode.psf"}, 1, 0, "'mode.psf': PSF1 mode 0x0a has bits above 0x07: only 0x01 (512 glyphs), 0x02 and 0x04 (a Unicode table) are PSF1's\n"},
		{"PSF1 mode 0x80", {"mode80.psf"}, 1, 0, "'mode80.psf': PSF1 mode 0x80 has bits above 0x07"},
		{"PSF2 version 1", {"version.psf"}, 1, 0, "'version.psf': PSF2 version 1: only version 0 is PSF2's\n"},
		{"PSF2 version 4278190080", {"version255.psf"}, 1, 0, "'version255.psf': PSF2 version 4278190080: only version 0"},
		{"PSF1 and its table with bytes after them", {"-q", "-c", "latin1", "tail1.psf"}, 0, 256 * 8, ""},
		{"PSF1 with bytes after its glyphs", {"-q", "tail1t.psf"}, 0, 256 * 8, ""},
		{"PSF2 and its table with bytes after them", {"-q", "-c", "latin1", "tail2.psf"}, 0, 256 * 8, ""},
		{"BDF bitmap longer than its BBX", {"long.bdf"}, 1, 0, "line 47: glyph 'B': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF bitmap wider than its BBX", {"wide.bdf"}, 1, 0, "line 31: glyph 'g': a bitmap row wider than its BBX\n"},
		{"BDF of many glyphs", {"-q", "many.bdf"}, 0, 256 * 13, ""},
		{"BDF of many glyphs, one too long", {"manylong.bdf"}, 1, 0, "line 3032: glyph 'c150': a bitmap of 14 rows, its BBX says 13\n"},
		{"BDF of many glyphs, one too short", {"manyshort.bdf"}, 1, 0, "line 3030: glyph 'c150': a bitmap of 12 rows, its BBX says 13\n"},
		{"BDF of many glyphs, one row too wide", {"manywide.bdf"}, 1, 0, "line 3024: glyph 'c150': a bitmap row wider than its BBX\n"},
		{"BDF of many glyphs, a row with blanks", {"-q", "manywideblank.bdf"}, 0, 256 * 13, ""},
		{"BDF of tall glyphs", {"-q", "tall.bdf"}, 0, 256 * 40, ""},
		{"BDF of tall glyphs, one too long", {"talllong.bdf"}, 1, 0, "line 7109: glyph 'c150': a bitmap of 41 rows, its BBX says 40\n"},
		{"BDF of tall glyphs, one too short", {"tallshort.bdf"}, 1, 0, "line 7107: glyph 'c150': a bitmap of 39 rows, its BBX says 40\n"},
		{"BDF of tall glyphs, one row too wide", {"tallwide.bdf"}, 1, 0, "line 7074: glyph 'c150': a bitmap row wider than its BBX\n"},
		{"BDF of CR LF, a bitmap too long", {"longcrlf.bdf"}, 1, 0, "'longcrlf.bdf': line 47: glyph 'B': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF of blanks and CR LF, a bitmap too long", {"longcrlfblank.bdf"}, 1, 0, "'longcrlfblank.bdf': line 47: glyph 'B': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF glyph without a name", {"longnameless.bdf"}, 1, 0, "'longnameless.bdf': line 47: glyph '': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF glyph of blanks for a name", {"longnamelessblank.bdf"}, 1, 0, "'longnamelessblank.bdf': line 47: glyph '': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF BITMAP before its BBX", {"nobbx.bdf"}, 1, 0, "line 41: glyph 'B': a BITMAP before its BBX\n"},
		{"BDF BBX of three numbers", {"bbx3.bdf"}, 1, 0, "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX of a sign alone", {"bbxsign.bdf"}, 1, 0, "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX number with a tail", {"bbxtail.bdf"}, 1, 0, "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX of a word", {"bbxword.bdf"}, 1, 0, "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX of blanks", {"bbxnone.bdf"}, 1, 0, "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX alone", {"bbxbare.bdf"}, 1, 0, "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX of five numbers", {"bbx5.bdf"}, 1, 0, "line 29: glyph 'g': a BBX of more than four numbers\n"},
		{"BDF BBX too high", {"bbxhuge.bdf"}, 1, 0, "line 29: glyph 'g': a bad BBX\n"},
		{"BDF BBX of a negative width", {"bbxwide.bdf"}, 1, 0, "line 29: glyph 'g': a bad BBX\n"},
		{"BDF BITMAP outside a glyph", {"bitmapout.bdf"}, 1, 0, "line 12: a BITMAP outside a glyph\n"},
		{"BDF of a space, BBX 0 0", {"-q", "space.bdf"}, 0, 256 * 8, ""},
		{"BDF BBX of a negative height", {"bbxdown.bdf"}, 1, 0, "line 29: glyph 'g': a bad BBX\n"},
		{"BDF BBX as long as the one before", {"bbxlike.bdf"}, 1, 0, "line 47: glyph 'B': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF glyph of a long name", {"longname.bdf"}, 1, 0, "line 47: glyph '" + std::string(40, 'n') + "': a bitmap of 4 rows"},
		{"BDF row of 3 digits, 8 wide", {"wide8.bdf"}, 1, 0, "line 32: glyph 'g': a bitmap row wider than its BBX\n"},
		{"BDF glyph 32 wide", {"-q", "--crop", "wide32.bdf"}, 0, 256 * 8, ""},
		{"BDF of two BBX, the last one wrong", {"bbxtwice.bdf"}, 1, 0, "line 47: glyph 'B': a bitmap of 3 rows, its BBX says 4\n"},
		{"hex line of odd length", {"odd.hex"}, 1, 0, "'odd.hex': line 1: 30 digits, not 32 (8x16) or 64 (16x16)\n"},
		{"hex code point drawn twice", {"twice.hex"}, 1, 0, "'twice.hex': line 4: code point 65 drawn twice\n"},
		{"hex not a digit", {"notdigit.hex"}, 1, 0, "'notdigit.hex': line 1: not a hexadecimal digit: 'G'\n"},
		{"hex not a digit, 16 wide", {"notdigitwide.hex"}, 1, 0, "'notdigitwide.hex': line 1: not a hexadecimal digit: '\xe9'\n"},
		{"hex code point past U+10FFFF", {"past.hex"}, 1, 0, "'past.hex': line 4: not CODEPOINT:DIGITS\n"},
		{"hex code point of 7 digits", {"cpseven.hex"}, 1, 0, "'cpseven.hex': line 4: not CODEPOINT:DIGITS\n"},
		{"hex line without a code point", {"cpnone.hex"}, 1, 0, "'cpnone.hex': line 4: not CODEPOINT:DIGITS\n"},
		{"hex line of 65 digits", {"long.hex"}, 1, 0, "'long.hex': line 1: 65 digits, not 32 (8x16) or 64 (16x16)\n"},
		{"text: glyph drawn twice", {"twice.txt"}, 1, 0, "'twice.txt': line 5: glyph 41 drawn twice\n"},
		{"text: row of 9 pixels", {"wide.txt"}, 1, 0, "'wide.txt': line 5: a row must be 8 pixels wide, not 9\n"},
		{"text: too many rows", {"tall.txt"}, 1, 0, "'tall.txt': line 5: glyph 41 has more than 1 rows\n"},
		{"text: glyph past the end", {"past.txt"}, 1, 0, "'past.txt': line 4: glyph 80 past the last glyph, 7f\n"},
		{"text: too few rows", {"short.txt"}, 1, 0, "'short.txt': line 3: glyph 41 has 1 rows, not 2\n"},
		{"standard input", {"-q", "-"}, 0, 256 * 8, ""},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.name);
		Result r = rawfont(dir, c.args, c.name == std::string("standard input") ? psf1(8, 256, false) : "");
		EXPECT_EQ(r.sig, 0);
		EXPECT_EQ(r.status, c.status) << r.err;
		if (c.outsize >= 0) {
			EXPECT_EQ(static_cast<long>(r.out.size()), c.outsize);
		}
		if (c.err.empty() && c.status == 0) {
			EXPECT_EQ(r.err, "");
		} else {
			EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
		}
		if (c.status == 1) { // one message, naming the file
			EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
		}
	}
	Result r = rawfont(dir, {"--help"});
	EXPECT_EQ(r.out.rfind(usage, 0), 0u);
	EXPECT_EQ(rawfont(dir, {"--version"}).out, "rawfont " + std::string(RAWFONT_VERSION) + "\n");
}

TEST_F(Rawfont, RefusesToWriteRawBytesToATerminal)
{
	Result r = rawfont(dir, {"p1"}, "", Out::tty);
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("will not write a raw font to a terminal: give -o FILE, or -t"), std::string::npos);
	EXPECT_EQ(rawfont(dir, {"-q", "-t", "p1"}, "", Out::tty).status, 0);
}

TEST_F(Rawfont, PsfByPositionAndByCharacter)
{
	Result r = rawfont(dir, {"p1t"});
	ASSERT_EQ(r.status, 0);
	ASSERT_EQ(r.out.size(), 256u * 8);
	for (int n : {0, 0x41, 0xe9, 0xff})
		EXPECT_EQ(cell(r.out, n, 8), psfglyph(n, 8)) << n; // font order is the default
	EXPECT_NE(r.err.find("PSF1 font 'p1t', cell 8x8, code page font\n"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("onoff -f -h 8 FILE\n"), std::string::npos);

	r = rawfont(dir, {"-c", "latin1", "-n", "128", "p1t"});
	ASSERT_EQ(r.out.size(), 128u * 8);
	EXPECT_EQ(cell(r.out, 0x20, 8), psfglyph(255 - 0x20, 8));
	EXPECT_EQ(cell(r.out, 0x41, 8), psfglyph(255 - 0x41, 8)); // glyph 190 lists "A" before glyph 250
	r = rawfont(dir, {"-c", "latin1", "p1t.gz"});
	EXPECT_EQ(cell(r.out, 0xe9, 8), psfglyph(255 - 0xe9, 8)); // not glyph 3, which has it in a sequence
	EXPECT_EQ(r.err.find("no glyph"), std::string::npos) << r.err;

	r = rawfont(dir, {"-c", "ascii", "p1t"});
	EXPECT_EQ(cell(r.out, 0x80, 8), std::string(8, '\0'));
	EXPECT_NE(r.err.find("no glyph (blank): 0x80-0xff\n"), std::string::npos) << r.err;

	r = rawfont(dir, {"-c", "latin1", "p512"}); // the 512-glyph font lists "é" at glyph 300 first
	EXPECT_EQ(cell(r.out, 0xe9, 8), psfglyph(300, 8));
	r = rawfont(dir, {"-c", "font", "p512"});
	EXPECT_EQ(r.out.size(), 256u * 8);
	EXPECT_EQ(cell(r.out, 0xff, 8), psfglyph(0xff, 8));
}

TEST_F(Rawfont, PsfWidths)
{
	Result r = rawfont(dir, {"-n", "128", "p2w6"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 128u * 5);
	EXPECT_EQ(cell(r.out, 0x33, 5), psfglyph(0x33, 5, 0xfc)); // six pixels at the left
	EXPECT_NE(r.err.find("PSF2 font 'p2w6', cell 6x5"), std::string::npos) << r.err;
	r = rawfont(dir, {"-c", "latin1", "p2w6"}); // its table lists no Latin-1 but "A"
	EXPECT_EQ(cell(r.out, 0x41, 5), psfglyph(0x41, 5, 0xfc));
	EXPECT_NE(r.err.find("no glyph (blank): 0x00-0x40, 0x42-0xff\n"), std::string::npos) << r.err;

	r = rawfont(dir, {"--crop", "p2w16"}); // the left byte of each row is kept
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 0x41, 8), psfglyph(0x41, 8));
	EXPECT_NE(r.err.find("cell 16x8"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("cut to the cell: 0x00-0xff"), std::string::npos) << r.err;
}

TEST_F(Rawfont, BdfGlyphsStandOnTheBaseline)
{
	Result r = rawfont(dir, {"f.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 8); // ascent 6 + descent 2
	EXPECT_EQ(cell(r.out, 'A', 8), rows({0x20, 0x50, 0x88, 0xf8, 0x88, 0x88, 0, 0}));
	EXPECT_EQ(cell(r.out, 'g', 8), rows({0, 0, 0, 0x38, 0x48, 0x38, 0x08, 0x30})); // one column in, two below
	EXPECT_EQ(cell(r.out, 'B', 8), std::string(8, '\0')); // pokes out of the top: blank
	EXPECT_EQ(cell(r.out, 'L', 8), std::string(8, '\0')); // pokes out at the left: blank
	EXPECT_NE(r.err.find("BDF font"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("cell 6x8, code page latin1"), std::string::npos) << r.err; // its widest advance
	EXPECT_NE(r.err.find("did not fit the cell (blank): 0x42, 0x4c\n"), std::string::npos) << r.err;

	Result c = rawfont(dir, {"--crop", "f.bdf.gz"});
	ASSERT_EQ(c.status, 0) << c.err;
	EXPECT_EQ(cell(c.out, 'B', 8), rows({0xe0, 0, 0, 0, 0, 0, 0, 0})); // its last row only
	EXPECT_EQ(cell(c.out, 'L', 8), rows({0, 0, 0, 0, 0xc0, 0xc0, 0, 0}));
	EXPECT_EQ(cell(c.out, 'A', 8), cell(r.out, 'A', 8));

	Result crlf = rawfont(dir, {"crlf.bdf"}); // CR LF and trailing blanks: the same font
	ASSERT_EQ(crlf.status, 0) << crlf.err;
	EXPECT_EQ(crlf.out, r.out);
}

// Outlines: the line box (ascender 8, descender 2 at 10 pixels) is the
// cell; A is 4 pixels from column 1, 7 rows above the baseline, g 3 wide
// and 2 rows below it.
TEST_F(Rawfont, OutlinesInTheirLineBox)
{
	Result r = rawfont(dir, {"-s", "10", "-c", "ascii", "f.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 10);
	EXPECT_EQ(cell(r.out, 'A', 10), rows({0, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0, 0}));
	EXPECT_EQ(cell(r.out, 'g', 10), rows({0, 0, 0, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70}));
	EXPECT_NE(r.err.find("TrueType font 'f.ttf', cell 6x10, code page ascii\n"), std::string::npos) << r.err;

	r = rawfont(dir, {"-s", "10", "--cell-height", "12", "-c", "ascii", "f.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 12), rows({0, 0, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0, 0, 0}));

	// The fit, in a cell of 16: at 15 pixels the advance is 9.  A face
	// without a name is called by its file's.
	r = rawfont(dir, {"-c", "ascii", "f.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("TrueType font 'f.ttf', cell 8x16, code page ascii\n"
			     "rawfont: at 14 pixels (at 15 pixels the widest glyph is 9 wide)\n"),
		  std::string::npos)
		<< r.err;
}

// A face whose maxp table asks the hinter for more than any real face
// (FreeType would clear it all at every glyph) is drawn unhinted.
TEST_F(Rawfont, HintingBound)
{
	Result r = rawfont(dir, {"-s", "10", "-c", "ascii", "hint8192.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err.find("unhinted"), std::string::npos) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 10), rows({0, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0, 0}));
	r = rawfont(dir, {"-s", "10", "-c", "ascii", "hint8193.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("rawfont: its maxp table asks the hinter for over 8192 stack entries, storage cells, points, "
			     "functions or instruction bytes: its outlines are drawn unhinted\n"),
		  std::string::npos)
		<< r.err;
	EXPECT_EQ(cell(r.out, 'A', 10), rows({0, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0, 0}));
}

// A glyph of 64000 x 128000 pixels is drawn only where it meets the cell;
// at 512 pixels, where FreeType would draw nothing and say nothing, it is
// refused by name.
TEST_F(Rawfont, HugeOutlines)
{
	Result r = rawfont(dir, {"-s", "64", "--cell-height", "16", "--crop", "-c", "ascii", "huge.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 16), std::string(16, '\xff'));
	EXPECT_NE(r.err.find("cut to the cell: 0x41\n"), std::string::npos) << r.err;
	r = rawfont(dir, {"-s", "512", "--cell-height", "16", "--crop", "-c", "ascii", "huge.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 16), std::string(16, '\0'));
	EXPECT_NE(r.err.find("the glyph of 0x41 is blank: too large to draw (512000x1024000 pixels)\n"), std::string::npos) << r.err;
	// Nor does the fit take a size at which it cannot be drawn (66 and 67
	// pixels, the last before the face is wider than 8).
	r = rawfont(dir, {"--cell-height", "20", "huge.ttf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: 'huge.ttf': no size fits a cell of 8x20\n");
}

TEST_F(Rawfont, HexGlyphsOf8And16)
{
	Result r = rawfont(dir, {"f.hex.gz"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 16);
	EXPECT_EQ(cell(r.out, 'A', 16), rows({0, 0, 0, 0, 0x18, 0x24, 0x24, 0x42, 0x42, 0x7e, 0x42, 0x42, 0x42, 0x42, 0, 0}));
	EXPECT_EQ(cell(r.out, 'B', 16), rows({0, 0, 0xfc, 0x42, 0x42, 0x7c, 0x42, 0x42, 0x42, 0xfc, 0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(cell(r.out, 0xe9, 16), std::string(16, '\0'));
	EXPECT_NE(r.err.find("did not fit the cell (blank): 0xe9\n"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("no glyph (blank): 0x00-0x40, 0x43-0xe8, 0xea-0xff\n"), std::string::npos) << r.err;
	r = rawfont(dir, {"-q", "--crop", "f.hex"});
	EXPECT_EQ(cell(r.out, 0xe9, 16), rows({0, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff}));
	Result back = rawfont(dir, {"-q", "--crop", "backwards.hex"}); // not sorted: the same font
	ASSERT_EQ(back.status, 0) << back.err;
	EXPECT_EQ(back.out, r.out);
}

// Every byte that is no hexadecimal digit refused wherever it stands in a
// glyph's digits, 8 or 16 wide; the digits next to the letters and the
// bytes past ASCII too.
TEST_F(Rawfont, HexDigitsAreOnlyHexDigits)
{
	const std::string narrow = "0041:0000000018242442427E424242420000",
			  wide = "0042:00000000FC00420042007C00420042004200FC00000000000000000000000000";
	for (char c : {'\0', '/', ':', '@', 'G', '`', 'g', ' ', '\x7f', '\x80', '\xe9', '\xff'})
		for (auto [line, at] : {std::pair{narrow, 5}, {narrow, 22}, {narrow, 36}, {wide, 5}, {wide, 44}, {wide, 68}}) {
			if (c == ' ' && at + 1 == static_cast<int>(line.size()))
				continue; // a trailing blank is no digit but the end of the line
			std::string bad = line;
			bad[static_cast<size_t>(at)] = c;
			SCOPED_TRACE(bad);
			writefile(dir + "/bad.hex", hexfont() + bad + "\n");
			Result r = rawfont(dir, {"-q", "bad.hex"});
			EXPECT_EQ(r.status, 1);
			// (a NUL ends the message where it is printed)
			std::string says = "line 4: not a hexadecimal digit: '" + (c ? std::string(1, c) + "'\n" : "");
			EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
		}
}

// A glyph is its own 16 rows: not the code point of the line after it
// ("E9" would be a row of ink), and ink in the right half of a 16-wide
// glyph only there ("80" and "10" in one row) makes it too wide.
TEST_F(Rawfont, HexGlyphsEndWithTheirLine)
{
	// (A's digits start at an even place, and a blank line and one of
	// blanks stand before lines whose first digit counts.)
	writefile(dir + "/rows.hex", "041:0000000018242442427E424242420000\n\n"
				     "E9:0000FFFF0000000000000000000000000000000000000000000000000000FFFF\n"
				     "0043:0000000000000080000000000000000000000000000000000000000000000000\n"
				     "0044:0000000000000000000000000000000000000000000000000000000000100000\n \t\r\n"
				     "10FFFF:0000000018242442427E424242420000\n");
	Result r = rawfont(dir, {"rows.hex"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 16), rows({0, 0, 0, 0, 0x18, 0x24, 0x24, 0x42, 0x42, 0x7e, 0x42, 0x42, 0x42, 0x42, 0, 0}));
	EXPECT_NE(r.err.find("did not fit the cell (blank): 0x43-0x44, 0xe9\n"), std::string::npos) << r.err;
}

TEST_F(Rawfont, RawAndTextRoundTrips)
{
	// The text drawing reads back to the same bytes.
	struct { std::vector<std::string> args; } cases[] = {
		{{"p1t"}}, {{"-c", "cp437", "p1t"}}, {{"-c", "latin1", "-n", "128", "p512"}}, {{"f.bdf"}},
		{{"--crop", "f.hex"}}, {{"-n", "128", "sample.txt"}}, {{"-h", "3", "raw3"}}, {{"p2w6"}},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.args.back());
		Result raw = rawfont(dir, c.args);
		std::vector<std::string> t = c.args;
		t.insert(t.begin(), "-t");
		Result drawn = rawfont(dir, t);
		ASSERT_EQ(drawn.status, 0) << drawn.err;
		bool half = std::find(c.args.begin(), c.args.end(), "128") != c.args.end();
		std::vector<std::string> back = {"-q", "-n", half ? "128" : "256", "-"};
		Result again = rawfont(dir, back, drawn.out);
		ASSERT_EQ(again.status, 0) << again.err;
		EXPECT_EQ(again.out, raw.out);
	}
	// The sample drawn back: a comment with the character above each glyph,
	// blank glyphs left out.
	Result t = rawfont(dir, {"-q", "-t", "-c", "latin1", "p1t"});
	EXPECT_NE(t.out.find("\n; U+00E9 \xc3\xa9\nglyph e9\n"), std::string::npos);
	t = rawfont(dir, {"-q", "-t", "sample.txt"});
	EXPECT_EQ(t.out.find("glyph 20"), std::string::npos);
	EXPECT_NE(t.out.find("\nglyph 41\n..##....\n"), std::string::npos);
	EXPECT_EQ(t.out.rfind("; text font 'sample.txt', code page font\nheight 8\nglyphs 256\n", 0), 0u) << t.out.substr(0, 80);
}

TEST_F(Rawfont, OutputFileIsReplacedOnlyWhenWhole)
{
	std::string out = dir + "/out.bin";
	writefile(out, "old");
	chmod(out.c_str(), 0640);
	Result r = rawfont(dir, {"-q", "-o", "out.bin", "garbage"}); // fails: the old file stays
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(readfile(out), "old");
	r = rawfont(dir, {"-q", "-o", "out.bin", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(readfile(out), rawfont(dir, {"-q", "p1"}).out);
	struct stat st;
	ASSERT_EQ(stat(out.c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 07777, 0640u);

	// A link is followed: its file is replaced, the link stays.
	symlink("out.bin", (dir + "/link.bin").c_str());
	r = rawfont(dir, {"-q", "-n", "128", "-o", "link.bin", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readfile(out).size(), 128u * 8);
	ASSERT_EQ(lstat((dir + "/link.bin").c_str(), &st), 0);
	EXPECT_TRUE(S_ISLNK(st.st_mode));

	// A device is written as it is; a folder that does not exist fails.
	EXPECT_EQ(rawfont(dir, {"-q", "-o", "/dev/null", "p1"}).status, 0);
	r = rawfont(dir, {"-q", "-o", "nosuch/out.bin", "p1"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("rawfont: 'nosuch/out.bin': no folder 'nosuch'\n"), std::string::npos) << r.err;

	// No temporary file is left behind.
	DIR *d = opendir(dir.c_str());
	for (dirent *e; (e = readdir(d));)
		EXPECT_EQ(std::string(e->d_name).find(".rawfont-"), std::string::npos) << e->d_name;
	closedir(d);
}

// --cell-height: the font's own cell in the middle of the one written,
// the odd row below; a smaller cell cut the same way, and a glyph that
// loses a set pixel is unfit.
TEST_F(Rawfont, CellHeightPadsAndCuts)
{
	writefile(dir + "/three.txt", "height 3\nglyphs 128\nglyph 41\n#.......\n.#......\n..#.....\n"
				      "glyph 42\n........\n#.......\n........\n");
	struct { const char *h; std::string a, b; bool unfit; } cases[] = {
		{"3", rows({0x80, 0x40, 0x20}), rows({0, 0x80, 0}), false},
		{"6", rows({0, 0x80, 0x40, 0x20, 0, 0}), rows({0, 0, 0x80, 0, 0, 0}), false},
		{"5", rows({0, 0x80, 0x40, 0x20, 0}), rows({0, 0, 0x80, 0, 0}), false},
		{"4", rows({0x80, 0x40, 0x20, 0}), rows({0, 0x80, 0, 0}), false},
		{"2", rows({0x80, 0x40}), rows({0, 0x80}), true},
		{"1", rows({0x40}), rows({0x80}), true},
		{"64", std::string(30, '\0') + rows({0x80, 0x40, 0x20}) + std::string(31, '\0'), "", false},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.h);
		int h = atoi(c.h);
		for (bool crop : {false, true}) {
			std::vector<std::string> args = {"--cell-height", c.h, "-n", "128", "three.txt"};
			if (crop)
				args.insert(args.begin(), "--crop");
			Result r = rawfont(dir, args);
			ASSERT_EQ(r.status, 0) << r.err;
			ASSERT_EQ(r.out.size(), 128u * static_cast<size_t>(h));
			EXPECT_EQ(cell(r.out, 0x41, h), c.unfit && !crop ? std::string(static_cast<size_t>(h), '\0') : c.a);
			if (!c.b.empty()) {
				EXPECT_EQ(cell(r.out, 0x42, h), c.b);
			}
			EXPECT_NE(r.err.find("cell 8x" + std::string(c.h) + ", code page font\n"), std::string::npos) << r.err;
			EXPECT_NE(r.err.find("onoff -f -h " + std::string(c.h) + " FILE\n"), std::string::npos) << r.err;
			bool said = r.err.find(std::string(crop ? "cut to the cell" : "did not fit the cell (blank)") + ": 0x41\n") != std::string::npos;
			EXPECT_EQ(said, c.unfit) << r.err;
			EXPECT_EQ(r.err.find("rows read") != std::string::npos, h != 3) << r.err;
		}
	}
	// The BDF fixture (ascent 6, descent 2) in 10 rows: one row above.
	Result r = rawfont(dir, {"-q", "--cell-height", "10", "f.bdf"});
	EXPECT_EQ(cell(r.out, 'A', 10), rows({0, 0x20, 0x50, 0x88, 0xf8, 0x88, 0x88, 0, 0, 0}));
	EXPECT_EQ(cell(r.out, 'g', 10), rows({0, 0, 0, 0, 0x38, 0x48, 0x38, 0x08, 0x30, 0}));
	for (const char *bad : {"0", "65", "8x"})
		EXPECT_EQ(rawfont(dir, {"--cell-height", bad, "f.bdf"}).status, 2) << bad;
	// A cell over 64 rows is refused, unless --cell-height puts it in fewer.
	writefile(dir + "/tall.psf", psf1(65, 256, false));
	r = rawfont(dir, {"tall.psf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("a cell of 65 rows is taller than 64"), std::string::npos) << r.err;
	writefile(dir + "/tall64.psf", psf1(64, 256, false));
	EXPECT_EQ(rawfont(dir, {"-q", "tall64.psf"}).status, 0);
	r = rawfont(dir, {"-q", "--crop", "--cell-height", "64", "tall.psf"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 7, 64), psfglyph(7, 65).substr(0, 64)); // the bottom row cut
}

// What was read and what was written, where they differ.
TEST_F(Rawfont, ReportsGlyphsReadAndWritten)
{
	writefile(dir + "/raw16", std::string(256 * 16, '\x11'));
	Result r = rawfont(dir, {"-h", "8", "raw16"});
	EXPECT_NE(r.err.find("rawfont: 512 glyphs of 8 rows read, 256 written\n"), std::string::npos) << r.err;
	r = rawfont(dir, {"-h", "16", "raw16"});
	EXPECT_EQ(r.err.find("read"), std::string::npos) << r.err;
	r = rawfont(dir, {"-n", "128", "p512"});
	EXPECT_NE(r.err.find("rawfont: 512 glyphs of 8 rows read, 128 written\n"), std::string::npos) << r.err;
}

// The output file: an existing file the user could not open for writing
// is left as it is, as cp leaves it; the mode of a new file follows the
// umask; a write that fails leaves no temporary file.
TEST_F(Rawfont, OutputFileRefusals)
{
	std::string d = maketempdir();
	chmod(d.c_str(), 01777);
	writefile(d + "/font.psf", psf1(8, 256, false));
	chmod((d + "/font.psf").c_str(), 0644);
	writefile(d + "/theirs.bin", "theirs");
	chmod((d + "/theirs.bin").c_str(), 0644);
	std::vector<std::string> drop;
	if (geteuid() != 0) {
		chmod((d + "/theirs.bin").c_str(), 0444);
	} else if (access("/usr/bin/setpriv", X_OK) == 0) {
		drop = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
	} else if (access("/usr/sbin/runuser", X_OK) == 0) {
		drop = {"/usr/sbin/runuser", "-u", "nobody", "--"};
	} else {
		GTEST_SKIP() << "as root, and neither setpriv nor runuser to drop to nobody";
	}
	std::vector<std::string> args = drop;
	for (const char *a : {RAWFONT_BIN, "-q", "-o", "theirs.bin", "font.psf"})
		args.push_back(a);
	Result r = runprog(args[0], d, std::vector<std::string>(args.begin() + 1, args.end()));
	EXPECT_EQ(r.status, 1) << r.err;
	EXPECT_EQ(r.err, "rawfont: 'theirs.bin': cannot write: Permission denied\n");
	EXPECT_EQ(readfile(d + "/theirs.bin"), "theirs");

	r = runprog("/bin/sh", d, {"-c", "umask 027 && exec " RAWFONT_BIN " -q -o new.bin font.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	struct stat st;
	ASSERT_EQ(stat((d + "/new.bin").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 07777, 0640u);

	// A file-size limit (512 or 1024 bytes) under a 2 KiB font: a failed write.
	r = runprog("/bin/sh", d, {"-c", "ulimit -f 1 && exec " RAWFONT_BIN " -q -o big.bin font.psf"});
	EXPECT_EQ(r.status, 1) << r.err;
	EXPECT_EQ(r.sig, 0);
	EXPECT_NE(r.err.find("rawfont: 'big.bin': cannot write: File too large"), std::string::npos) << r.err;
	DIR *dd = opendir(d.c_str());
	for (dirent *e; (e = readdir(dd));) {
		EXPECT_EQ(std::string(e->d_name).find(".rawfont-"), std::string::npos) << e->d_name;
		EXPECT_NE(std::string(e->d_name), "big.bin");
	}
	closedir(dd);
}

// The sheet, read back pixel by pixel.
const int left = 20, top = 12;
unsigned pixel(const Png &p, int code, int height, int scale, int x, int y)
{
	int cx = left + code % 16 * (8 * scale + 1), cy = top + code / 16 * (height * scale + 1);
	return p.rgb(cx + x * scale + scale / 2, cy + y * scale + scale / 2);
}

TEST_F(Rawfont, SheetShowsEveryCell)
{
	Result r = rawfont(dir, {"-q", "-o", "/dev/null", "--sheet", "f.png", "f.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	Png p;
	ASSERT_TRUE(readpng(dir + "/f.png", p));
	std::string bytes = readfile(dir + "/f.png");
	ASSERT_GT(bytes.size(), 26u);
	EXPECT_EQ(bytes[24], 8); // 8 bits a pixel
	EXPECT_EQ(bytes[25], 3); // of a palette
	EXPECT_EQ(p.w, left + 16 * 25 + 1);
	EXPECT_EQ(p.h, top + 16 * 25 + 1);
	const unsigned set = 0x202020, clear = 0xe8e8e8, missing = 0xf4b8b8, unfit = 0xf4d890;
	// "A" drawn, "B" did not fit, 0x43 has no glyph
	EXPECT_EQ(pixel(p, 'A', 8, 3, 2, 0), set);
	EXPECT_EQ(pixel(p, 'A', 8, 3, 0, 0), clear);
	EXPECT_EQ(pixel(p, 'B', 8, 3, 0, 0), unfit);
	EXPECT_EQ(pixel(p, 'C', 8, 3, 0, 0), missing);
	// The labels: ink above each column and beside each row.
	for (int col = 0; col < 16; col++) {
		bool ink = false;
		for (int y = 0; y < top - 2; y++)
			for (int x = 0; x < 24; x++)
				ink = ink || p.rgb(left + col * 25 + x, y) == 0x000060;
		EXPECT_TRUE(ink) << col;
	}
	for (int row = 0; row < 16; row++) {
		bool ink = false;
		for (int y = 0; y < 24; y++)
			for (int x = 0; x < left - 2; x++)
				ink = ink || p.rgb(x, top + row * 25 + y) == 0x000060;
		EXPECT_TRUE(ink) << row;
	}

	// A sheet that cannot be written: status 1, nothing written at all.
	r = rawfont(dir, {"-q", "-o", "none.bin", "--sheet", "nosuch/f.png", "f.bdf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("rawfont: 'nosuch/f.png': no folder 'nosuch'\n"), std::string::npos) << r.err;
	EXPECT_NE(access((dir + "/none.bin").c_str(), F_OK), 0);
	r = rawfont(dir, {"-q", "--sheet", "nosuch/f.png", "f.bdf"});
	EXPECT_EQ(r.out, "");
}

// The README's picture of the sample font is current: its cells show the
// bytes of examples/sample.bin.
TEST(SampleSheet, IsCurrent)
{
	Png p;
	ASSERT_TRUE(readpng(SOURCE_DIR "/docs/sample.png", p));
	std::string bin = readfile(SOURCE_DIR "/examples/sample.bin");
	ASSERT_EQ(bin.size(), 128u * 8);
	ASSERT_EQ(p.h, top + 8 * 25 + 1);
	for (int n = 0; n < 128; n++)
		for (int y = 0; y < 8; y++)
			for (int x = 0; x < 8; x++) {
				bool on = static_cast<unsigned char>(bin[static_cast<size_t>(n * 8 + y)]) & 0x80 >> x;
				ASSERT_EQ(pixel(p, n, 8, 3, x, y) == 0x202020, on) << "code " << n << " row " << y;
			}
}

} // namespace
