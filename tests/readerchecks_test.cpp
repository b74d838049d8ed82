// The readers' checks of a PSF's mode and version, of every BDF line the
// checker reads (its state from glyph to glyph, each BBX number, rows too
// long, too short and too wide, CR LF and blanks), and of every .hex
// digit: each command line a row, its status, output size and message.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

std::string dir;

std::string rows(std::initializer_list<int> v)
{
	std::string s;
	for (int b : v)
		s += static_cast<char>(b);
	return s;
}

void makefixtures()
{
	dir = maketempdir();
	std::string psf1mode = psf1(8, 256, true), psf2version = psf2(8, 8, false), psf2version255 = psf2(8, 8, false);
	psf1mode[2] = '\x0a'; // 0x08 and a table
	psf2version[4] = 1;
	psf2version255[7] = '\xff';
	// A PSF2's header alone, and then its glyphs counted 0 and 1.
	std::string psf2header = psf2(8, 8, false).substr(0, 32), psf2none = psf2header,
		    psf2one = psf2(8, 8, false).substr(0, 40);
	psf2none[17] = psf2one[17] = 0;
	psf2one[16] = 1;
	std::string psf2w0 = psf2(8, 8, false), psf2h0 = psf2w0;
	psf2w0[28] = psf2h0[24] = 0;
	std::string bdflong = bdf(), bdfwide = bdf();
	bdflong.replace(bdflong.find("E0\nA0\n"), 6, "E0\nA0\nA0\n"); // "B": 4 rows, BBX 3 high
	bdfwide.replace(bdfwide.find("70\n90\n"), 3, "7000\n");       // "g": a row of 16 pixels, BBX 4 wide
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
		std::string s =
			"STARTFONT 2.1\nFONT -test-many-medium-r-normal--" + h + "-120-75-75-c-60-iso10646-1\nSIZE " +
			h + " 75 75\nFONTBOUNDINGBOX 6 " + h + " 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT " + a +
			"\nFONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 200\n";
		static const char *const digits[] = {"0", "A8", "8", "F0", "00", "A"};
		for (int g = 0; g < 200; g++) {
			s += "STARTCHAR c" + std::to_string(g) + "\nENCODING " + std::to_string(32 + g) +
			     "\nSWIDTH 462 0\nDWIDTH 6 0\nBBX 6 " + h + " 0 -2\nBITMAP\n";
			for (int r = 0; r < (g == 150 ? rows : height); r++)
				s += g == 150 && r == 6 ? wide + "\n"
							: std::string(digits[(g * 7 + r * r + r / 5) % 6]) + "\n";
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
	// The font at `depth` bits a pixel, 'A' of the same pixels in full
	// shades.
	auto greya = [](int depth) {
		std::string s = bdf(), a;
		s.replace(s.find("SIZE 8 75 75\n"), 13, "SIZE 8 75 75 " + std::to_string(depth) + "\n");
		for (unsigned row : {0x20u, 0x50u, 0x88u, 0xf8u, 0x88u, 0x88u}) {
			std::string bits;
			for (int x = 0; x < 5; x++)
				bits += std::string(static_cast<size_t>(depth), row & 0x80u >> x ? '1' : '0');
			bits.resize((bits.size() + 7) / 8 * 8, '0');
			for (size_t k = 0; k < bits.size(); k += 4)
				a += "0123456789ABCDEF"[std::stoi(bits.substr(k, 4), nullptr, 2)];
			a += "\n";
		}
		return s.replace(s.find("BITMAP\n20\n50\n88\nF8\n88\n88\n"), 25, "BITMAP\n" + a);
	};
	struct {
		const char *name;
		std::string data;
	} files[] = {
		{"mode.psf", psf1mode},
		{"mode80.psf", std::string("\x36\x04\x80\x08") + std::string(256 * 8, '\0')},
		{"version.psf", psf2version},
		{"version255.psf", psf2version255},
		{"cut3.psf", psf1(8, 256, false).substr(0, 3)},
		{"cut4.psf", psf1(8, 256, false).substr(0, 4)},
		{"cut31.psf", psf2header.substr(0, 31)},
		{"header.psf", psf2header},
		{"w0.psf", psf2w0},
		{"w4096.psf", psf2(4096, 1, false)},
		{"h0.psf", psf2h0},
		{"none.psf", psf2none},
		{"one.psf", psf2one},
		{"tail1.psf", psf1(8, 256, true) + "trailing bytes"},
		{"tail1t.psf", psf1(8, 256, false) + std::string(100, '\xff')},
		{"tail2.psf", psf2(8, 8, true) + "trailing bytes"},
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
		{"startinbitmap.bdf", bdfwith("E0\nA0\nE0\nENDCHAR\n", "E0\nA0\nSTARTCHAR x\nE0\nENDCHAR\n")},
		{"bbx3.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 5 1\n")},
		{"bbxsign.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 5 1 -\n")},
		{"bbxtail.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 5 1 -2x\n")},
		{"bbxword.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 five 1 -2\n")},
		{"bbxcolon.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 5 1 -2:\n")}, // ':' follows '9'
		{"bbxwidest.bdf", bdfwith("BBX 3 2 -1 0\nBITMAP\nE0\nE0\n",
					  "BBX 4096 1 -1 0\nBITMAP\nE" + std::string(1023, '0') + "\n")},
		{"bbxnone.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX \r\n")},
		{"bbxbare.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX\n")},
		{"bbx5.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 5 1 -2 7\n")},
		{"bbxhuge.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 99999999999999999999 1 -2\n")},
		{"bbxwide.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX -4 5 1 -2\n")},
		{"bitmapout.bdf", bdfwith("CHARS 4\n", "CHARS 4\nBITMAP\n")},
		{"bbxout.bdf", bdfwith("CHARS 4\n", "BBX\nCHARS 4\n")},
		{"space.bdf",
		 bdfwith("STARTCHAR L\nENCODING 76\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 3 2 -1 0\nBITMAP\nE0\nE0\n",
			 "STARTCHAR L\nENCODING 76\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 0 0 0 0\nBITMAP\n")}, // a space
		{"bbxdown.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX 4 -5 1 -2\n")},
		{"bbxlike.bdf",
		 [] { // B's BBX as long as g's before it, and other
			 std::string s = bdf();
			 s.replace(s.find("BBX 3 3 0 5\n"), 12, "BBX 3 3 1 -2\n");
			 return s.replace(s.find("E0\nA0\n"), 6, "E0\nA0\nA0\n");
		 }()},
		{"longname.bdf", nameless(bdflong, " " + std::string(45, 'n'))},
		{"wide8.bdf",
		 [] { // g 8 wide: 2 digits a row, not 3
			 std::string s = bdf();
			 s.replace(s.find("BBX 4 5 1 -2\n"), 13, "BBX 8 5 1 -2\n");
			 return s.replace(s.find("70\n90\n"), 6, "70\n900\n");
		 }()},
		{"wide32.bdf",
		 [] { // a glyph of 32 pixels, rows of 8 digits: longer than ENDCHAR
			 std::string s = bdf();
			 return s.replace(s.find("BBX 3 2 -1 0\nBITMAP\nE0\nE0\n"), 26,
					  "BBX 32 2 -1 0\nBITMAP\nE0000000\nE0000001\n");
		 }()},
		{"bbxtwice.bdf", bdfwith("BBX 3 3 0 5\n", "BBX 3 3 0 5\nBBX 3 4 0 5\n")}, // the last counts
		{"endcha.bdf", bdfwith("ENDCHAR\nSTARTCHAR g", "ENDCHA\nSTARTCHAR g")},   // no ENDCHAR: a row
		{"endchars.bdf", bdfwith("ENDCHAR\nSTARTCHAR g", "ENDCHARS\nSTARTCHAR g")},
		{"endchax.bdf", bdfwith("ENDCHAR\nSTARTCHAR g", "ENDCHAX\nSTARTCHAR g")},
		{"bitmap2.bdf", bdfwith("BITMAP\n20\n50\n", "BITMAP\n20\nBITMAP\n50\n")}, // BITMAP again, in the bitmap
		{"depth2.bdf",
		 [] { // 2 bits a pixel: A's 5 pixels in 4 digits, not 6
			 std::string s = bdf();
			 s.replace(s.find("SIZE 8 75 75\n"), 13, "SIZE 8 75 75 2\n");
			 return s.replace(s.find("BITMAP\n20\n"), 10, "BITMAP\n200000\n");
		 }()},
		{"depth2ok.bdf",
		 [] { // 2 bits a pixel: A's 5 pixels in 4 digits
			 std::string s = bdf();
			 s.replace(s.find("SIZE 8 75 75\n"), 13, "SIZE 8 75 75 2\n");
			 return s.replace(s.find("BITMAP\n20\n50\n88\nF8\n88\n88\n"), 25,
					  "BITMAP\n0C00\n3300\nC0C0\nFFC0\nC0C0\nC0C0\n");
		 }()},
		{"depth4.bdf", greya(4)},
		{"grey9.bdf",
		 [] { // 'L' of 9 full shades at 8 bits a pixel
			 std::string s = bdf();
			 s.replace(s.find("SIZE 8 75 75\n"), 13, "SIZE 8 75 75 8\n");
			 return s.replace(s.find("BBX 3 2 -1 0\nBITMAP\nE0\nE0\n"), 26,
					  "BBX 9 1 0 0\nBITMAP\n" + std::string(18, 'F') + "\n");
		 }()},
		{"mono9.bdf", bdfwith("BBX 3 2 -1 0\nBITMAP\nE0\nE0\n", "BBX 9 1 0 0\nBITMAP\nFF80\n")},
		{"bbx17.bdf",
		 [] { // BBX lines of 17 bytes that differ in their ninth alone: heights 100 and 101
			 std::string s = bdf();
			 auto bitmap = [](int h) {
				 std::string rows;
				 for (int y = 0; y < h; y++)
					 rows += "0000\n";
				 return "BBX 9 " + std::to_string(h) + " -1 -200\nBITMAP\n" + rows;
			 };
			 s.replace(s.find("BBX 5 6 0 0\nBITMAP\n20\n50\n88\nF8\n88\n88\n"), 37, bitmap(100));
			 return s.replace(s.find("BBX 4 5 1 -2\nBITMAP\n70\n90\n70\n10\n60\n"), 35, bitmap(101));
		 }()},
		{"depth8.bdf", greya(8)},
		{"depth9.bdf",
		 [] { // a depth of 9 read as 8, as FreeType reads it: A's 5 pixels in 10 digits
			 std::string s = bdf();
			 s.replace(s.find("SIZE 8 75 75\n"), 13, "SIZE 8 75 75 9\n");
			 return s.replace(s.find("BITMAP\n20\n"), 10, "BITMAP\n0000FF0000\n");
		 }()},
		{"bbxnext.bdf",
		 [] { // BBX lines of 14 bytes, each alike in its first or its last 8 to the one before
			 std::string s = bdf();
			 auto bitmap = [](int w, int h) {
				 std::string rows;
				 for (int y = 0; y < h; y++)
					 rows += std::string(static_cast<size_t>((w + 7) / 8 * 2), '0') + "\n";
				 return "BBX " + std::to_string(w) + " " + std::to_string(h) + " 0 -2\nBITMAP\n" + rows;
			 };
			 s.replace(s.find("BBX 5 6 0 0\nBITMAP\n20\n50\n88\nF8\n88\n88\n"), 37, bitmap(16, 17));
			 s.replace(s.find("BBX 4 5 1 -2\nBITMAP\n70\n90\n70\n10\n60\n"), 35, bitmap(16, 16));
			 return s.replace(s.find("BBX 3 3 0 5\nBITMAP\nE0\nA0\nE0\n"), 28, bitmap(17, 16));
		 }()},
		{"depth4wide.bdf",
		 [] { // 4 bits a pixel: A's 5 pixels in 6 digits, not 8
			 std::string s = bdf();
			 s.replace(s.find("SIZE 8 75 75\n"), 13, "SIZE 8 75 75 4\n");
			 return s.replace(s.find("BITMAP\n20\n"), 10, "BITMAP\n00F00000\n");
		 }()},
		{"bbxcr.bdf", bdfwith("BBX 4 5 1 -2\n", "BBX\r\n")},
		{"depth8wide.bdf",
		 [] { // 8 bits a pixel: A's 5 pixels in 10 digits, not 12
			 std::string s = bdf();
			 s.replace(s.find("SIZE 8 75 75\n"), 13, "SIZE 8 75 75 8\n");
			 return s.replace(s.find("BITMAP\n20\n"), 10, "BITMAP\n0000FF000000\n");
		 }()},
		{"bitmaps.bdf",
		 bdfwith("BBX 5 6 0 0\nBITMAP\n", "BBX 5 6 0 0\nBITMAPS\nBITMAP\n")}, // no keyword but a line
		{"twice.hex", hexfont() + "0041:0000000018242442427E424242420000\n"},
		{"notdigit.hex", "0041:0000000018242442427E42424242000G\n"},
		{"notdigitwide.hex", "0042:00000000FC00420042007C00420042004200\xe9"
				     "C00000000000000000000000000\n"},
		{"past.hex", hexfont() + "110000:0000000018242442427E424242420000\n"},
		{"long.hex", "0042:00000000FC00420042007C00420042004200FC000000000000000000000000000\n"},
		{"cpseven.hex", hexfont() + "0000041:0000000018242442427E424242420000\n"},
		{"cpnone.hex", hexfont() + ":0000000018242442427E424242420000\n"},
		{"cpletter.hex", hexfont() + "00G1:0000000018242442427E424242420000\n"},
		{"backwards.hex", "00E9:0000FFFF0000000000000000000000000000000000000000000000000000FFFF\n\n"
				  "0042:00000000FC00420042007C00420042004200FC00000000000000000000000000 \r\n \t\n"
				  "0041:0000000018242442427E424242420000"},
	};
	for (auto &f : files)
		writefile(dir + "/" + f.name, f.data);
	writefile(dir + "/f.bdf", bdf());
	writefile(dir + "/f.hex", hexfont());
}

