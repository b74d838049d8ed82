// onoff's listing read back by rawfont: every option of onoff that loses
// nothing goes back to the same bytes, and -s N of a font whose last N
// columns are blank with --shifted N; a listing whose pictures and values
// disagree, or whose blocks are out of shape, is refused by its line.
#include <gtest/gtest.h>

#include <algorithm>

#include "named.h"
#include "xorshift.h"

namespace {

// Any byte value can come up, zero included, so a font made here is measured by its length and not
// by a terminator.
std::string randombytes(size_t n)
{
	std::string d(n, '\0');
	for (char &c : d)
		c = static_cast<char>(rnd(256));
	return d;
}

// Each case goes through both programs: random bytes to f.bin, onoff's listing of them to f.txt,
// and rawfont's reading of that, which must equal the bytes it began with.
TEST(Listing, RoundTrips)
{
	struct Case {
		int height, glyphs;
		std::vector<std::string> opts;
		// With -1 the option stays off rawfont's command line, while 0 is passed as given, so a
		// listing made with -s 0 is read back both without --shifted and with --shifted 0.
		int shifted = -1; // --shifted, where given
	} cases[] = {
		{16, 128, {}},
		{8, 128, {"-4"}},
		{14, 128, {"-r"}},
		{1, 128, {"-4", "-r"}},
		{64, 128, {}},
		{16, 256, {"-f"}},
		{8, 256, {"-f", "-4"}},
		{32, 256, {"-f", "-r"}},
		{3, 256, {"-f", "-r", "-4"}},
		{12, 128, {"-f", "-s", "0"}},
		{8, 128, {"-s", "1"}, 1},
		{16, 256, {"-f", "-r", "-4", "-s", "3"}, 3},
		{5, 128, {"-4", "-s", "7"}, 7},
		{12, 256, {"-f", "-s", "0"}, 0},
	};
	std::string dir = maketempdir();
	for (const Case &c : cases) {
		// A row is one byte, so 16 rows of 128 glyphs make 2048 bytes.
		std::string font = randombytes(static_cast<size_t>(c.height * c.glyphs));
		// The low bits are the right-hand columns, which a shift to the right pushes out. For a
		// shift of 3 the mask is 0xff << 3, whose low byte 0xf8 clears the last three columns. The
		// -1 of an unshifted case is raised to 0, since a shift by a negative count is undefined,
		// and the mask then keeps every bit.
		for (char &b : font) // the columns that -s shifts out, blank
			b = static_cast<char>(static_cast<unsigned char>(b) & (0xff << std::max(c.shifted, 0)));
		writefile(dir + "/f.bin", font);
		std::vector<std::string> args{"-h", std::to_string(c.height)};
		args.insert(args.end(), c.opts.begin(), c.opts.end());
		args.push_back("f.bin");
		Result l = run(dir, args);
		ASSERT_EQ(l.status, 0);
		writefile(dir + "/f.txt", l.out);
		std::vector<std::string> back{"-q", "-n", std::to_string(c.glyphs), "-o", "-", "f.txt"};
		// The option goes in at the front so that the file name stays last.
		if (c.shifted >= 0)
			back.insert(back.begin(), {"--shifted", std::to_string(c.shifted)});
		Result r = runrawfont(dir, back);
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(r.out, font) << c.height << " " << c.opts.size();
	}
}

TEST(Listing, Refusals)
{
	std::string dir = maketempdir();
	// 0x80 inks only the leftmost pixel, so every row of these listings reads alike. The value's
	// digits run the other way from the picture: pixel 0 is the last digit of %00000001, and in a
	// word line the last pair, 11 where set and 10 where clear.
	writefile(dir + "/f.bin", std::string(128 * 2, '\x80'));
	writefile(dir + "/f256.bin", std::string(256 * 2, '\x80'));
	writefile(dir + "/f64.bin", std::string(128 * 64, '\x80'));
	std::string full = run(dir, {"-f", "-h", "2", "f256.bin"}).out, tall = run(dir, {"-h", "64", "f64.bin"}).out;
	std::string byglyph = run(dir, {"-h", "2", "f.bin"}).out, word = run(dir, {"-h", "2", "-4", "f.bin"}).out,
		    byrow = run(dir, {"-h", "2", "-r", "f.bin"}).out;
	// Line 3 is glyph 0's first row, "\t\tbyte\t%00000001\t' #.......".
	auto edit = [](std::string s, const std::string &from, const std::string &to, size_t at = 0) {
		// Only the first match from offset at on is changed. If nothing matches, the listing comes
		// back whole, without the flaw its case needs, so the patterns below must follow onoff's
		// exact layout.
		size_t i = s.find(from, at);
		return i == std::string::npos ? s : s.replace(i, from.size(), to);
	};
	struct Bad {
		std::string name, text, err;
	} bads[] = {
		{"picture", edit(byglyph, "#.......", "##......"),
		 "line 3: the picture '##......' is not the value's (its pixel 1)"},
		{"value", edit(byglyph, "%00000001", "%00000011", 200), "is not the value's (its pixel 1)"},
		{"word pair", edit(word, "%1010101010101011", "%1010101010100011"),
		 "line 3: a pixel's pair of digits must begin with 1"},
		{"word picture", edit(word, "%1010101010101011", "%1010101010101010"),
		 "line 3: the picture '#.......' is not the value's (its pixel 0)"},
		{"digit", edit(byglyph, "%00000001", "%0000000x"), "line 3: not a binary digit: 'x'"},
		{"word digit", edit(word, "%1010101010101011", "%1010101010101012"), "line 3: not a binary digit: '2'"},
		{"short", edit(byglyph, "%00000001", "%0000001"), "line 3: a data line is the directive"},
		{"comment", edit(byglyph, "%00000001\t' ", "%00000001\t; "), "line 3: a data line is the directive"},
		{"mixed", edit(word, "\t\tword\t%1010101010101011\t' #.......", "\t\tbyte\t%00000001\t' #.......", 100),
		 "a byte line in a listing of word lines"},
		{"order", edit(byglyph, "chr$(01)", "chr$(02)"), "line 6: the header must be 'chr$(01)' here"},
		{"scan order", edit(byrow, "scanrow 1", "scanrow 3"), "line 132: the header must be 'scanrow 1' here"},
		{"block", edit(byglyph, "\t\tbyte\t%00000001\t' #.......\n", "", 20),
		 "line 5: a block of 2 rows, not 1 as the first"},
		{"glyphs past 256", full + "\n\t\t\t\t' chr$(100)\n\t\tbyte\t%00000001\t' #.......\n",
		 "more than 256 glyphs"},
		{"rows past 64",
		 edit(tall, "\n\t\t\t\t' chr$(01)", "\t\tbyte\t%00000001\t' #.......\n\n\t\t\t\t' chr$(01)"),
		 "a glyph of more than 64 rows"},
		{"no rows", edit(byglyph, "\t\tbyte\t%00000001\t' #.......\n\t\tbyte\t%00000001\t' #.......\n", ""),
		 "line 2: a header without rows"},
		{"glyphs", byglyph.substr(0, byglyph.find("chr$(7f)") - 6), "a listing of 127 glyphs, not 128 or 256"},
		{"word", edit(byglyph, "byte", "long", 20), "line 4: not a header or a data line of byte or word"},
		{"header kind", edit(byglyph, "chr$(01)", "scanrow 1"),
		 "line 6: a scan row header in a listing by glyph"},
		{"pixels", edit(byglyph, "#.......", "#......x"), "line 3: a picture is of # and . alone"},
	};
	for (const Bad &b : bads) {
		writefile(dir + "/l.txt", b.text);
		Result r = runrawfont(dir, {"-q", "-o", "-", "l.txt"});
		EXPECT_EQ(r.status, 1) << b.name;
		EXPECT_NE(r.err.find(b.err), std::string::npos) << b.name << ": " << r.err;
		// A refused listing must leave standard output empty, with no glyphs written before the
		// bad line was met.
		EXPECT_EQ(r.out, "") << b.name;
	}
}

// --shifted undoes only a shift that lost nothing, of a listing alone.
TEST(Listing, ShiftedRefusals)
{
	std::string dir = maketempdir();
	writefile(dir + "/f.bin", std::string(128 * 2, '\x80'));
	// Shifted by 1, 0x80 becomes 0x40: the ink is in column 1 and column 0 is blank. Moving back
	// by 1 therefore loses nothing, while moving back by 2 would push the ink off the left edge.
	writefile(dir + "/s1.txt", run(dir, {"-h", "2", "-s", "1", "f.bin"}).out);
	writefile(dir + "/s1r.txt", run(dir, {"-h", "2", "-r", "-s", "1", "f.bin"}).out);
	writefile(dir + "/f.psf", psf1(8, 256, false));
	struct Bad {
		std::vector<std::string> args;
		// The cases expect 1 where the listing's own ink contradicts the shift, and 2 where the
		// option's value, the kind of file or the other options rule it out.
		int status;
		std::string err;
	} bads[] = {
		// Line 3 is glyph 0's first row, ".#......" after -s 1.
		{{"--shifted", "2", "s1.txt"},
		 1,
		 "line 3: ink in the first 2 columns: the listing was not made with onoff -s 2"},
		{{"--shifted", "7", "s1r.txt"}, 1, "line 3: ink in the first 7 columns"},
		{{"--shifted", "8", "s1.txt"},
		 2,
		 "--shifted 8: onoff -s 8 clears every row: nothing is left to move back"},
		{{"--shifted", "31", "s1.txt"}, 2, "onoff -s 31 clears every row"},
		{{"--shifted", "32", "s1.txt"}, 2, "--shifted takes a shift of onoff -s from 0 to 31, not '32'"},
		{{"--shifted", "1", "f.psf"}, 2, "--shifted reads a listing of onoff; this is a PSF console font"},
		{{"--shifted", "0", "f.bin"}, 2, "--shifted reads a listing of onoff, which this is not"},
		{{"--shifted", "0", "-h", "2", "s1.txt"},
		 2,
		 "--shifted reads a listing of onoff: not with -h or --grid"},
		{{"--shifted", "1", "--grid", "8x2", "s1.txt"},
		 2,
		 "--shifted reads a listing of onoff: not with -h or --grid"},
	};
	for (const Bad &b : bads) {
		std::vector<std::string> args{"-q", "-o", "-"};
		args.insert(args.end(), b.args.begin(), b.args.end());
		Result r = runrawfont(dir, args);
		EXPECT_EQ(r.status, b.status) << b.err;
		EXPECT_NE(r.err.find(b.err), std::string::npos) << r.err;
		EXPECT_EQ(r.out, "");
	}
	// The same listing by scan rows that was refused with 7 is taken with its true shift, and each
	// 0x40 comes back as 0x80.
	Result r = runrawfont(dir, {"-q", "-n", "128", "-o", "-", "--shifted", "1", "s1r.txt"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, std::string(128 * 2, '\x80'));
}

} // namespace
