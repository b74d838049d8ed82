// rawfont's own source text read back: every dialect in every layout that
// loses nothing goes back to the same raw bytes, the glyphs at their codes
// with their characters; a source whose pictures and values disagree, or
// whose table is out of shape, is refused by its line.
#include <gtest/gtest.h>

#include <algorithm>

#include "named.h"
#include "xorshift.h"

namespace {

// Values handed to --asm, each tried in turn by the first two tests. Those tests compare an entry
// with "gfx" by its text and treat it apart: that format is skipped where blank columns would be
// lost, gets no scan rows in the characters test, and gets no blank lines inside its pictures. A
// new name here runs through both loops without further change.
const char *const dialects[] = {"ca65", "acme", "xa", "nasm", "gas", "motorola", "z80", "c", "gfx"};

// Random rows, each masked to the font's width.
std::string randomfont(size_t glyphs, int rows, std::initializer_list<int> mask)
{
	// The mask has one entry for each byte of a row, so the result is glyphs times rows times the
	// mask's length. 256 glyphs of 10 rows under {0xff, 0xf0} give 5120 bytes, and the 0xf0 clears
	// the four low bits that lie past the 12th pixel. Ink in those padding bits would not be part
	// of a 12-pixel font.
	std::string d;
	// Rows run outside and mask bytes inside, so the bytes of one row lie side by side, leftmost
	// first, as a raw font stores them.
	for (size_t n = 0; n < glyphs * static_cast<size_t>(rows); n++)
		for (int m : mask)
			d += static_cast<char>(rnd(256) & static_cast<unsigned>(m));
	return d;
}

// A proportional face of ascent 6 and descent 2: 'g' reaches the line's
// bottom, 'B' stands above the baseline, a pixel wide, '-' a row high,
// 'C' of 9 pixels (a byte and a bit), 'W' is the widest.
std::string propbdf()
{
	return "STARTFONT 2.1\nFONT -test-prop-medium-r-normal--8-80-75-75-p-50-iso10646-1\nSIZE 8 75 75\n"
	       "FONTBOUNDINGBOX 11 8 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT 6\nFONT_DESCENT 2\n"
	       "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 6\n"
	       "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 5 6 0 0\nBITMAP\n20\n50\n88\nF8\n88\n88\nENDCHAR\n"
	       "STARTCHAR B\nENCODING 66\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 1 3 0 3\nBITMAP\n80\n80\n80\nENDCHAR\n"
	       "STARTCHAR C\nENCODING 67\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 3 3 0 0\nBITMAP\nE0\nA0\nE0\nENDCHAR\n"
	       "STARTCHAR minus\nENCODING 45\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 3 1 0 2\nBITMAP\nE0\nENDCHAR\n"
	       "STARTCHAR W\nENCODING 87\nSWIDTH 500 0\nDWIDTH 11 0\nBBX 11 4 0 0\nBITMAP\n8420\n4A40\n3180\n2080\nENDCHAR\n"
	       "STARTCHAR g\nENCODING 103\nSWIDTH 500 0\nDWIDTH 5 0\nBBX 4 5 0 -2\nBITMAP\n70\n90\n70\n10\n60\nENDCHAR\n"
	       "ENDFONT\n";
}

// The fixture has no members of its own for a test: what the tests share is the one directory and
// the fonts in it. Sources are written there and read back by later runs, so the order of runs
// within a test matters.
class ReadSource : public ::testing::Test {
protected:
	// The function-local static is filled at the first call and kept for the whole process. Later
	// tests find the same directory, with the files that earlier ones left there, so a test must
	// write a scratch file before it reads it.
	static std::string &dir()
	{
		static std::string d = [] {
			std::string t = maketempdir();
			// 256 glyphs of 8 rows of one byte, 2048 bytes in all. The heights of the raw fonts
			// here must match the -h that the tests pass, since the files carry no header that
			// tells it.
			writefile(t + "/f8.bin", randomfont(256, 8, {0xff}));
			writefile(t + "/f12.bin", randomfont(256, 10, {0xff, 0xf0}));
			// Half a code page, and 6 pixels in a byte: 0xfc leaves the two low bits of each row
			// clear. The tests pass -n 128 and -w 6 with it.
			writefile(t + "/f6.bin", randomfont(128, 9, {0xfc}));
			// Nine pixels are a byte and one bit more, so just the top bit of the second byte is
			// kept. This tries the step from one byte a row to two.
			writefile(t + "/f9.bin", randomfont(256, 7, {0xff, 0x80}));
			writefile(t + "/f1.bin", randomfont(256, 3, {0x80}));
			writefile(t + "/r1.bin", randomfont(256, 1, {0xff}));
			writefile(t + "/p.bdf", propbdf());
			// No ink at all, which tries the formats that crop a glyph to its ink: there is no box
			// to write and still the 1024 zero bytes must come back.
			writefile(t + "/blank.bin", std::string(256 * 4, '\0'));
			// 128 glyphs of 32x64, the largest cell, at 256 bytes each. The first is solid, so
			// that one glyph surely has ink in its corner pixels and fills the whole box; the
			// other 127 are random.
			writefile(t + "/big.bin",
				  std::string(64 * 4, '\xff') + randomfont(127, 64, {0xff, 0xff, 0xff, 0xff}));
			// Returned by value from the lambda and so into the static; the files are all written
			// before a caller sees the path.
			return t;
		}();
		return d;
	}
};

// Each font is first converted to raw bytes, which is the reference. Then, for each pair of
// dialect and layout, one run writes the source and a second reads it back to raw bytes. The
// comparison is against rawfont's own raw output and not the input file, so that BDF fonts and
// widened cells are covered too.
TEST_F(ReadSource, RoundTripsEveryDialectAndLayout)
{
	// The code below looks at positions in these lists: the first option being "-n" marks a font
	// of 128 glyphs, and the third being "--cell-width" marks one with blank columns. The file
	// name must come last, as it names the font in messages. A list needs at least three entries,
	// since font[2] is read without a check.
	const std::vector<std::vector<std::string>> fonts = {
		{"-h", "8", "f8.bin"},
		{"-h", "10", "-w", "12", "f12.bin"},
		{"-n", "128", "-h", "9", "-w", "6", "f6.bin"},
		{"-c", "ascii", "p.bdf"},
		{"-c", "ascii", "--proportional", "p.bdf"},
		{"-h", "4", "blank.bin"},
		{"-n", "128", "-h", "64", "-w", "32", "big.bin"},
		{"-h", "8", "--cell-width", "16",
		 "f8.bin"}, // its blank columns lost to column bytes and the GFX format
		{"-h", "7", "-w", "9", "f9.bin"},
		{"-h", "3", "-w", "1", "f1.bin"},
		{"-h", "1", "r1.bin"},
	};
	// The list for a header with column bytes is recognised further down by its three entries and
	// the last being "--columns". Another list of that shape would be read back the same way, with
	// the header in front.
	const std::vector<std::vector<std::string>> layouts = {
		{},
		{"--bits", "lsb"},
		{"--columns"},
		{"--columns", "--bits", "msb"},
		{"--scanrows"},
		{"--scanrows", "--bits", "lsb"},
		{"--label", "glyphs", "--align", "16"},
		{"--section", "fonts"},
		{"--header", "x.h"},
		{"--header", "x.h", "--columns"},
		{"--progmem"},
	};
	for (const auto &font : fonts) {
		// The output name sits at index 2, where the writing run replaces it with x.s. Options put
		// in front of it would move it.
		std::vector<std::string> base{"-q", "-o", "-"};
		base.insert(base.end(), font.begin(), font.end());
		// An assertion here ends the whole test, since without the reference there is nothing to
		// compare the dialects with.
		Result raw = runrawfont(dir(), base);
		ASSERT_EQ(raw.status, 0) << raw.err;
		// Reading back needs -n 128 again for these fonts: without it, the codes that a source
		// leaves out are filled with blank glyphs up to 256, as the range test below shows, and
		// the output would be longer than the reference.
		bool half = font[0] == "-n";
		for (const char *d : dialects)
			for (const auto &layout : layouts) {
				// A copy of the reference's options, so that both runs read the font with the same
				// size, code page and cell; just the output and the format differ.
				std::vector<std::string> args = base;
				args.insert(args.end(), {"--asm", d});
				args.insert(args.end(), layout.begin(), layout.end());
				// One file serves all the combinations and is overwritten by each, so the run that
				// writes it must finish before the run that reads it.
				args[2] = "x.s";
				std::string what = font.back() + " " + d;
				for (const std::string &a : layout)
					what += " " + a;
				// The 8-pixel font in a 16-pixel cell has eight columns without ink. Where the
				// format does not keep them, the raw bytes that come back are narrower than the
				// reference, so these pairs are left out.
				bool blankcolumns = font[2] == "--cell-width";
				if (blankcolumns && (std::string(d) == "gfx" || std::find(layout.begin(), layout.end(),
											  "--columns") != layout.end()))
					continue;
				Result s = runrawfont(dir(), args);
				// Status 2 alone skips the pair. Another non-zero status is a failure and stops
				// the test at the next line, with the options in the message.
				if (s.status == 2) // a layout that the dialect has none of
					continue;
				ASSERT_EQ(s.status, 0) << what << ": " << s.err;
				// Column bytes in C leave the sizes to the header, read first.
				bool both = layout.size() == 3 && layout[2] == "--columns";
				// The two texts are joined with the header in front and passed on standard input,
				// for which the file name becomes "-". For the other layouts the input is empty
				// and x.s is read from the directory.
				std::string input = both ? readfile(dir() + "/x.h") + readfile(dir() + "/x.s") : "";
				std::vector<std::string> back{"-q", "-o", "-"};
				if (half)
					back.insert(back.end(), {"-n", "128"});
				back.push_back(both ? "-" : "x.s");
				Result r = runrawfont(dir(), back, input);
				EXPECT_EQ(r.status, 0) << what << ": " << r.err;
				// Compared inside EXPECT_TRUE, so that a difference does not print kilobytes of
				// binary; the string built above tells which font, dialect and layout it was. The
				// loop goes on to the next pair.
				EXPECT_TRUE(r.out == raw.out) << what;
			}
	}
}

// The comments' characters come back, so that -c picks by them; a range
// comes back at its codes, the others without a glyph; the advances of a
// proportional face come back with it.
TEST_F(ReadSource, CharactersCodesAndAdvances)
{
	// The reference for -c: the same font read as cp437 and put in latin1 order directly, without
	// a source in between.
	Result latin1 = runrawfont(dir(), {"-q", "-o", "-", "-h", "8", "--from", "cp437", "-c", "latin1", "f8.bin"});
	ASSERT_EQ(latin1.status, 0) << latin1.err;
	// The font at its own codes, from which the glyphs of the range are cut below.
	Result whole = runrawfont(dir(), {"-q", "-o", "-", "-h", "8", "f8.bin"});
	for (const char *d : dialects) {
		SCOPED_TRACE(d);
		// Written with --from but without -c, so the glyphs stay at their cp437 codes and their
		// characters are in the comments. The run that reads cp.s gets no --from: it can match the
		// reference just by taking the characters from those comments.
		ASSERT_EQ(runrawfont(dir(), {"-q", "-o", "cp.s", "-h", "8", "--from", "cp437", "--asm", d, "f8.bin"})
				  .status,
			  0);
		Result r = runrawfont(dir(), {"-q", "-o", "-", "-c", "latin1", "cp.s"});
		EXPECT_EQ(r.status, 0) << r.err;
		EXPECT_TRUE(r.out == latin1.out);
		ASSERT_EQ(
			runrawfont(dir(), {"-q", "-o", "r.s", "-h", "8", "--asm", d, "--range", "0x41-0x5a", "f8.bin"})
				.status,
			0);
		// CRLF lines, and blank lines between them but in a GFX picture.
		std::string crlf = readfile(dir() + "/r.s"), end = std::string(d) == "gfx" ? "\r\n" : "\r\n\r\n";
		// The step past the whole replacement is what ends the loop: the new text holds '\n'
		// itself and would be found again. For "a\n" the newline at 1 becomes "\r\n", and the
		// search resumes at 3, behind it.
		for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += end.size())
			crlf.replace(at, 1, end);
		r = runrawfont(dir(), {"-q", "-o", "-", "-"}, crlf);
		EXPECT_EQ(r.status, 0) << r.err;
		// The result is a full font of 256 glyphs: 0x41 = 65 blank ones (520 bytes), the 26 of the
		// range from offset 520, and 0xa5 = 165 blank ones behind them. 65 + 26 + 165 = 256, or
		// 2048 bytes.
		EXPECT_TRUE(r.out == std::string(0x41 * 8, '\0') + whole.out.substr(0x41 * 8, 26 * 8) +
					     std::string(0xa5 * 8, '\0'));
		// The same source again as it was written, from the file, and without -q so that the
		// report on the glyphs reaches standard error.
		r = runrawfont(dir(), {"-o", "-", "r.s"});
		EXPECT_EQ(r.status, 0) << r.err;
		EXPECT_TRUE(r.out == std::string(0x41 * 8, '\0') + whole.out.substr(0x41 * 8, 26 * 8) +
					     std::string(0xa5 * 8, '\0'));
		// The two ranges are the 65 codes before and the 165 after the glyphs of the source, so a
		// blank that was filled in is told from one that was drawn.
		EXPECT_NE(r.err.find("no glyph (blank): 0x00-0x40, 0x5b-0xff\n"), std::string::npos) << r.err;
		// A font narrower than its cell comes back at its own width.
		ASSERT_EQ(
			runrawfont(dir(), {"-q", "-o", "n.s", "-n", "128", "-h", "9", "-w", "6", "--asm", d, "f6.bin"})
				.status,
			0);
		// The raw bytes go to a file and just the report is looked at. A row of 6 pixels takes a
		// byte like a row of 8, so the size of the output alone could not show that the width came
		// back as 6.
		r = runrawfont(dir(), {"-o", "n.bin", "-n", "128", "n.s"});
		EXPECT_NE(r.err.find(", cell 6x9, code page font\n"), std::string::npos) << r.err;
		// A table of scan rows names no character.
		if (std::string(d) != "gfx") {
			// The characters are known to this run through --from, yet the scan row layout ends
			// its lines with codes alone. They are therefore lost on the way, and a later -c has
			// nothing to pick by.
			ASSERT_EQ(runrawfont(dir(), {"-q", "-o", "s.s", "-h", "8", "--from", "cp437", "--asm", d,
						     "--scanrows", "f8.bin"})
					  .status,
				  0);
			r = runrawfont(dir(), {"-q", "-o", "-", "-c", "latin1", "s.s"});
			EXPECT_EQ(r.status, 1);
			EXPECT_NE(r.err.find("names no character of its glyphs"), std::string::npos) << r.err;
		}
		// A raw font has no characters: -c is refused as for the raw font.
		r = runrawfont(dir(), {"-q", "-o", "-", "-c", "latin1", "r.s"});
		// r.s came from a raw font without --from, so its comments hold codes and no characters,
		// though its glyphs happen to lie where the capital letters do.
		EXPECT_EQ(r.status, 1);
		EXPECT_NE(r.err.find("names no character of its glyphs"), std::string::npos) << r.err;
		// The source of the source is the source, but for its title and label.
		ASSERT_EQ(runrawfont(dir(), {"-q", "-o", "p.s", "-c", "ascii", "--proportional", "--asm", d, "--label",
					     "glyphs", "p.bdf"})
				  .status,
			  0);
		ASSERT_EQ(runrawfont(dir(),
				     {"-q", "-o", "p2.s", "--proportional", "--asm", d, "--label", "glyphs", "p.s"})
				  .status,
			  0);
		std::string a = readfile(dir() + "/p.s"), b = readfile(dir() + "/p2.s");
		// The comparison starts at the first newline, which leaves out the first line with its
		// title. From there on the two texts must agree to the byte, comments and advances
		// included.
		EXPECT_TRUE(a.substr(a.find('\n')) == b.substr(b.find('\n')));
	}
}

