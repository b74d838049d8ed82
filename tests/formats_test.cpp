// rawfont's readers (read/) end to end on fixture fonts: every format,
// by position and by character, what each refuses; and packrow, the row
// packer that the readers share, in process.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "fixtures.h"
#include "lib.h"
#include "named.h"

namespace {

// What the readers refuse, one command line a row (see checkrows).
TEST(Formats, Refusals)
{
	checkrows({
		{"missing file", {"nosuch"}, 1, 0, "rawfont: 'nosuch': cannot open: No such file or directory\n"},
		{"a directory", {"folder"}, 1, 0, "rawfont: 'folder': is a directory\n"},
		{"empty file", {"empty"}, 1, 0, "rawfont: 'empty': is empty\n"},
		{"garbage",
		 {"garbage"},
		 1,
		 0,
		 "rawfont: 'garbage': cannot tell its format (a raw font needs -h ROWS)\n"},
		{"garbage read as raw", {"-q", "-h", "3", "garbage"}, 0, 256 * 3, ""},
		{"raw of a size that is no multiple", {"-h", "3", "raw3odd"}, 1, 0, "is a multiple of 3 bytes long"},
		{"gzip cut short", {"cut.gz"}, 1, 0, "compressed data cut short"},
		{"PSF glyphs cut short", {"cut.psf"}, 1, 0, "PSF1 glyphs cut short"},
		{"PSF table cut short", {"cuttable.psf"}, 1, 0, "Unicode table cut short at glyph"},
		{"PSF2 count of 4 billion", {"lie.psf"}, 1, 0, "4294967295 glyphs of 8 bytes"},
		{"PSF2 header past the end", {"hdr.psf"}, 1, 0, "header size 65536 lies outside the file"},
		{"PSF2 glyph size that lies", {"size.psf"}, 1, 0, "glyph size 9 is not height 8 x 2 bytes a row"},
		{"PSF2 broken UTF-8", {"utf.psf"}, 1, 0, "broken UTF-8 in the Unicode table, at glyph 0"},
		{"BDF bitmap longer than its BBX",
		 {"long.bdf"},
		 1,
		 0,
		 "line 47: glyph 'B': a bitmap of 4 rows, its BBX says 3\n"},
		{"BDF bitmap wider than its BBX",
		 {"wide.bdf"},
		 1,
		 0,
		 "line 31: glyph 'g': a bitmap row wider than its BBX\n"},
		{"hex line of odd length",
		 {"odd.hex"},
		 1,
		 0,
		 "'odd.hex': line 1: 30 digits, not 32 (8x16) or 64 (16x16)\n"},
		{"text: glyph drawn twice", {"twice.txt"}, 1, 0, "'twice.txt': line 5: glyph 41 drawn twice\n"},
		{"text: row of 9 pixels",
		 {"wide.txt"},
		 1,
		 0,
		 "'wide.txt': line 8: a row must be 8 pixels wide, not 9\n"},
		{"text: row of 33 pixels",
		 {"wider.txt"},
		 1,
		 0,
		 "'wider.txt': line 5: a row must be 1 to 32 pixels wide, not 33\n"},
		{"raw width 33", {"-w", "33", "-h", "3", "raw3"}, 2, 0, "-w takes a width from 1 to 32"},
		{"raw width without -h", {"-w", "16", "raw3"}, 2, 0, "-w goes with -h"},
		{"raw of a width that is no multiple",
		 {"-w", "9", "-h", "3", "raw3odd"},
		 1,
		 0,
		 "a raw font of 3 rows of 2 bytes a glyph is a multiple of 6 bytes long"},
		{"text: too many rows", {"tall.txt"}, 1, 0, "'tall.txt': line 5: glyph 41 has more than 1 row\n"},
		{"text: glyph past the end",
		 {"past.txt"},
		 1,
		 0,
		 "'past.txt': line 4: glyph 80 past the last glyph, 7f\n"},
		{"text: too few rows", {"short.txt"}, 1, 0, "'short.txt': line 3: glyph 41 has 1 row, not 2\n"},
	});
}

// A gzip file that unpacks to 65 MiB is refused past the cap of 64: the
// one case that needs the bomb, which is made once a build.
TEST(Formats, GzipBomb)
{
	checkrows({{"gzip bomb", {"bomb.gz"}, 1, 0, "unpacks to more than 64 MiB"}});
}

// gunzip in process: every member in turn, up to the cap exactly, and
// nothing after a member but another gzip member.
TEST(Formats, GunzipMembersAndCap)
{
	const std::string a(600, 'a'), b(400, 'b');
	std::string zlib(compressBound(b.size()), '\0');
	uLongf n = zlib.size();
	ASSERT_EQ(
		compress(reinterpret_cast<Bytef *>(&zlib[0]), &n, reinterpret_cast<const Bytef *>(b.data()), b.size()),
		Z_OK);
	zlib.resize(n);
	const struct {
		const char *name;
		std::string data;
		size_t cap;
		std::string want, err; // err "": want is unpacked
	} cases[] = {
		{"two members", gz(a) + gz(b), 1000, a + b, ""},
		// The result is first sized from the last member's length: here
		// it grows three times over.
		{"a long member before a short one", gz(a) + gz("b"), 1000, a + "b", ""},
		{"two members, one byte past the cap", gz(a) + gz(b), 999, "", "unpacks to more than 64 MiB"},
		{"one member at the cap", gz(a), 600, a, ""},
		{"one member past the cap", gz(a), 599, "", "unpacks to more than 64 MiB"},
		{"a zlib stream after a member", gz(a) + zlib, 1000, "", "broken compressed data"},
		{"a byte after a member", gz(a) + "x", 1000, "", "compressed data cut short"},
		{"the magic alone", "\x1f\x8b", 1000, "", "compressed data cut short"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		try {
			EXPECT_EQ(rawfont::gunzip(c.data, c.cap), c.want);
			EXPECT_EQ(c.err, "");
		} catch (const rawfont::Failure &f) {
			EXPECT_NE(c.err, "");
			EXPECT_EQ(f.msg.find(c.err), 0u) << f.msg;
		}
	}
}

TEST(Formats, PsfByPositionAndByCharacter)
{
	Result r = rawfontfx({"p1t"});
	ASSERT_EQ(r.status, 0);
	ASSERT_EQ(r.out.size(), 256u * 8);
	for (int n : {0, 0x41, 0xe9, 0xff})
		EXPECT_EQ(cell(r.out, n, 8), psfglyph(n, 8)) << n; // font order is the default
	EXPECT_NE(r.err.find("PSF1 font 'p1t', cell 8x8, code page font\n"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("onoff -f -h 8 FILE\n"), std::string::npos);

	r = rawfontfx({"-c", "latin1", "-n", "128", "p1t"});
	ASSERT_EQ(r.out.size(), 128u * 8);
	EXPECT_EQ(cell(r.out, 0x20, 8), psfglyph(255 - 0x20, 8));
	EXPECT_EQ(cell(r.out, 0x41, 8), psfglyph(255 - 0x41, 8)); // glyph 190 lists "A" before glyph 250
	r = rawfontfx({"-c", "latin1", "p1t.gz"});
	EXPECT_EQ(cell(r.out, 0xe9, 8), psfglyph(255 - 0xe9, 8)); // not glyph 3, which has it in a sequence
	EXPECT_EQ(r.err.find("no glyph"), std::string::npos) << r.err;

	r = rawfontfx({"-c", "ascii", "p1t"});
	EXPECT_EQ(cell(r.out, 0x80, 8), std::string(8, '\0'));
	EXPECT_NE(r.err.find("no glyph (blank): 0x80-0xff\n"), std::string::npos) << r.err;

	r = rawfontfx({"-c", "latin1", "p512"}); // the 512-glyph font lists "é" at glyph 300 first
	EXPECT_EQ(cell(r.out, 0xe9, 8), psfglyph(300, 8));
	r = rawfontfx({"-c", "font", "p512"});
	EXPECT_EQ(r.out.size(), 256u * 8);
	EXPECT_EQ(cell(r.out, 0xff, 8), psfglyph(0xff, 8));
}

TEST(Formats, PsfWidths)
{
	Result r = rawfontfx({"-n", "128", "p2w6"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 128u * 5);
	EXPECT_EQ(cell(r.out, 0x33, 5), psfglyph(0x33, 5, 0xfc)); // six pixels at the left
	EXPECT_NE(r.err.find("PSF2 font 'p2w6', cell 6x5"), std::string::npos) << r.err;
	r = rawfontfx({"-c", "latin1", "p2w6"}); // its table lists no Latin-1 but "A"
	EXPECT_EQ(cell(r.out, 0x41, 5), psfglyph(0x41, 5, 0xfc));
	EXPECT_NE(r.err.find("no glyph (blank): 0x00-0x40, 0x42-0xff\n"), std::string::npos) << r.err;

	r = rawfontfx({"--crop", "--cell-width", "8", "p2w16"}); // the left byte of each row is kept
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 0x41, 8), psfglyph(0x41, 8));
	EXPECT_NE(r.err.find("cell 16x8"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("cut to the cell: 0x00-0xff"), std::string::npos) << r.err;
}

TEST(Formats, BdfGlyphsStandOnTheBaseline)
{
	Result r = rawfontfx({"f.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 8); // ascent 6 + descent 2
	EXPECT_EQ(cell(r.out, 'A', 8), rows({0x20, 0x50, 0x88, 0xf8, 0x88, 0x88, 0, 0}));
	EXPECT_EQ(cell(r.out, 'g', 8), rows({0, 0, 0, 0x38, 0x48, 0x38, 0x08, 0x30})); // one column in, two below
	EXPECT_EQ(cell(r.out, 'B', 8), std::string(8, '\0'));                          // pokes out of the top: blank
	EXPECT_EQ(cell(r.out, 'L', 8), std::string(8, '\0'));                          // pokes out at the left: blank
	EXPECT_NE(r.err.find("BDF font"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("cell 6x8, code page latin1"), std::string::npos) << r.err; // its widest advance
	EXPECT_NE(r.err.find("did not fit the cell (blank): 0x42, 0x4c\n"), std::string::npos) << r.err;

	Result c = rawfontfx({"--crop", "f.bdf.gz"});
	ASSERT_EQ(c.status, 0) << c.err;
	EXPECT_EQ(cell(c.out, 'B', 8), rows({0xe0, 0, 0, 0, 0, 0, 0, 0})); // its last row only
	EXPECT_EQ(cell(c.out, 'L', 8), rows({0, 0, 0, 0, 0xc0, 0xc0, 0, 0}));
	EXPECT_EQ(cell(c.out, 'A', 8), cell(r.out, 'A', 8));
}

// Outlines: the line box (ascender 8, descender 2 at 10 pixels) is the
// cell; A is 4 pixels from column 1, 7 rows above the baseline, g 3 wide
// and 2 rows below it.
TEST(Formats, OutlinesInTheirLineBox)
{
	Result r = rawfontfx({"-s", "10", "-c", "ascii", "f.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 10);
	EXPECT_EQ(cell(r.out, 'A', 10), rows({0, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0, 0}));
	EXPECT_EQ(cell(r.out, 'g', 10), rows({0, 0, 0, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70}));
	EXPECT_NE(r.err.find("TrueType font 'f.ttf', cell 6x10, code page ascii\n"), std::string::npos) << r.err;

	r = rawfontfx({"-s", "10", "--cell-height", "12", "-c", "ascii", "f.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 12), rows({0, 0, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0, 0, 0}));

	// The fit, in a cell of 16: at 15 pixels the advance is 9.  A face
	// without a name is called by its file's.
	r = rawfontfx({"-c", "ascii", "f.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("TrueType font 'f.ttf', cell 8x16, code page ascii\n"
			     "rawfont: at 14 pixels (at 15 pixels the widest glyph is 9 wide)\n"),
		  std::string::npos)
		<< r.err;
}

// A face whose maxp table asks the hinter for more than any real face
// (FreeType would clear it all at every glyph) is drawn unhinted.
TEST(Formats, HintingBound)
{
	Result r = rawfontfx({"-s", "10", "-c", "ascii", "hint8192.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err.find("unhinted"), std::string::npos) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 10), rows({0, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0, 0}));
	r = rawfontfx({"-s", "10", "-c", "ascii", "hint8193.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find(
			  "rawfont: its maxp table asks the hinter for over 8192 stack entries, storage cells, points, "
			  "functions or instruction bytes: its outlines are drawn unhinted\n"),
		  std::string::npos)
		<< r.err;
	EXPECT_EQ(cell(r.out, 'A', 10), rows({0, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0x78, 0, 0}));
}

// A glyph of 64000 x 128000 pixels is drawn only where it meets the cell;
// at 512 pixels, where FreeType would draw nothing and say nothing, it is
// refused by name.
TEST(Formats, HugeOutlines)
{
	Result r = rawfontfx({"-s", "64", "--cell-height", "16", "--crop", "-c", "ascii", "huge.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 16), std::string(16, '\xff'));
	EXPECT_NE(r.err.find("cut to the cell: 0x41\n"), std::string::npos) << r.err;
	r = rawfontfx({"-s", "512", "--cell-height", "16", "--crop", "-c", "ascii", "huge.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 16), std::string(16, '\0'));
	EXPECT_NE(r.err.find("the glyph of 0x41 is blank: too large to draw (512000x1024000 pixels)\n"),
		  std::string::npos)
		<< r.err;
	// Drawn across the cell's 32 columns, and its edges where they fall:
	// a left edge at 2.6 pixels leaves columns 0 to 2 blank (in a glyph
	// that is not printable ASCII, which would widen the line to it).
	r = rawfontfx({"-s", "64", "--cell-height", "16", "--cell-width", "32", "--crop", "-c", "ascii", "huge.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 64), std::string(64, '\xff'));
	writefile(fxdir() + "/edge.ttf", ttf(320, {{0xc9, 13, -16000, 16000, 16000, 20}}));
	r = rawfontfx({"-s", "64", "--cell-height", "16", "--crop", "-c", "latin1", "edge.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 0xc9, 16), std::string(16, '\x1f'));
	// Its reach is measured from the cell's rows on each side: a glyph
	// from -64000 to 64000 across and to 65400 up at 64 pixels is within
	// it, and the same at 512 pixels is refused by its own size.
	writefile(fxdir() + "/huge2.ttf", ttf(16, {{'A', -16000, -16000, 16000, 16350, 2}}));
	r = rawfontfx({"-s", "64", "--cell-height", "16", "--crop", "-c", "ascii", "huge2.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 'A', 16), std::string(16, '\xff'));
	r = rawfontfx({"-s", "512", "--cell-height", "16", "--crop", "-c", "ascii", "huge2.ttf"});
	EXPECT_NE(r.err.find("the glyph of 0x41 is blank: too large to draw (1024000x1035200 pixels)\n"),
		  std::string::npos)
		<< r.err;
	// Nor does the fit take a size at which it cannot be drawn (66 and 67
	// pixels, the last before the face is wider than 8).
	r = rawfontfx({"--cell-height", "20", "huge.ttf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: 'huge.ttf': no size fits a cell of 8x20\n");
}

// An outline's advance is rounded to whole pixels, a half up: 2.5 and 3.5
// pixels at 5 are 3 and 4, 7.5 and 10.5 at 15 are 8 and 11; hinted, where
// FreeType rounds them, and unhinted (a face whose hinting is refused),
// where rawfont does.
TEST(Formats, OutlineAdvancesRoundHalfUp)
{
	for (unsigned hinting : {0u, 60000u}) {
		writefile(fxdir() + "/half.ttf",
			  ttf(1000, {{'A', 100, 0, 400, 700, 500}, {'B', 100, 0, 400, 700, 700}}, hinting));
		for (const auto &[size, says] : std::vector<std::pair<const char *, const char *>>{
			     {"5", "advances of 3 to 4 pixels"}, {"15", "advances of 8 to 11 pixels"}}) {
			Result r = rawfontfx({"-s", size, "--proportional", "--asm", "ca65", "-c", "ascii", "-o",
					      "/dev/null", "half.ttf"});
			ASSERT_EQ(r.status, 0) << r.err;
			EXPECT_NE(r.err.find(says), std::string::npos) << hinting << "\n" << r.err;
			EXPECT_EQ(r.err.find("drawn unhinted") != std::string::npos, hinting > 0) << r.err;
		}
	}
}

// A .hex font's glyph at a control code pictures the control's name: it
// stands for no character, under a page as under the font's own codes.
TEST(Formats, HexControlCodesAreNoCharacters)
{
	writefile(fxdir() + "/ctl.hex", "0001:" + std::string(32, 'F') + "\n0041:" + std::string(32, 'F') + "\n");
	Result r = rawfontfx({"-q", "-c", "latin1", "ctl.hex"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 1, 16), std::string(16, '\0'));
	EXPECT_EQ(cell(r.out, 'A', 16), std::string(16, '\xff'));
}

TEST(Formats, HexGlyphsOf8And16)
{
	Result r = rawfontfx({"f.hex.gz"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 16);
	EXPECT_EQ(cell(r.out, 'A', 16),
		  rows({0, 0, 0, 0, 0x18, 0x24, 0x24, 0x42, 0x42, 0x7e, 0x42, 0x42, 0x42, 0x42, 0, 0}));
	EXPECT_EQ(cell(r.out, 'B', 16), rows({0, 0, 0xfc, 0x42, 0x42, 0x7c, 0x42, 0x42, 0x42, 0xfc, 0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(cell(r.out, 0xe9, 16), std::string(16, '\0'));
	EXPECT_NE(r.err.find("did not fit the cell (blank): 0xe9\n"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("no glyph (blank): 0x00-0x40, 0x43-0xe8, 0xea-0xff\n"), std::string::npos) << r.err;
	r = rawfontfx({"-q", "--crop", "f.hex"});
	EXPECT_EQ(cell(r.out, 0xe9, 16), rows({0, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff}));
	// each glyph as wide as its digits say
	r = rawfontfx(
		{"--proportional", "--cell-width", "32", "-c", "latin1", "--asm", "ca65", "-o", "/dev/null", "f.hex"});
	EXPECT_NE(r.err.find("proportional: advances of 8 to 16 pixels, in a cell of 32\n"), std::string::npos)
		<< r.err;
}

TEST(Formats, RawAndTextRoundTrips)
{
	// The text drawing reads back to the same bytes.
	struct {
		std::vector<std::string> args;
	} cases[] = {
		{{"p1t"}},
		{{"-c", "cp437", "p1t"}},
		{{"-c", "latin1", "-n", "128", "p512"}},
		{{"f.bdf"}},
		{{"--crop", "f.hex"}},
		{{"-n", "128", "sample.txt"}},
		{{"-h", "3", "raw3"}},
		{{"p2w6"}},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.args.back());
		Result raw = rawfontfx(c.args);
		std::vector<std::string> t = c.args;
		t.insert(t.begin(), "-t");
		Result drawn = rawfontfx(t);
		ASSERT_EQ(drawn.status, 0) << drawn.err;
		bool half = std::find(c.args.begin(), c.args.end(), "128") != c.args.end();
		std::vector<std::string> back = {"-q", "-n", half ? "128" : "256", "-"};
		Result again = rawfontfx(back, drawn.out);
		ASSERT_EQ(again.status, 0) << again.err;
		EXPECT_EQ(again.out, raw.out);
	}
	// The sample drawn back: a comment with the character above each glyph,
	// blank glyphs left out.
	Result t = rawfontfx({"-q", "-t", "-c", "latin1", "p1t"});
	EXPECT_NE(t.out.find("\n; U+00E9 \xc3\xa9\nglyph e9\n"), std::string::npos);
	t = rawfontfx({"-q", "-t", "sample.txt"});
	EXPECT_EQ(t.out.find("glyph 20"), std::string::npos);
	EXPECT_NE(t.out.find("\nglyph 41\n..##....\n"), std::string::npos);
	// (every glyph the font holds: 128)
	EXPECT_EQ(t.out.rfind("; text font 'sample.txt', code page font\nheight 8\nglyphs 128\n", 0), 0u)
		<< t.out.substr(0, 80);
}

// packrow in process: a row of `width` pixels in `bytes` bytes whose
// bit 7 stands `left` columns right of the origin, into the row's
// columns 0..31 (bit 31 the leftmost), with `elsewhere` for ink outside.
TEST(Formats, PackrowTable)
{
	using rawfont::elsewhere;
	struct {
		std::vector<unsigned char> p;
		size_t bytes;
		long width, left;
		uint64_t want;
	} cases[] = {
		{{0xff}, 1, 8, 0, 0xff000000},
		{{0xff}, 1, 6, 0, 0xfc000000}, // the bits past the width are no pixels
		{{0xff}, 1, 1, 0, 0x80000000},
		{{0xff}, 1, 0, 0, 0},
		{{0xff}, 1, 8, 1, 0x7f800000},              // column 8 is in the row
		{{0xff}, 1, 8, 25, 0x0000007f | elsewhere}, // the last column falls out at the right
		{{0xfe}, 1, 8, 25, 0x0000007f},
		{{0x80}, 1, 8, -1, elsewhere}, // out at the left
		{{0x7f}, 1, 8, -1, 0xfe000000},
		{{0x80}, 1, 8, 31, 0x00000001},
		{{0xc0}, 1, 8, 31, 0x00000001 | elsewhere},
		{{0x80}, 1, 8, 32, elsewhere}, // wholly right of the row
		{{0x00}, 1, 8, 32, 0},         // no ink, nothing out
		{{0x01}, 1, 8, -7, 0x80000000},
		{{0x03}, 1, 8, -7, 0x80000000 | elsewhere},
		{{0x80}, 1, 8, -8, elsewhere},         // wholly left of the row
		{{0x00, 0x80}, 2, 16, -8, 0x80000000}, // the second byte is the row's start
		{{0xff, 0x80}, 2, 16, -8, 0x80000000 | elsewhere},
		{{0x01, 0x80}, 2, 9, 0, 0x01800000}, // column 8
		{{0x01, 0x7f}, 2, 9, 0, 0x01000000}, // past the width of 9
		{{0x01, 0xff}, 2, 16, 0, 0x01ff0000},
		{{0xff, 0xff}, 1, 16, 0, 0xff000000}, // one byte read, whatever the width
		{{0x0f, 0xf0}, 2, 16, 4, 0x00ff0000},
		{{0x0f, 0xf0}, 2, 16, -4, 0xff000000}, // the two halves meet
		{{0x80, 0x00, 0x80}, 3, 24, -8, 0x00800000 | elsewhere},
		{{0x00, 0xaa, 0x00}, 3, 24, -8, 0xaa000000},
		{{0x00, 0x00, 0x55}, 3, 24, -16, 0x55000000},
		{{0x00, 0x00, 0x55}, 3, 20, -16, 0x50000000}, // the last byte's 4 pixels
		{{0xff, 0xff, 0xff, 0xff}, 4, 32, 0, 0xffffffff},
		{{0xff, 0xff, 0xff, 0xff, 0x80}, 5, 33, 0, 0xffffffff | elsewhere}, // a 33rd column
		{{0xff, 0xff, 0xff, 0xff, 0x80}, 5, 33, -1, 0xffffffff | elsewhere},
		{{0x7f, 0xff, 0xff, 0xff, 0x80}, 5, 33, -1, 0xffffffff},
	};
	for (auto &c : cases) {
		std::string name;
		for (unsigned char b : c.p)
			name += rawfont::hexnum(b, 2) + " ";
		SCOPED_TRACE(name + "bytes " + std::to_string(c.bytes) + " width " + std::to_string(c.width) +
			     " left " + std::to_string(c.left));
		EXPECT_EQ(rawfont::packrow(c.p.data(), c.bytes, c.width, c.left), c.want);
	}
}

// rowglyph: a glyph of rows of (width + 7) / 8 bytes on the baseline.
TEST(Formats, RowglyphTable)
{
	struct {
		std::string d;
		size_t at;
		int width, height;
		std::vector<uint64_t> want;
	} cases[] = {
		{rows({9, 0x81, 0x42}), 1, 8, 2, {0x81000000, 0x42000000}},
		{rows({0xff, 0xff, 0x80, 0x00}), 0, 9, 2, {0xff800000, 0x80000000}},
		{rows({0xff, 0xff}), 0, 6, 2, {0xfc000000, 0xfc000000}},
		{rows({0x12, 0x34}), 0, 16, 1, {0x12340000}},
		{rows({0x12, 0x34, 0x56, 0x78}), 0, 32, 1, {0x12345678}},
		{rows({0xff, 0xff, 0xff, 0xff}), 0, 31, 1, {0xfffffffe}},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
		rawfont::Glyph g;
		g.failed = "stale";
		rawfont::rowglyph(c.d, c.at, c.width, c.height, g);
		EXPECT_EQ(g.rows, c.want);
		EXPECT_EQ(g.top, c.height);
		EXPECT_EQ(g.advance, c.width);
		EXPECT_EQ(g.failed, "");
	}
}

// A Windows font is proportional where its header gives no pixel width.
TEST(Formats, FntSpacingFromTheHeader)
{
	const std::string note = "a proportional font, in a fixed cell of its widest glyph";
	struct {
		std::string font;
		std::vector<std::string> args;
		bool proportional;
	} cases[] = {
		{"/usr/share/wine/fonts/courer.fon", {}, false},
		{"/usr/share/wine/fonts/sserife.fon", {"-s", "13"}, true},
	};
	std::string dir = maketempdir();
	for (auto &c : cases) {
		SCOPED_TRACE(c.font);
		NEED(c.font);
		c.args.push_back(c.font);
		Result r = runrawfont(dir, c.args);
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(r.err.find(note) != std::string::npos, c.proportional) << r.err;
	}
}

} // namespace