class Checks : public ::testing::Test {
protected:
	static void SetUpTestSuite() { makefixtures(); }
};

TEST_F(Checks, StatusesAndMessages)
{
	struct {
		const char *name;
		std::vector<std::string> args;
		int status;
		long outsize; // -1: not checked
		std::string err;
	} cases[] = {
		{"PSF1 mode with a bit above 0x07",
		 {"mode.psf"},
		 1,
		 0,
		 "'mode.psf': PSF1 mode 0x0a has bits above 0x07: only 0x01 (512 glyphs), 0x02 and 0x04 (a Unicode table) are PSF1's\n"},
		{"PSF1 mode 0x80", {"mode80.psf"}, 1, 0, "'mode80.psf': PSF1 mode 0x80 has bits above 0x07"},
		{"PSF2 version 1", {"version.psf"}, 1, 0, "'version.psf': PSF2 version 1: only version 0 is PSF2's\n"},
		{"PSF2 version 4278190080",
		 {"version255.psf"},
		 1,
		 0,
		 "'version255.psf': PSF2 version 4278190080: only version 0"},
		{"PSF1 of 3 bytes", {"cut3.psf"}, 1, 0, "'cut3.psf': PSF1 header cut short\n"},
		{"PSF1 header alone",
		 {"cut4.psf"},
		 1,
		 0,
		 "'cut4.psf': PSF1 glyphs cut short: 256 glyphs of 8 bytes need 2052, the file has 4\n"},
		{"PSF2 of 31 bytes", {"cut31.psf"}, 1, 0, "'cut31.psf': PSF2 header cut short\n"},
		{"PSF2 header alone",
		 {"header.psf"},
		 1,
		 0,
		 "'header.psf': PSF2 glyphs cut short: 256 glyphs of 8 bytes need 2080, the file has 32\n"},
		{"PSF2 of no glyphs", {"none.psf"}, 1, 0, "'none.psf': PSF2 font of no glyphs\n"},
		{"PSF2 of no width", {"w0.psf"}, 1, 0, "'w0.psf': PSF2 glyphs of 0x8 pixels\n"},
		{"PSF2 of the widest glyphs", {"-q", "--crop", "w4096.psf"}, 0, 256 * 4, ""},
		{"PSF2 of no height", {"h0.psf"}, 1, 0, "'h0.psf': PSF2 glyphs of 8x0 pixels\n"},
		{"PSF2 of one glyph", {"-q", "one.psf"}, 0, 256 * 8, ""},
		{"PSF1 and its table with bytes after them", {"-q", "-c", "latin1", "tail1.psf"}, 0, 256 * 8, ""},
		{"PSF1 with bytes after its glyphs", {"-q", "tail1t.psf"}, 0, 256 * 8, ""},
		{"PSF2 and its table with bytes after them", {"-q", "-c", "latin1", "tail2.psf"}, 0, 256 * 8, ""},
		{"BDF of many glyphs", {"-q", "many.bdf"}, 0, 256 * 13, ""},
		{"BDF of many glyphs, one too long",
		 {"manylong.bdf"},
		 1,
		 0,
		 "line 3032: glyph 'c150': a bitmap of 14 rows, its BBX says 13\n"},
		{"BDF of many glyphs, one too short",
		 {"manyshort.bdf"},
		 1,
		 0,
		 "line 3030: glyph 'c150': a bitmap of 12 rows, its BBX says 13\n"},
		{"BDF of many glyphs, one row too wide",
		 {"manywide.bdf"},
		 1,
		 0,
		 "line 3024: glyph 'c150': a bitmap row wider than its BBX\n"},
		{"BDF of many glyphs, a row with blanks", {"-q", "manywideblank.bdf"}, 0, 256 * 13, ""},
		{"BDF of tall glyphs", {"-q", "tall.bdf"}, 0, 256 * 40, ""},
		{"BDF of tall glyphs, one too long",
		 {"talllong.bdf"},
		 1,
		 0,
		 "line 7109: glyph 'c150': a bitmap of 41 rows, its BBX says 40\n"},
		{"BDF of tall glyphs, one too short",
		 {"tallshort.bdf"},
		 1,
		 0,
		 "line 7107: glyph 'c150': a bitmap of 39 rows, its BBX says 40\n"},
		{"BDF of tall glyphs, one row too wide",
		 {"tallwide.bdf"},
		 1,
		 0,
		 "line 7074: glyph 'c150': a bitmap row wider than its BBX\n"},
		{"BDF of CR LF, a bitmap too long",
		 {"longcrlf.bdf"},
		 1,
		 0,
		 "'longcrlf.bdf': line 47: glyph 'B': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF of blanks and CR LF, a bitmap too long",
		 {"longcrlfblank.bdf"},
		 1,
		 0,
		 "'longcrlfblank.bdf': line 47: glyph 'B': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF glyph without a name",
		 {"longnameless.bdf"},
		 1,
		 0,
		 "'longnameless.bdf': line 47: glyph '': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF glyph of blanks for a name",
		 {"longnamelessblank.bdf"},
		 1,
		 0,
		 "'longnamelessblank.bdf': line 47: glyph '': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF BITMAP before its BBX", {"nobbx.bdf"}, 1, 0, "line 41: glyph 'B': a BITMAP before its BBX\n"},
		{"BDF STARTCHAR in a bitmap, a row",
		 {"startinbitmap.bdf"},
		 1,
		 0,
		 "line 45: glyph 'B': a bitmap row wider than its BBX\n"},
		{"BDF BBX of three numbers",
		 {"bbx3.bdf"},
		 1,
		 0,
		 "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX of a sign alone",
		 {"bbxsign.bdf"},
		 1,
		 0,
		 "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX number with a tail",
		 {"bbxtail.bdf"},
		 1,
		 0,
		 "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX of a word", {"bbxword.bdf"}, 1, 0, "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX number with a colon",
		 {"bbxcolon.bdf"},
		 1,
		 0,
		 "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX of the widest glyph", {"-q", "--crop", "--cell-width", "8", "bbxwidest.bdf"}, 0, 256 * 8, ""},
		{"BDF BBX of blanks", {"bbxnone.bdf"}, 1, 0, "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX alone", {"bbxbare.bdf"}, 1, 0, "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF BBX of five numbers",
		 {"bbx5.bdf"},
		 1,
		 0,
		 "line 29: glyph 'g': a BBX of more than four numbers\n"},
		{"BDF BBX too high", {"bbxhuge.bdf"}, 1, 0, "line 29: glyph 'g': a bad BBX\n"},
		{"BDF BBX of a negative width", {"bbxwide.bdf"}, 1, 0, "line 29: glyph 'g': a bad BBX\n"},
		{"BDF BITMAP outside a glyph", {"bitmapout.bdf"}, 1, 0, "line 12: a BITMAP outside a glyph\n"},
		{"BDF BBX alone outside a glyph, left to FreeType",
		 {"bbxout.bdf"},
		 1,
		 0,
		 "'bbxout.bdf': FreeType cannot read it"},
		{"BDF of a space, BBX 0 0", {"-q", "space.bdf"}, 0, 256 * 8, ""},
		{"BDF BBX of a negative height", {"bbxdown.bdf"}, 1, 0, "line 29: glyph 'g': a bad BBX\n"},
		{"BDF BBX as long as the one before",
		 {"bbxlike.bdf"},
		 1,
		 0,
		 "line 47: glyph 'B': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF glyph of a long name",
		 {"longname.bdf"},
		 1,
		 0,
		 "line 47: glyph '" + std::string(40, 'n') + "': a bitmap of 4 rows"},
		{"BDF row of 3 digits, 8 wide",
		 {"wide8.bdf"},
		 1,
		 0,
		 "line 32: glyph 'g': a bitmap row wider than its BBX\n"},
		{"BDF glyph 32 wide", {"-q", "--crop", "--cell-width", "8", "wide32.bdf"}, 0, 256 * 8, ""},
		{"BDF of two BBX, the last one wrong",
		 {"bbxtwice.bdf"},
		 1,
		 0,
		 "line 47: glyph 'B': a bitmap of 3 rows, its BBX says 4\n"},
		{"BDF ENDCHAR cut short",
		 {"endcha.bdf"},
		 1,
		 0,
		 "line 24: glyph 'A': a bitmap row wider than its BBX\n"},
		{"BDF ENDCHAR with a tail",
		 {"endchars.bdf"},
		 1,
		 0,
		 "line 24: glyph 'A': a bitmap row wider than its BBX\n"},
		{"BDF ENDCHAR of another last letter",
		 {"endchax.bdf"},
		 1,
		 0,
		 "line 24: glyph 'A': a bitmap row wider than its BBX\n"},
		{"BDF BITMAP within a bitmap",
		 {"bitmap2.bdf"},
		 1,
		 0,
		 "line 19: glyph 'A': a bitmap row wider than its BBX\n"},
		{"BDF of 2 bits a pixel, a row too wide",
		 {"depth2.bdf"},
		 1,
		 0,
		 "line 18: glyph 'A': a bitmap row wider than its BBX\n"},
		{"BDF of 2 bits a pixel", {"-q", "depth2ok.bdf"}, 0, 256 * 8, ""},
		{"BDF of a depth of 9", {"-q", "--crop", "depth9.bdf"}, 0, 256 * 8, ""},
		{"BDF of two BBX of 17 bytes that differ in one", {"-q", "--crop", "bbx17.bdf"}, 0, 256 * 8, ""},
		{"BDF of two BBX alike in their first 8 bytes", {"-q", "--crop", "bbxnext.bdf"}, 0, 256 * 8, ""},
		{"BDF of 4 bits a pixel, a row too wide",
		 {"depth4wide.bdf"},
		 1,
		 0,
		 "line 18: glyph 'A': a bitmap row wider than its BBX\n"},
		{"BDF BBX alone, ended by CR LF",
		 {"bbxcr.bdf"},
		 1,
		 0,
		 "line 29: glyph 'g': a BBX without its four numbers\n"},
		{"BDF of 8 bits a pixel, a row too wide",
		 {"depth8wide.bdf"},
		 1,
		 0,
		 "line 18: glyph 'A': a bitmap row wider than its BBX\n"},
		{"BDF line that begins BITMAP, left to FreeType",
		 {"bitmaps.bdf"},
		 1,
		 0,
		 "'bitmaps.bdf': FreeType cannot read it (broken file)\n"},
		{"hex code point drawn twice", {"twice.hex"}, 1, 0, "'twice.hex': line 4: code point 65 drawn twice\n"},
		{"hex not a digit", {"notdigit.hex"}, 1, 0, "'notdigit.hex': line 1: not a hexadecimal digit: 'G'\n"},
		{"hex not a digit, 16 wide",
		 {"notdigitwide.hex"},
		 1,
		 0,
		 "'notdigitwide.hex': line 1: not a hexadecimal digit: '\xe9'\n"},
		{"hex code point past U+10FFFF", {"past.hex"}, 1, 0, "'past.hex': line 4: not CODEPOINT:DIGITS\n"},
		{"hex code point of 7 digits", {"cpseven.hex"}, 1, 0, "'cpseven.hex': line 4: not CODEPOINT:DIGITS\n"},
		{"hex line without a code point", {"cpnone.hex"}, 1, 0, "'cpnone.hex': line 4: not CODEPOINT:DIGITS\n"},
		{"hex code point of a letter past F",
		 {"cpletter.hex"},
		 1,
		 0,
		 "'cpletter.hex': line 4: not CODEPOINT:DIGITS\n"},
		{"hex line of 65 digits",
		 {"long.hex"},
		 1,
		 0,
		 "'long.hex': line 1: 65 digits, not 32 (8x16) or 64 (16x16)\n"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.name);
		Result r = runrawfont(dir, c.args);
		EXPECT_EQ(r.status, c.status) << r.err;
		if (c.outsize >= 0) {
			EXPECT_EQ(static_cast<long>(r.out.size()), c.outsize);
		}
		if (c.err.empty()) {
			EXPECT_EQ(r.err, "");
		} else {
			EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
		}
	}
}

