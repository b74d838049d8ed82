// rawfont's command line: the bounds of the options that take a value,
// the options that do not go together, the one font, the help text's
// columns, and the names the report prints.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "write/write.h"

namespace {

std::string dir()
{
	static std::string d = [] {
		std::string t = maketempdir();
		writefile(t + "/p1t", psf1(8, 256, true));
		writefile(t + "/other", psf1(8, 256, true));
		return t;
	}();
	return d;
}

// A refused command line: status 2, the reason and where to look, one
// line each.
TEST(CommandLine, Refusals)
{
	const std::string names = rawfont::outputnames("--to");
	struct {
		std::vector<std::string> args;
		std::string why;
	} cases[] = {
		{{"-s", "0", "p1t"}, "-s takes a pixel size from 1 to 1000, not '0'"},
		{{"-s", "1001", "p1t"}, "-s takes a pixel size from 1 to 1000, not '1001'"},
		{{"-a", "ca65", "--columns", "--scanrows", "p1t"},
		 "--columns and --scanrows are two layouts: give one"},
		{{"-a", "ca65", "--scanrows", "--columns", "p1t"},
		 "--columns and --scanrows are two layouts: give one"},
		{{"p1t", "other"}, "one font at a time; also named: 'other'"},
		{{"-x", "p1t"}, "unknown option '-x'"},
		{{"-c", "TSCII", "p1t"},
		 "'TSCII' is not a single-byte character set: byte 0x82 gives more than one character"},
		{{"-q", "p1t", "other", "p1t"}, "one font at a time; also named: 'other'"},
		{{"-a", "ca65", "--range", "0-256", "p1t"},
		 "--range takes FIRST-LAST or one code, codes from 0 to 255, not '0-256'"},
		{{"-a", "ca65", "--range", "256-256", "p1t"},
		 "--range takes FIRST-LAST or one code, codes from 0 to 255, not '256-256'"},
		{{"-a", "ca65", "--range", "-1-5", "p1t"},
		 "--range takes FIRST-LAST or one code, codes from 0 to 255, not '-1-5'"},
		// a near miss of a page, a dialect, a format
		{{"-c", "cp-437", "p1t"},
		 "unknown code page 'cp-437' (--list-codepages lists them): did you mean CP437?"},
		{{"--from", "c64-petsci", "p1t"},
		 "unknown code page 'c64-petsci' (--list-codepages lists them): did you mean c64-petscii?"},
		{{"-a", "nsam", "p1t"},
		 "unknown dialect 'nsam' (ca65, acme, xa, nasm, gas, motorola, z80, c, gfx): did you "
		 "mean nasm?"},
		{{"-a", "xyzzy", "p1t"}, "unknown dialect 'xyzzy' (ca65, acme, xa, nasm, gas, motorola, z80, c, gfx)"},
		{{"-a", "ga", "p1t"},
		 "unknown dialect 'ga' (ca65, acme, xa, nasm, gas, motorola, z80, c, gfx): did you mean xa or gas?"},
		{{"-a", "mtorla", "p1t"}, // two edits in six letters
		 "unknown dialect 'mtorla' (ca65, acme, xa, nasm, gas, motorola, z80, c, gfx): did you mean motorola?"},
		{{"--to", "psf2xyz", "p1t"}, "--to takes " + names + ", not 'psf2xyz'"}, // three
		{{"-c", "cp85x", "p1t"}, // of many as near, the first three
		 "unknown code page 'cp85x' (--list-codepages lists them): did you mean CP850, CP851 or CP852?"},
		{{"--to", "BFD", "p1t"}, "--to takes " + names + ", not 'BFD': did you mean bdf?"},
		{{"--to", "psf3", "p1t"}, "--to takes " + names + ", not 'psf3': did you mean psf, psf1 or psf2?"},
	};
	for (auto &c : cases) {
		std::string line;
		for (auto &a : c.args)
			line += " " + a;
		SCOPED_TRACE(line);
		Result r = runrawfont(dir(), c.args);
		EXPECT_EQ(r.status, 2);
		EXPECT_EQ(r.err, "rawfont: " + c.why + "\nTry 'rawfont --help'.\n");
		EXPECT_EQ(r.out, "");
	}
}

// A value is taken in any case where its names are: a dialect, a page, a
// format and --bits.
TEST(CommandLine, NamesInAnyCase)
{
	const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pairs = {
		{{"-a", "NASM"}, {"-a", "nasm"}},
		{{"-c", "CP437"}, {"-c", "cp437"}},
		{{"--from", "Latin1", "-c", "ascii"}, {"--from", "latin1", "-c", "ascii"}},
		{{"--to", "PSF2", "-o", "-"}, {"--to", "psf2", "-o", "-"}},
		{{"-a", "ca65", "--bits", "MSB"}, {"-a", "ca65", "--bits", "msb"}},
		{{"-a", "ca65", "--bits", "Lsb"}, {"-a", "ca65", "--bits", "lsb"}},
	};
	for (const auto &[upper, lower] : pairs) {
		std::vector<std::string> a = upper, b = lower;
		a.insert(a.end(), {"-q", "p1t"});
		b.insert(b.end(), {"-q", "p1t"});
		Result ra = runrawfont(dir(), a), rb = runrawfont(dir(), b);
		EXPECT_EQ(ra.status, 0) << ra.err;
		EXPECT_EQ(ra.out, rb.out) << upper[1];
		EXPECT_FALSE(ra.out.empty()) << upper[1];
	}
	// lsb is no msb
	EXPECT_NE(runrawfont(dir(), {"-q", "-a", "ca65", "--bits", "LSB", "p1t"}).out,
		  runrawfont(dir(), {"-q", "-a", "ca65", "p1t"}).out);
}

// The bounds themselves are taken.
TEST(CommandLine, BoundsTaken)
{
	Result r = runrawfont(dir(), {"-q", "-a", "ca65", "--range", "255-255", "p1t"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find("0xff"), std::string::npos) << r.out;
	// "-0" is a decimal zero like any other.
	Result z = runrawfont(dir(), {"-q", "-a", "ca65", "--range", "-0-1", "p1t"});
	EXPECT_EQ(z.status, 0) << z.err;
	EXPECT_EQ(z.out, runrawfont(dir(), {"-q", "-a", "ca65", "--range", "0-1", "p1t"}).out);
}

// Every option's help starts in column 26, its continuation lines too.
TEST(CommandLine, HelpColumns)
{
	Result r = runrawfont(dir(), {"--help"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find("\n      --range FIRST[-LAST]  with --asm: only the glyphs of those codes"),
		  std::string::npos)
		<< r.out;
	EXPECT_NE(r.out.find("\n      --list-codepages    list every PAGE"), std::string::npos) << r.out;
	EXPECT_NE(r.out.find("what the codes mean: font, ascii, a machine map, a map\n                          file"),
		  std::string::npos)
		<< r.out;
	EXPECT_NE(r.out.find("write source text in ca65, "), std::string::npos) << r.out;
	for (size_t at = r.out.find("\n  "); at != std::string::npos; at = r.out.find("\n  ", at + 1)) {
		std::string line = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
		SCOPED_TRACE(line);
		// an option too long for the column pushes its help two further
		size_t gap = line.find("  ", 7), at26 = gap != std::string::npos && gap >= 24 ? gap + 2 : 26;
		ASSERT_GT(line.size(), at26);
		EXPECT_EQ(line[at26 - 1], ' ');
		EXPECT_NE(line[at26], ' ');
	}
}

// What only prints ends in status 1 where standard output cannot take it.
TEST(CommandLine, PrintingFails)
{
	for (const char *a : {"--help", "--version", "--list-codepages"}) {
		EXPECT_EQ(runrawfont(dir(), {a}, "", Out::devfull).status, 1) << a;
		EXPECT_EQ(runrawfont(dir(), {a}).status, 0) << a;
	}
}

// A PSF2 10 pixels wide, cut to the cell: each row's first byte.
TEST(CommandLine, CropKeepsTheFirstByteOfEachRow)
{
	writefile(dir() + "/p2w10", psf2(10, 8, false));
	Result r = runrawfont(dir(), {"-q", "--crop", "--cell-width", "8", "-c", "font", "p2w10"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 8);
	for (int g : {0, 1, 0x41, 255})
		for (int y = 0; y < 8; y++)
			EXPECT_EQ(static_cast<unsigned char>(r.out[static_cast<size_t>(g * 8 + y)]), rowof(g, y))
				<< g << " " << y;
}

// Control characters in the names the report prints (the font's, the
// output's) are shown as '?'; other bytes as they are.
TEST(CommandLine, NamesWithoutControlCharacters)
{
	const std::string font = "a\x1f"
				 "b\x01"
				 "c\x7f"
				 "d e~",
			  out = "o\x1f"
				"p\x7f";
	writefile(dir() + "/" + font, std::string(256, '\x18'));
	Result r = runrawfont(dir(), {"-h", "1", "-o", out, font});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, "rawfont: raw font 'a?b?c?d e~', cell 8x1, code page font\n"
			 "rawfont: convert it with: onoff -f -h 1 o?p?\n");
	EXPECT_EQ(readfile(dir() + "/" + out), std::string(256, '\x18'));
}

} // namespace
