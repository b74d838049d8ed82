// The writers on what a user's font and command line give them: the text
// drawing's comments, source text's header, labels, row layout and
// columns, and outputs that are no regular file, or a run without
// standard input or with another umask.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "fixtures.h"

namespace {

std::string dir()
{
	static std::string d = [] {
		std::string t = maketempdir();
		writefile(t + "/p1", psf1(8, 256, false));
		return t;
	}();
	return d;
}

bool has(const std::string &s, const std::string &piece)
{
	return s.find(piece) != std::string::npos;
}

// The comment above each glyph gives its character, and the character
// itself where it is printable: not for the C1 controls 0x80-0x9f.
TEST(Drawing, CharacterComments)
{
	Result r = runrawfont(dir(), {"-q", "-t", "--from", "latin1", "-c", "latin1", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	for (const char *piece :
	     {"\n; U+0000\nglyph 00\n", "\n; U+001F\nglyph 1f\n", "\n; U+0020  \nglyph 20\n",
	      "\n; U+0041 A\nglyph 41\n", "\n; U+007F\nglyph 7f\n", "\n; U+0080\nglyph 80\n", "\n; U+009F\nglyph 9f\n",
	      "\n; U+00A0 \xc2\xa0\nglyph a0\n", "\n; U+00E9 \xc3\xa9\nglyph e9\n"})
		EXPECT_TRUE(has(r.out, piece)) << piece;
}

// Source text is ASCII whatever the font's name holds.
TEST(Source, HeaderIsAsciiForAnyName)
{
	const std::string name = "caf\xc3\xa9\x7f\x01.psf";
	writefile(dir() + "/" + name, psf1(8, 256, false));
	for (const char *dialect : {"ca65", "gas", "c"}) {
		SCOPED_TRACE(dialect);
		Result r = runrawfont(dir(), {"-q", "-c", "font", "-a", dialect, name});
		ASSERT_EQ(r.status, 0) << r.err;
		for (char ch : r.out)
			ASSERT_TRUE(ch == '\n' || ch == '\t' || (ch >= 0x20 && ch < 0x7f)) << static_cast<int>(ch);
		EXPECT_TRUE(has(r.out, "font 'caf  ")) << r.out.substr(0, 200);
	}
}

TEST(Source, Labels)
{
	struct {
		std::vector<std::string> args;
		const char *piece; // in standard output, or in standard error where refused
		bool ok;
	} cases[] = {
		{{"--label", "ZONE_9"}, "\nZONE_9:\n", true},
		{{"--label", "az_AZ_09"}, "\naz_AZ_09:\n", true},
		{{"--label", "7"}, "--label takes an identifier", false},
		{{"--label", "9lives"}, "--label takes an identifier", false},
		{{"--label", "_7"}, "\n_7:\n", true},
	};
	for (const auto &c : cases) {
		std::vector<std::string> args = {"-q", "-c", "font", "-a", "gas"};
		args.insert(args.end(), c.args.begin(), c.args.end());
		args.push_back("p1");
		SCOPED_TRACE(c.args.back());
		Result r = runrawfont(dir(), args);
		EXPECT_EQ(r.status, c.ok ? 0 : 2) << r.err;
		EXPECT_TRUE(has(c.ok ? r.out : r.err, c.piece)) << r.out.substr(0, 300) << r.err;
	}
	// The default label is made from the file's name, its letters and
	// digits kept.
	writefile(dir() + "/Zap-fuzz09.psf", psf1(8, 256, false));
	Result r = runrawfont(dir(), {"-q", "-c", "font", "-a", "gas", "Zap-fuzz09.psf"});
	EXPECT_TRUE(has(r.out, "\nfont_Zap_fuzz09:\n")) << r.out.substr(0, 300);
}

// A range that does not start at 0 counts its own glyphs.
TEST(Source, RangeCounts)
{
	Result r = runrawfont(dir(), {"-q", "-c", "font", "-a", "c", "--range", "65-126", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_TRUE(has(r.out, ", 62 glyphs (codes 0x41 to 0x7e) of 8 bytes,")) << r.out.substr(0, 300);
	EXPECT_TRUE(has(r.out, "_COUNT 62\n"));
	EXPECT_TRUE(has(r.out, "_GLYPHS FONT_P1_COUNT /* its earlier name */\n")); // what earlier files included
	EXPECT_TRUE(has(r.out, "font_p1[62][8] = {\n"));
}

// Row by row: each row of every glyph, each line's comment closed, each
// C row a braced list.
TEST(Source, ScanrowsLines)
{
	Result r = runrawfont(dir(), {"-q", "-c", "font", "-a", "c", "--scanrows", "--range", "65-66", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	auto picture = [](unsigned b) {
		std::string s;
		for (int x = 7; x >= 0; x--)
			s += b >> x & 1 ? '#' : '.';
		return s;
	};
	auto hex = [](unsigned b) {
		char buf[8];
		snprintf(buf, sizeof buf, "0x%02x", b);
		return std::string(buf);
	};
	std::string c = "const unsigned char font_p1[8][2] = {\n", gas;
	for (int y = 0; y < 8; y++) {
		c += "\t{ /* row " + std::to_string(y) + " */\n";
		for (int g : {0x41, 0x42})
			c += "\t\t" + hex(rowof(g, y)) + ", /* " + picture(rowof(g, y)) + " 0x" +
			     hex(static_cast<unsigned>(g)).substr(2) + " */\n";
		c += "\t},\n";
	}
	c += "};\n";
	EXPECT_TRUE(has(r.out, c)) << r.out;

	r = runrawfont(dir(), {"-q", "-c", "font", "-a", "gas", "--scanrows", "--range", "65-66", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	for (int y = 0; y < 8; y++) {
		gas += "/* row " + std::to_string(y) + " */\n";
		for (int g : {0x41, 0x42}) {
			std::string bits = picture(rowof(g, y));
			for (char &ch : bits)
				ch = ch == '#' ? '1' : '0';
			gas += "\t.byte 0b" + bits + " /* " + picture(rowof(g, y)) + " " +
			       hex(static_cast<unsigned>(g)) + " */\n";
		}
	}
	EXPECT_TRUE(has(r.out, gas)) << r.out;
}

// Columns of a font 1 pixel wide: one column byte a band.
TEST(Source, ColumnsOfANarrowFont)
{
	writefile(dir() + "/w1.psf", psf2(1, 8, false));
	Result r = runrawfont(dir(), {"-q", "-c", "font", "-a", "ca65", "--columns", "w1.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_TRUE(has(r.out, " of 1 bytes, 8-row bands of column bytes")) << r.out.substr(0, 300);
	EXPECT_TRUE(has(r.out, "\n; 0x00\n\t.byte %") && has(r.out, "\n; 0x01\n")) << r.out.substr(0, 300);
	size_t lines = 0;
	for (size_t at = 0; (at = r.out.find("\t.byte ", at)) != std::string::npos; at++)
		lines++;
	EXPECT_EQ(lines, 256u);
}

// Outputs that are not regular files: a folder and a socket are refused
// with their own errors; a full standard output is an error too.
TEST(Outputs, NotRegularFiles)
{
	mkdir((dir() + "/folder").c_str(), 0755);
	Result r = runrawfont(dir(), {"-q", "-c", "font", "-o", "folder", "p1"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: 'folder': cannot write: Is a directory\n");

	int s = socket(AF_UNIX, SOCK_STREAM, 0);
	ASSERT_GE(s, 0);
	sockaddr_un a{};
	a.sun_family = AF_UNIX;
	std::string path = dir() + "/sock";
	unlink(path.c_str());
	ASSERT_LT(path.size(), sizeof a.sun_path);
	memcpy(a.sun_path, path.c_str(), path.size() + 1);
	ASSERT_EQ(bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
	r = runrawfont(dir(), {"-q", "-c", "font", "-o", "sock", "p1"});
	close(s);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: 'sock': cannot open: No such device or address\n");

	r = runrawfont(dir(), {"-q", "-c", "font", "p1"}, "", Out::devfull);
	EXPECT_EQ(r.status, 1);
	EXPECT_TRUE(has(r.err, "cannot write standard output: No space left on device")) << r.err;
}

// Run from a shell: without standard input (the new file may get
// descriptor 0), and under umask 0 (a new file is rw for all).
TEST(Outputs, NewFileFromTheShell)
{
	struct {
		const char *script, *file;
		mode_t mode; // 0: the test's own umask decides
	} cases[] = {
		{"exec \"$0\" -q -c font -o closed.bin p1 <&-", "closed.bin", 0},
		{"umask 0; exec \"$0\" -q -c font -o open.bin p1", "open.bin", 0666},
		{"umask 077; exec \"$0\" -q -c font -o own.bin p1", "own.bin", 0600},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.script);
		unlink((dir() + "/" + c.file).c_str());
		Result r = runprog("/bin/sh", dir(), {"-c", std::string(c.script), RAWFONT_BIN});
		EXPECT_EQ(r.status, 0) << r.err;
		struct stat st;
		ASSERT_EQ(stat((dir() + "/" + c.file).c_str(), &st), 0);
		if (c.mode) {
			EXPECT_EQ(st.st_mode & 07777, c.mode);
		}
		EXPECT_EQ(readfile(dir() + "/" + c.file), psf1(8, 256, false).substr(4));
	}
}

} // namespace