// CR LF and trailing blanks, and a .hex of lines in no order: the same fonts.
TEST_F(Checks, LineEndsAndOrderChangeNothing)
{
	Result r = runrawfont(dir, {"-q", "f.bdf"}), crlf = runrawfont(dir, {"-q", "crlf.bdf"});
	ASSERT_EQ(crlf.status, 0) << crlf.err;
	EXPECT_EQ(crlf.out, r.out);
	// nor 2 bits a pixel of the same pixels, 'A' in full shades: a pixel
	// is set from half its shades
	Result grey = runrawfont(dir, {"-q", "depth2ok.bdf"});
	ASSERT_EQ(grey.status, 0) << grey.err;
	ASSERT_EQ(grey.out.size(), r.out.size());
	EXPECT_EQ(grey.out.substr('A' * 8, 8), r.out.substr('A' * 8, 8));
	Result grey9 = runrawfont(dir, {"-q", "--cell-width", "16", "grey9.bdf"}),
	       mono9 = runrawfont(dir, {"-q", "--cell-width", "16", "mono9.bdf"});
	ASSERT_EQ(grey9.status, 0) << grey9.err;
	EXPECT_EQ(grey9.out.substr('L' * 16, 16), mono9.out.substr('L' * 16, 16)); // a grey row past 8 pixels
	for (const char *f : {"depth4.bdf", "depth8.bdf"}) {
		Result more = runrawfont(dir, {"-q", f});
		ASSERT_EQ(more.status, 0) << f << more.err;
		EXPECT_EQ(more.out.substr('A' * 8, 8), r.out.substr('A' * 8, 8)) << f;
	}
	// 'g' one column in: 70 90 70 10 60 are shades 1 3, 2 1, 1 3, 0 1, 1 2
	EXPECT_EQ(grey.out.substr('g' * 8, 8), std::string("\0\0\0\x20\x40\x20\0\x20", 8));
	Result hex = runrawfont(dir, {"-q", "--crop", "f.hex"}),
	       back = runrawfont(dir, {"-q", "--crop", "backwards.hex"});
	ASSERT_EQ(back.status, 0) << back.err;
	EXPECT_EQ(back.out, hex.out);
}