TEST_F(ReadSource, Refusals)
{
	// With two rows a glyph, the 256 bytes make 128 glyphs that look alike: 0x80 above 0x01. An
	// edit therefore finds the same data lines under 0x41 and 0x42, and the two corner pixels show
	// a picture that is mirrored or shifted.
	std::string two; // glyphs of the rows "#......." and ".......#"
	for (int i = 0; i < 256; i++)
		two += i % 2 ? '\x01' : '\x80';
	writefile(dir() + "/tiny.bin", two);
	// Returns the source of glyphs 0x41 and 0x42 from standard output. The common options go in
	// front of the caller's, so that a caller can give --range a second time, as the table of one
	// glyph does. The file's name gives the label font_tiny, which the edits below search for.
	auto source = [&](std::vector<std::string> args) {
		args.insert(args.begin(), {"-q", "-o", "-", "-h", "2", "--range", "0x41-0x42"});
		args.push_back("tiny.bin");
		Result r = runrawfont(dir(), args);
		// An EXPECT and not an ASSERT, because the lambda returns a value and an ASSERT needs a
		// function that returns nothing.
		EXPECT_EQ(r.status, 0) << r.err;
		return r.out;
	};
	// Static so that the lambda in the table below that captures nothing can still call it; a
	// plain local would have to be captured there.
	static auto repeat = [](const std::string &l, int n) {
		std::string r;
		for (int i = 0; i < n; i++)
			r += l;
		return r;
	};
	// Replaces the first match at or after the given position. As both glyphs have the same rows,
	// that is the line of 0x41 unless the caller starts the search at 0x42. The source is taken by
	// value, so the shared texts stay as they were for the next case.
	auto edit = [](std::string s, const std::string &from, const std::string &to, size_t at = 0) {
		size_t i = s.find(from, at);
		// A text that is not there fails the test by itself. Otherwise a change in the writer's
		// wording would leave the source unedited, and the case would fail later with a puzzling
		// message.
		EXPECT_NE(i, std::string::npos) << from;
		return i == std::string::npos ? s : s.replace(i, from.size(), to);
	};
	// Line 15 is glyph 0x41's comment, 16 and 17 its rows "#......." and
	// ".......#"; in the GFX format line 11 is its picture's first row and
	// 23 its glyph.
	std::string ca65 = source({"--asm", "ca65"}), scan = source({"--asm", "nasm", "--scanrows"}),
		    cols = source({"--asm", "gas", "--columns", "--cell-height", "3"}),
		    wide = source({"--asm", "motorola", "--cell-width", "12"}), gfx = source({"--asm", "gfx"}),
		    c = source({"--asm", "c", "--proportional"});
	// Line n of s replaced.
	auto setline = [](std::string s, int n, const std::string &to) {
		// Lines count from 1, as in the messages, and the line's newline stays. The line must
		// exist: a search that finds none gives npos, and npos + 1 is 0, so the count would start
		// again at the top.
		size_t at = 0;
		for (int k = 1; k < n; k++)
			at = s.find('\n', at) + 1;
		return s.replace(at, s.find('\n', at) - at, to);
	};
	std::string cols10 = source({"--asm", "gas", "--columns", "--cell-height", "10"});
	std::string cols1 = source({"--asm", "gas", "--columns", "--cell-height", "1"});
	std::string prop = source({"--asm", "z80", "--proportional"});
	// Column bytes of a glyph past the cell: the constants and the first
	// line say so, and each glyph has the lines.
	auto columns = [&](const std::string &width, const std::string &height, int lines) {
		// The counts are kept in agreement so that just the limit on the cell is broken. 33
		// columns of 3 rows need one band, 33 bytes; 8 columns of 65 rows need 9 bands, 72 bytes.
		// If a count disagreed, the source could be refused for that instead, and the limits of 32
		// and 64 would go untested.
		std::string t = edit(edit(cols, ".set font_tiny_width, 8", ".set font_tiny_width, " + width),
				     ".set font_tiny_height, 3", ".set font_tiny_height, " + height);
		t = edit(edit(t, "of 8 bytes", "of " + std::to_string(lines) + " bytes"), ".set font_tiny_bytes, 8",
			 ".set font_tiny_bytes, " + std::to_string(lines));
		// Blank lines whose value and picture agree, so that no data line gives a reason of its
		// own to refuse the source.
		std::string blank = repeat("\t.byte 0b00000000 /* ........ */\n", lines);
		// The old data is cut off from the comment of 0x41 on, and both glyphs are written anew
		// with the same number of lines.
		return t.substr(0, t.find("/* 0x41 */")) + "/* 0x41 */\n" + blank + "/* 0x42 */\n" + blank;
	};
	writefile(dir() + "/c.h", "");
	// The sizes go to c.h, and what is kept here is the source alone. Read without its header, it
	// has no width and height for its column bytes.
	std::string header = source({"--asm", "c", "--columns", "--header", "c.h"});
	// One refused source. Most are a good source with one small change, so that the rule in
	// question is the one that refuses it. Where a change breaks more than one rule, the expected
	// message also fixes which is found first.
	struct Bad {
		std::string name, text, err;
	} bads[] = {
		{"picture", edit(ca65, "%10000000 ; #.......", "%10000000 ; ##......"),
		 "line 16: the picture '##......' is not the value's (its pixel 1)"},
		{"value", edit(ca65, "%00000001 ; .......#", "%00000011 ; .......#"),
		 "line 17: the picture '.......#' is not the value's (its pixel 6)"},
		{"lsb", edit(source({"--asm", "acme", "--bits", "lsb"}), "%00000001 ; #", "%10000000 ; #"),
		 "line 9: the picture '#.......' is not the value's (its pixel 0)"},
		{"digit", edit(ca65, "%10000000", "%1000000x"), "line 16: a byte is 8 binary digits"},
		{"short", edit(ca65, "%10000000 ;", "%1000000 ;"), "line 16: a byte is 8 binary digits"},
		{"pixels", edit(ca65, "; #.......", "; #......x"), "line 16: a picture is of # and . alone"},
		{"wide", edit(wide, "%10000000,%00000000 ; #...........", "%10000000,%00001000 ; #..........."),
		 "the picture '#...........' is not the value's (its pixel 12)"},
		{"wide bytes", edit(wide, "%10000000,%00000000 ;", "%10000000 ;"),
		 "a row of 1 byte, not 2 as the first line says"},
		{"wide picture of 8",
		 edit(wide, "%10000000,%00000000 ; #...........", "%10000000,%00000000 ; #......."),
		 "a picture of 8 pixels for a row of 2 bytes"},
		{"constant", edit(ca65, "font_tiny_height = 2", "font_tiny_height = 3"),
		 "line 9: the height constant is 3, not the table's 2"},
		{"first", edit(ca65, "font_tiny_first = 65", "font_tiny_first = 64"),
		 "line 12: the first constant is 64, not the table's 65"},
		{"order", edit(ca65, "; 0x42", "; 0x43"), "line 18: the comment must name 0x42 here"},
		{"rows", edit(ca65, "\t.byte %00000001 ; .......#\n", "", ca65.find("; 0x42")),
		 "line 18: a block of 1 lines, not 2 as the first"},
		{"glyphs", ca65.substr(0, ca65.find("; 0x42")), "line 17: the source ends after 1 of its 2 glyphs"},
		{"stray", edit(ca65, "; 0x42\n", "; 0x42\n\tnop\n"), "line 19: not a data line or a glyph's comment"},
		{"early", edit(ca65, "font_tiny:\n", "\t.byte %00000000 ; ........\n"),
		 "line 14: a data line before any glyph's comment"},
		{"header", edit(ca65, "a byte a row", "a bite a row"),
		 "line 1: the first line must say what the table holds"},
		{"note", edit(ca65, "; 0x42\n", "; a note\n; 0x42\n"), "line 18: not a data line or a glyph's comment"},
		{"semicolon", edit(ca65, "; 0x42\n", ";\n; 0x42\n"), "line 18: not a data line or a glyph's comment"},
		{"unquoted", edit(ca65, "; 0x42\n", "; 0x42 xyz\n"), "line 18: not a data line or a glyph's comment"},
		{"upper code", edit(ca65, "; 0x42\n", "; 0x4F\n"), "line 18: not a data line or a glyph's comment"},
		{"upper code first", edit(ca65, "; 0x42\n", "; 0xF2\n"),
		 "line 18: not a data line or a glyph's comment"},
		{"short code point", edit(ca65, "; 0x42\n", "; 0x42 U+042\n"),
		 "line 18: not a data line or a glyph's comment"},
		{"lower code point", edit(ca65, "; 0x42\n", "; 0x42 U+00a9\n"),
		 "line 18: not a data line or a glyph's comment"},
		{"last pixel", edit(ca65, "%00000001 ; .......#", "%00000001 ; ........"),
		 "line 17: the picture '........' is not the value's (its pixel 7)"},
		{"c close", edit(c, "\t\t0x01, /* .......# */\n", "\t\t0x01, /* .......#\n"),
		 "a data line's comment ends with ' */'"},
		{"c close other", edit(c, "\t\t0x01, /* .......# */\n", "\t\t0x01, /* .......# x*/\n"),
		 "a data line's comment ends with ' */'"},
		{"header codes", edit(ca65, "to 0x42)", "to 0x4g)"),
		 "line 1: the first line must say what the table holds"},
		{"header of", edit(ca65, ") of 2 bytes", ") or 2 bytes"),
		 "line 1: the first line must say what the table holds"},
		{"header bytes", edit(ca65, "of 2 bytes", "of x bytes"),
		 "line 1: the first line must say what the table holds"},
		{"header bit", edit(ca65, "first pixel in bit 7", "top pixel in bit 7"),
		 "line 1: the first line must say what the table holds"},
		{"header rows", edit(ca65, "a byte a row", "5 bytes a row"),
		 "line 1: the first line must say what the table holds"},
		{"header upper", edit(ca65, "to 0x42)", "to 0x4B)"),
		 "line 1: the first line must say what the table holds"},
		{"header upper first", edit(ca65, "to 0x42)", "to 0xB2)"),
		 "line 1: the first line must say what the table holds"},
		{"header no glyphs", edit(ca65, "2 glyphs (codes", "0 glyphs (codes"),
		 "line 1: the first line must say what the table holds"},
		{"header 257", edit(ca65, "2 glyphs (codes", "257 glyphs (codes"),
		 "line 1: the first line must say what the table holds"},
		{"header to", edit(ca65, "0x41 to 0x42", "0x41 To 0x42"),
		 "line 1: the first line must say what the table holds"},
		{"header paren", edit(ca65, "to 0x42)", "to 0x42]"),
		 "line 1: the first line must say what the table holds"},
		{"header prefix", edit(ca65, "to 0x42)", "to 0X42)"),
		 "line 1: the first line must say what the table holds"},
		{"count", edit(ca65, "2 glyphs (codes", "3 glyphs (codes"),
		 "line 1: the first line's count is not that of its codes"},
		{"scan code", edit(scan, "....... 0x41", "....... 0x43"),
		 "a scan row's line ends with its glyph's code, 0x41"},
		{"scan kind", edit(scan, "; row 1", "; 0x41"), "a glyph's comment in a table of scan rows"},
		{"below", edit(cols, "0b00000010 /* .#...... */", "0b00001010 /* .#.#.... */"),
		 "ink below the glyph's 3 rows"},
		{"column lines past a glyph",
		 [&] { // 257 column bytes, one more than the 32 columns of 8 bands a glyph holds
			 std::string t = cols;
			 // The first column without ink, which is the second line of glyph 0x41; any blank
			 // line would do, as its copies are valid data.
			 size_t at = t.find("0b00000000 /* ........ */");
			 // Bounds of the whole line: from behind the newline before it to behind its own
			 // newline. The copies then stay complete lines.
			 size_t ls = t.rfind('\n', at) + 1, le = t.find('\n', at) + 1;
			 std::string line = t.substr(ls, le - ls), more;
			 for (int k = 0; k < 257; k++)
				 more += line;
			 // The line gives way to its 257 copies while the glyph's other seven remain, so 264
			 // lines stand under the comment, more than the 256 allowed.
			 return t.replace(ls, le - ls, more);
		 }(),
		 "more lines under this comment than a glyph holds"},
		{"below band", setline(cols10, 24, "\t.byte 0b00000100 /* ..#..... */"),
		 "line 24: ink below the glyph's 10 rows"},
		{"no columns", edit(cols, ".set font_tiny_width, 8", ".set font_tiny_width, 0"),
		 "line 8: a glyph of 8 column bytes is not 0 columns of 3 rows"},
		{"no rows", edit(cols, ".set font_tiny_height, 3", ".set font_tiny_height, 0"),
		 "line 8: a glyph of 8 column bytes is not 8 columns of 0 rows"},
		{"33 columns", columns("33", "3", 33),
		 "line 8: a glyph of 33 column bytes is not 33 columns of 3 rows"},
		{"65 rows", columns("8", "65", 72), "line 8: a glyph of 72 column bytes is not 8 columns of 65 rows"},
		{"short last", edit(prop, "\tdefb %00000001 ; .......#\nfont_tiny_widths:", "font_tiny_widths:"),
		 "line 11: a block of 1 lines, not 2 as the first"},
		{"short last c", edit(c, "\t\t0x01, /* .......# */\n\t},\n};", "\t},\n};"),
		 "a block of 1 lines, not 2 as the first"},
		{"brace", edit(ca65, "; 0x42\n", "\t},\n; 0x42\n"), "line 18: not a data line or a glyph's comment"},
		{"braces", edit(ca65, "; 0x42\n", "};\n; 0x42\n"), "line 18: not a data line or a glyph's comment"},
		{"column bytes constant", edit(cols, ".set font_tiny_bytes, 8", ".set font_tiny_bytes, 9"),
		 "line 11: the bytes constant is 9, not the table's 8"},
		{"below one", setline(cols1, 16, "\t.byte 0b00000010 /* .#...... */"),
		 "line 16: ink below the glyph's 1 row\n"},
		{"no sizes", header, "a source of column bytes without its width and height"},
		{"advance", edit(c, "\t8, /* 0x42 */", "\t8, /* 0x43 */"), "the advance must be 0x42's here"},
		{"advances", edit(c, "\t8, /* 0x42 */\n", ""), "the source ends after 1 of its 2 advances"},
		{"count constant", edit(ca65, "font_tiny_count = 2", "font_tiny_count = 3"),
		 "line 10: the count constant is 3, not the table's 2"},
		{"bytes constant", edit(ca65, "font_tiny_bytes = 2", "font_tiny_bytes = 3"),
		 "line 11: the bytes constant is 3, not the table's 2"},
		{"width constant", edit(ca65, "font_tiny_width = 8", "font_tiny_width = 9"),
		 "line 8: the width constant is 9, but the pictures are 8 pixels"},
		{"no width", edit(ca65, "font_tiny_width = 8", "font_tiny_width = 0"),
		 "line 8: the width constant is 0, but the pictures are 8 pixels"},
		{"bytes", edit(ca65, "of 2 bytes", "of 3 bytes"), "the first line says 3 bytes, not the table's 2"},
		{"column bytes", edit(cols, "of 8 bytes", "of 9 bytes"),
		 "the first line says 9 bytes, not the table's 8"},
		{"columns", edit(cols, ".set font_tiny_width, 8", ".set font_tiny_width, 16"),
		 "line 8: a glyph of 8 column bytes is not 16 columns of 3 rows"},
		{"no data", ca65.substr(0, ca65.find('\n') + 1),
		 "source text of rawfont with no data line of a dialect that rawfont writes"},
		{"empty", edit(ca65, "\t.byte %10000000 ; #.......\n\t.byte %00000001 ; .......#\n; 0x42", "; 0x42"),
		 "line 15: a comment without data lines under it"},
		{"extra glyph", ca65 + "; 0x43\n\t.byte %10000000 ; #.......\n\t.byte %00000001 ; .......#\n",
		 "line 21: more glyphs than the 2 of the first line"},
		{"tall", edit(ca65, "; 0x42\n", repeat("\t.byte %10000000 ; #.......\n", 63) + "; 0x42\n"),
		 "line 80: more lines under this comment than a glyph holds"},
		{"scan rows",
		 scan +
			 [] {
				 std::string r;
				 for (int y = 2; y <= 64; y++)
					 r += "; row " + std::to_string(y) + "\n" +
					      repeat("\tdb 10000000b ; #....... 0x41\n", 1) +
					      "\tdb 10000000b ; #....... 0x42\n";
				 return r;
			 }(),
		 "line 207: more than 64 scan rows"},
		{"scan head", edit(scan, "; row 1", "; row 2"), "line 18: the comment must name row 1 here"},
		{"scan extra", edit(scan, "0x42\n; row 1", "0x42\n\tdb 10000000b ; #....... 0x43\n; row 1"),
		 "line 18: more lines under this comment than the glyphs of the first line"},
		{"glyph kind", edit(ca65, "; 0x42", "; row 1"), "line 18: a scan row's comment in a table of glyphs"},
		{"byte start", edit(ca65, "%00000001 ; .......#", "$00000001 ; .......#"),
		 "line 17: a byte begins with '%'"},
		{"byte end", edit(scan, "10000000b ; #....... 0x42", "10000000c ; #....... 0x42"),
		 "line 17: a byte ends with 'b'"},
		{"apart", edit(wide, "%10000000,%00000000", "%10000000;%00000000"),
		 "the bytes of a row are apart by ','"},
		{"five bytes", edit(wide, "%10000000,%00000000", "%10000000,%00000000,%00000000,%00000000,%00000000"),
		 "a row of more than 4 bytes"},
		{"close", edit(cols, "0b00000001 /* #....... */", "0b00000001 /* #....... *"),
		 "line 16: a data line's comment ends with ' */'"},
		{"wide picture", edit(ca65, "; #.......", "; #........"),
		 "line 16: a picture of 9 pixels for a row of 1 byte"},
		{"narrow picture", edit(ca65, "; .......#", "; ......#"),
		 "line 17: a picture of 7 pixels, not 8 as the first"},
		{"column picture", edit(cols, "/* #....... */", "/* #...... */"),
		 "line 16: a picture of 7 pixels for a row of 1 byte"},
		{"advance line", edit(c, "\t8, /* 0x41 */", "\tx, /* 0x41 */"),
		 "an advance is a line of its number and its glyph's comment"},
		{"advance wide", edit(c, "\t8, /* 0x41 */", "\t33, /* 0x41 */"),
		 "an advance is a line of its number and its glyph's comment"},
		{"extra advance", edit(c, "\t8, /* 0x42 */\n", "\t8, /* 0x42 */\n\t8, /* 0x43 */\n"),
		 "more advances than the 2 glyphs"},
		{"no advances", edit(c, "\t8, /* 0x41 */\n\t8, /* 0x42 */\n", ""),
		 "a table of advances without an advance"},
		{"gfx picture", edit(gfx, "\t   .......#\n", "\t   ......#.\n"),
		 "line 12: the picture '......#.' is not the bytes' (its pixel 6)"},
		{"gfx pixel 0", edit(gfx, "\t   #.......\n", "\t   ........\n"),
		 "line 11: the picture '........' is not the bytes' (its pixel 0)"},
		{"gfx last", edit(gfx, "\t   #.......\n", "\t   ##......\n", gfx.find("0x42, 8x2")),
		 "line 16: the picture '##......' is not the bytes' (its pixel 1)"},
		{"gfx row", edit(gfx, "\t   .......#\n", "\t   .......x\n"),
		 "line 12: a picture's row is 8 pixels of # and ."},
		{"gfx short row", edit(gfx, "\t   .......#\n", "\t   .......\n"),
		 "line 12: a picture's row is 8 pixels of # and ."},
		{"gfx open", edit(gfx, "\t */\n\t0x80, 0x01,\n};", "};"),
		 "line 15: a picture of 2 rows that is not whole"},
		{"gfx bytes", edit(gfx, "0x80, 0x01,", "0x80,", gfx.find("0x42, 8x2")),
		 "line 15: a picture of 8x2 takes 2 bytes, not 1"},
		{"gfx empty field", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ , 8, 2, 8, 0, -2 }"),
		 "line 24: a glyph is { offset, width, height, advance, x, y }"},
		{"gfx brace", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "[ 2, 8, 2, 8, 0, -2 }"),
		 "line 24: a glyph is { offset, width, height, advance, x, y }"},
		{"gfx field", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 8, 2, 8, 0, -x }"),
		 "line 24: a glyph is { offset, width, height, advance, x, y }"},
		{"gfx seven",
		 edit(edit(gfx, "8x2", "7x2"), "\t   #.......\n\t   .......#\n", "\t   #......\n\t   ......#\n"),
		 "line 12: the picture '......#' is not the bytes' (its pixel 6)"},
		{"gfx pad",
		 edit(edit(edit(gfx, "8x2", "7x2"), "\t   #.......\n\t   .......#\n", "\t   #......\n\t   ......#\n"),
		      "0x80, 0x01,", "0x80, 0x05,"),
		 "line 10: the bytes have ink past the picture's last pixel"},
		{"gfx offset", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 3, 8, 2, 8, 0, -2 }"),
		 "line 24: the glyph's offset must be 2"},
		{"gfx box", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 8, 1, 8, 0, -2 }"),
		 "line 24: the glyph's box is not that of its picture"},
		{"gfx order", edit(gfx, "/* 0x42 */", "/* 0x41 */"), "line 24: the comment must name 0x42 here"},
		{"gfx line", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 8, 2, 8, 0, -3 }"),
		 "the glyphs' ink spans more rows than the lines of 2"},
		{"gfx record", edit(gfx, "0x41, 0x42, 2 };", "0x41, 0x42, 3 };"),
		 "line 27: the font record must end with"},
		{"gfx size", edit(gfx, "4 bytes of bitmap", "5 bytes of bitmap"),
		 "the first line says 5 bytes of bitmap, not the 4 it has"},
		{"gfx ends", gfx.substr(0, gfx.find("const GFXfont")), "no font record after the glyph table"},
		{"gfx close", edit(gfx, "\t */\n", "\t **/\n"), "line 13: a picture ends with its comment's close"},
		{"gfx size", edit(gfx, "0x41, 8x2", "0x41, 8y2"),
		 "line 10: a picture's comment names its glyph and its size"},
		{"gfx name", edit(gfx, "0x41, 8x2", "0x41 8x2"),
		 "line 10: a picture's comment names its glyph and its size"},
		{"gfx wide", edit(gfx, "0x41, 8x2", "0x41, 33x2"),
		 "line 10: a picture's comment names its glyph and its size"},
		{"gfx tall", edit(gfx, "0x41, 8x2", "0x41, 8x65"),
		 "line 10: a picture's comment names its glyph and its size"},
		{"gfx no width", edit(gfx, "0x41, 8x2", "0x41, 0x2"),
		 "line 10: a picture's comment names its glyph and its size"},
		{"gfx no height", edit(gfx, "0x41, 8x2", "0x41, 8x0"),
		 "line 10: a picture's comment names its glyph and its size"},
		{"gfx early", edit(gfx, "\t/* 0x41, 8x2\n\t   #.......\n\t   .......#\n\t */\n", ""),
		 "line 10: bytes before any picture"},
		{"gfx tab", edit(gfx, "\t0x80, 0x01,\n", "0x80, 0x01,\n"),
		 "line 14: not a line of bytes, a picture or the bitmap's end"},
		{"gfx comma", edit(gfx, "\t0x80, 0x01,\n", "\t0x80, 0x01\n"),
		 "line 14: a line of bytes is up to 12 of 0x"},
		{"gfx space", edit(gfx, "\t0x80, 0x01,\n", "\t0x80,0x01,\n"),
		 "line 14: a line of bytes is up to 12 of 0x"},
		{"gfx digit", edit(gfx, "\t0x80, 0x01,\n", "\t0x8g, 0x01,\n"),
		 "line 14: a line of bytes is up to 12 of 0x"},
		{"gfx prefix", edit(gfx, "\t0x80, 0x01,\n", "\t0y80, 0x01,\n"),
		 "line 14: a line of bytes is up to 12 of 0x"},
		{"gfx space after", edit(gfx, "\t0x80, 0x01,\n", "\t0x80, 0x01,x\n"),
		 "line 14: a line of bytes is up to 12 of 0x"},
		{"gfx dozen",
		 edit(gfx, "\t0x80, 0x01,\n",
		      "\t0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,\n"),
		 "line 14: a line of bytes is up to 12 of 0x"},
		{"gfx glyph tab", edit(gfx, "\t{ 0, 8, 2,", "{ 0, 8, 2,"), "line 23: a glyph is { offset"},
		{"gfx glyph end", edit(gfx, "/* 0x41 */\n\t{ 2", "/* 0x41 *\n\t{ 2"), "line 23: a glyph is { offset"},
		{"gfx glyph name", edit(gfx, "/* 0x41 */\n\t{ 2", "/* 0x4 */\n\t{ 2"), "line 23: a glyph is { offset"},
		{"gfx glyphs", edit(gfx, "/* 0x42 */\n", "/* 0x42 */\n\t{ 4, 0, 0, 8, 0, 0 }, /* 0x43 */\n"),
		 "line 25: more glyphs than the 2 of the first line"},
		{"gfx box w", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 7, 2, 8, 0, -2 }"),
		 "line 24: the glyph's box is not that of its picture"},
		{"gfx picture code", edit(gfx, "0x42, 8x2", "0x43, 8x2"),
		 "line 24: the glyph's box is not that of its picture"},
		{"gfx no picture",
		 edit(gfx, "\t/* 0x42, 8x2\n\t   #.......\n\t   .......#\n\t */\n\t0x80, 0x01,\n", ""),
		 "line 19: the glyph's box is not that of its picture"},
		{"gfx wider", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 33, 2, 8, 0, -2 }"),
		 "line 24: a glyph's box or advance past a cell of 32x64"},
		{"gfx taller", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 8, 65, 8, 0, -2 }"),
		 "line 24: a glyph's box or advance past a cell of 32x64"},
		{"gfx advance", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 8, 2, 33, 0, -2 }"),
		 "line 24: a glyph's box or advance past a cell of 32x64"},
		{"gfx box x", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 8, 2, 8, 25, -2 }"),
		 "line 24: a glyph's box or advance past a cell of 32x64"},
		{"gfx half box", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 8, 0, 8, 0, -2 }"),
		 "line 24: a glyph's box or advance past a cell of 32x64"},
		{"gfx blank offset", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 0, 0, 8, 1, 0 }"),
		 "line 24: a glyph without ink has no offset"},
		{"gfx blank y", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 0, 0, 8, 0, -1 }"),
		 "line 24: a glyph without ink has no offset"},
		{"gfx pictures", edit(gfx, "{ 2, 8, 2, 8, 0, -2 }", "{ 2, 0, 0, 8, 0, 0 }"),
		 "the bitmap has 2 pictures, the glyph table 1 glyphs with ink"},
		{"gfx table", edit(gfx, "\t{ 2, 8, 2, 8, 0, -2 }, /* 0x42 */\n", ""),
		 "line 26: a glyph table of 1 glyphs, not 2"},
		{"gfx follow", edit(gfx, "_glyphs[] PROGMEM", "_glyph[] PROGMEM"),
		 "line 22: the glyph table must follow the bitmap"},
		{"gfx no bitmap", edit(gfx, "_bitmaps[] PROGMEM", "_bitmap[] PROGMEM"), "line 27: no bitmap"},
		{"gfx cut", gfx.substr(0, gfx.find("\t{ 2, 8")),
		 "line 23: the source ends before the glyph table is whole"},
		{"gfx codes", edit(gfx, "to 0x42)", "to 0x4g)"), "line 1: the first line must say what the font holds"},
		{"header layout", edit(ca65, "a byte a row", "bytewise"),
		 "line 1: the first line must say what the table holds"},
		{"gfx count", edit(gfx, "2 glyphs (codes", "3 glyphs (codes"),
		 "line 1: the first line's count is not that of its codes"},
		{"gfx header", edit(gfx, "lines of 2 rows", "lines of two rows"),
		 "line 1: the first line must say what the font holds"},
	};
	// A glyph's comment as the writer names a character, or refused.
	struct Name {
		// Put in place of "0x42" in the comment of the second glyph. The code stays right in all
		// of them, so the character's form decides. Accepted are a printable ASCII character in
		// quotes, but not a space or a quote, and U+ with at least four upper-case digits, no
		// needless leading zero and at most 10FFFF: U+0041 passes, while U+41 and U+00041 do not.
		std::string text;
		// Whether the reader must take the comment. The good ones are needed as well: without them
		// a reader that refused every name would pass.
		bool ok;
	} names[] = {
		{"0x42 '!'", true},      {"0x42 '~'", true},       {"0x42 U+0041", true},     {"0x42 U+10FFFF", true},
		{"0x42 U+1F600", true},  {"0x42 ' '", false},      {"0x42 '''", false},       {"0x42 '\x7f'", false},
		{"0x42 'AB'", false},    {"0x42 'A", false},       {"0x42 U+41", false},      {"0x42 U+004b", false},
		{"0x42 U+00041", false}, {"0x42 U+110000", false}, {"0x42 U+1000000", false}, {"0x42 X+0041", false},
		{"0x42 U+00G1", false},  {"0x42 U+0041x", false},
	};
	for (const Name &n : names) {
		writefile(dir() + "/name.s", edit(ca65, "; 0x42\n", "; " + n.text + "\n"));
		Result r = runrawfont(dir(), {"-q", "-o", "-", "name.s"});
		// Read without -c, so this tests the comment's form and not which character it stands for.
		EXPECT_EQ(r.status, n.ok ? 0 : 1) << n.text << ": " << r.err;
		if (!n.ok) {
			EXPECT_NE(r.err.find("line 18: not a data line or a glyph's comment"), std::string::npos)
				<< n.text << ": " << r.err;
		}
	}
	// A table of one glyph.
	writefile(dir() + "/one.s", source({"--asm", "ca65", "--range", "0x41"}));
	EXPECT_EQ(runrawfont(dir(), {"-q", "-o", "-", "one.s"}).status, 0);
	// A constant without its value is no constant: the table holds.
	writefile(dir() + "/novalue.s", edit(ca65, "font_tiny_width = 8", "font_tiny_width = "));
	// The width is still known from the pictures, which are 8 pixels, so the table can be read
	// without the constant. A constant with a wrong value is refused instead, as in "width
	// constant".
	EXPECT_EQ(runrawfont(dir(), {"-q", "-o", "-", "novalue.s"}).status, 0);
	// A GFX font whose ink stands on and under its baseline alone.
	writefile(dir() + "/gfx.s", gfx);
	// The inner edit changes the first glyph, so the outer one then finds the second. Both must
	// move: with one at y -2 and the other at 0 the ink would span four rows, past the line's 2.
	writefile(dir() + "/low.s", edit(edit(gfx, ", 0, -2 }", ", 0, 0 }"), ", 0, -2 }", ", 0, 0 }"));
	// In a GFX glyph y is the top row measured down from the baseline: at -2 the two rows stand
	// above it, at 0 they lie from it downwards.
	Result high = runrawfont(dir(), {"-q", "-o", "-", "gfx.s"}),
	       low = runrawfont(dir(), {"-q", "-o", "-", "low.s"});
	EXPECT_EQ(low.status, 0) << low.err;
	// Either way the ink fills the line's two rows, so moving the whole font against its baseline
	// leaves the raw bytes as they were.
	EXPECT_TRUE(low.out == high.out);
	// The cases run last, after the good sources have been read. The expectations do not stop the
	// loop, so one run reports all the cases that fail.
	for (const Bad &b : bads) {
		writefile(dir() + "/bad.s", b.text);
		Result r = runrawfont(dir(), {"-q", "-o", "-", "bad.s"});
		// Status 1 is a refused input. Status 2, which the first test takes for a layout that a
		// dialect lacks, would not pass here.
		EXPECT_EQ(r.status, 1) << b.name;
		EXPECT_NE(r.err.find(b.err), std::string::npos) << b.name << ": " << r.err;
		// A refused source must leave standard output empty: the check has to be complete before
		// the first byte is written, as a reader at the other end of a pipe could not take back
		// half a font.
		EXPECT_TRUE(r.out.empty()) << b.name;
	}
}

} // namespace