// Every byte that is no hexadecimal digit refused wherever it stands in a
// glyph's digits, 8 or 16 wide, among digits or among letters alone; the
// digits next to the letters and the bytes past ASCII too.
TEST_F(Checks, HexDigitsAreOnlyHexDigits)
{
	const std::string narrow = "0041:0000000018242442427E424242420000",
			  wide = "0042:00000000FC00420042007C00420042004200FC00000000000000000000000000",
			  letters = "0043:FFFFFFFFffffffffFFFFFFFFffffffff"; // digits of no 0 to 9
	for (char c : {'\0', '/', ':', '@', 'G', '`', 'g', ' ', '\x7f', '\x80', '\xe9', '\xff'})
		for (auto [line, at] : {std::pair{narrow, 5},
					{narrow, 22},
					{narrow, 36},
					{wide, 5},
					{wide, 44},
					{wide, 68},
					{letters, 5},
					{letters, 36}}) {
			if (c == ' ' && at + 1 == static_cast<int>(line.size()))
				continue; // a trailing blank is no digit but the end of the line
			std::string bad = line;
			bad[static_cast<size_t>(at)] = c;
			SCOPED_TRACE(bad);
			writefile(dir + "/bad.hex", hexfont() + bad + "\n");
			Result r = runrawfont(dir, {"-q", "bad.hex"});
			EXPECT_EQ(r.status, 1);
			// (a NUL ends the message where it is printed)
			std::string says = "line 4: not a hexadecimal digit: '" + (c ? std::string(1, c) + "'\n" : "");
			EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
		}
}

// A glyph is its own 16 rows: not the code point of the line after it
// ("E9" would be a row of ink), and ink in the right half of a 16-wide
// glyph only there ("80" and "10" in one row) makes it too wide.
TEST_F(Checks, HexGlyphsEndWithTheirLine)
{
	// (A's digits start at an even place, and a blank line and one of
	// blanks stand before lines whose first digit counts.)
	writefile(dir + "/rows.hex", "041:0000000018242442427E424242420000\n\n"
				     "E9:0000FFFF0000000000000000000000000000000000000000000000000000FFFF\n"
				     "0043:0000000000000080000000000000000000000000000000000000000000000000\n"
				     "0044:0000000000000000000000000000000000000000000000000000000000100000\n \t\r\n"
				     "10FFFF:0000000018242442427E424242420000\n");
	Result r = runrawfont(dir, {"rows.hex"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 16),
		  rows({0, 0, 0, 0, 0x18, 0x24, 0x24, 0x42, 0x42, 0x7e, 0x42, 0x42, 0x42, 0x42, 0, 0}));
	EXPECT_NE(r.err.find("did not fit the cell (blank): 0x43-0x44, 0xe9\n"), std::string::npos) << r.err;
}

} // namespace
