// The outputs of a run never cost the user a file: an output that is the
// font read, or another output, is refused before anything is written;
// the files of one run are put in place all together or not at all; a
// file that is no font is named as what it is; outputs that are no
// regular file; and a new file from a shell without standard input or
// under another umask.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "fixtures.h"

namespace {

// The names in a folder, sorted, without . and .. and the files that
// runprog keeps the standard streams in.
std::vector<std::string> listing(const std::string &dir)
{
	std::vector<std::string> names;
	DIR *d = opendir(dir.c_str());
	for (dirent *e; d && (e = readdir(d));)
		if (std::string(e->d_name) != "." && std::string(e->d_name) != ".." &&
		    std::string(e->d_name).rfind(".std", 0) != 0)
			names.push_back(e->d_name);
	if (d)
		closedir(d);
	std::sort(names.begin(), names.end());
	return names;
}

TEST(Outputs, SameFileIsRefusedBeforeAnythingIsWritten)
{
	const std::string font = psf1(8, 256, true);
	struct {
		std::vector<std::string> args;
		const char *names; // what the message names, in order
	} cases[] = {
		{{"-o", "f.psf", "f.psf"}, "'f.psf': the output of -o is the font read: write it"},
		{{"-o", "./f.psf", "f.psf"}, "'./f.psf': the output of -o is the font read ('f.psf')"},
		{{"-o", "ABS/f.psf", "f.psf"}, "the output of -o is the font read ('f.psf')"},
		{{"-o", "f.psf", "link.psf"}, "'f.psf': the output of -o is the font read ('link.psf')"},
		{{"-o", "link.psf", "f.psf"}, "'link.psf': the output of -o is the font read ('f.psf')"},
		{{"-o", "hard.psf", "f.psf"}, "'hard.psf': the output of -o is the font read ('f.psf')"},
		{{"-t", "-o", "f.psf", "f.psf"}, "the output of -o is the font read"},
		{{"-o", "out.bin", "--sheet", "f.psf", "f.psf"}, "'f.psf': the output of --sheet is the font read"},
		{{"-o", "new.bin", "--sheet", "new.bin", "f.psf"},
		 "'new.bin': named as the output of both -o and --sheet"},
		{{"-o", "new.bin", "--sheet", "./new.bin", "f.psf"},
		 "'./new.bin': named as the output of both -o ('new.bin') and --sheet"},
		{{"-o", "old.bin", "--sheet", "oldlink", "f.psf"},
		 "'oldlink': named as the output of both -o ('old.bin') and --sheet"},
		{{"--sheet", "old.bin", "-o", "oldlink", "f.psf"},
		 "'old.bin': named as the output of both -o ('oldlink') and --sheet"},
	};
	for (const auto &c : cases) {
		std::string dir = maketempdir();
		writefile(dir + "/f.psf", font);
		writefile(dir + "/old.bin", "old");
		ASSERT_EQ(symlink("f.psf", (dir + "/link.psf").c_str()), 0);
		ASSERT_EQ(symlink("old.bin", (dir + "/oldlink").c_str()), 0);
		ASSERT_EQ(link((dir + "/f.psf").c_str(), (dir + "/hard.psf").c_str()), 0);
		std::vector<std::string> args = {"-q"};
		for (std::string a : c.args)
			args.push_back(a.rfind("ABS/", 0) == 0 ? dir + a.substr(3) : a);
		std::vector<std::string> before = listing(dir);
		Result r = runrawfont(dir, args);
		EXPECT_EQ(r.status, 1) << c.names;
		EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
		EXPECT_EQ(readfile(dir + "/f.psf"), font) << c.names;
		EXPECT_EQ(readfile(dir + "/old.bin"), "old") << c.names;
		EXPECT_EQ(listing(dir), before) << c.names; // nothing made, not even a new file beside
	}
}

TEST(Outputs, SameFileThroughStandardInput)
{
	std::string dir = maketempdir();
	const std::string font = psf1(8, 256, true);
	writefile(dir + "/f.psf", font);
	Result r = runprog("/bin/sh", dir, {"-c", std::string(RAWFONT_BIN) + " -q -o f.psf - < f.psf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("'f.psf': the output of -o is the font read ('-')"), std::string::npos) << r.err;
	EXPECT_EQ(readfile(dir + "/f.psf"), font);
	// From a pipe there is no file to lose.
	r = runprog("/bin/sh", dir, {"-c", "cat f.psf | " + std::string(RAWFONT_BIN) + " -q -o f.psf -"});
	EXPECT_EQ(r.status, 0) << r.err;
}

TEST(Outputs, DevicesMayBeNamedTwice)
{
	std::string dir = maketempdir();
	writefile(dir + "/f.psf", psf1(8, 256, true));
	Result r = runrawfont(dir, {"-q", "-o", "/dev/null", "--sheet", "/dev/null", "f.psf"});
	EXPECT_EQ(r.status, 0) << r.err;
}

TEST(Outputs, AllOrNothing)
{
	const std::string font = psf1(8, 256, true);
	struct {
		std::vector<std::string> args;
		const char *says;
	} cases[] = {
		{{"-o", "/dev/full", "--sheet", "k.png"},
		 "rawfont: '/dev/full': cannot write: No space left on device"},
		{{"-o", "old.bin", "--sheet", "/dev/full"},
		 "rawfont: '/dev/full': cannot write: No space left on device"},
		{{"-o", "new.bin", "--sheet", "old.png", "--scale", "8"}, nullptr}, // all written
	};
	for (const auto &c : cases) {
		std::string dir = maketempdir();
		writefile(dir + "/f.psf", font);
		writefile(dir + "/old.bin", "old");
		writefile(dir + "/old.png", "old");
		writefile(dir + "/k.png", "old");
		std::vector<std::string> args = {"-q"};
		args.insert(args.end(), c.args.begin(), c.args.end());
		args.push_back("f.psf");
		Result r = runrawfont(dir, args);
		if (!c.says) {
			EXPECT_EQ(r.status, 0) << r.err;
			EXPECT_EQ(readfile(dir + "/new.bin").size(), 256u * 8);
			EXPECT_EQ(readfile(dir + "/old.png").substr(1, 3), "PNG");
			continue;
		}
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err, std::string(c.says) + "\n");
		for (const char *f : {"old.bin", "old.png", "k.png"})
			EXPECT_EQ(readfile(dir + "/" + f), "old") << f;
		EXPECT_EQ(listing(dir), (std::vector<std::string>{"f.psf", "k.png", "old.bin", "old.png"}));
	}
}

TEST(Outputs, WhatAFileIsWhenItIsNoFont)
{
	std::string dir = maketempdir();
	struct {
		const char *name;
		std::string data;
		std::vector<std::string> options;
		const char *says;
	} cases[] = {
		{"x.png",
		 std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'),
		 {},
		 "'x.png': libpng cannot read the picture"},
		{"x.so",
		 "\x7f"
		 "ELF" + std::string(60, '\1'),
		 {},
		 "'x.so': is an ELF program or library, not a font"},
		{"x.zip", "PK\x03\x04" + std::string(60, '\1'), {}, "'x.zip': is a ZIP archive, not a font"},
		{"x.gz",
		 gz(std::string(100, 'q')),
		 {},
		 "'x.gz': is gzip-compressed, and what it holds is no format rawfont reads"},
		{"xx.gz", gz(gz(psf1(8, 256, false))), {}, "'xx.gz': is a gzip-compressed file within one, not a font"},
		{"x.psf", psf1(8, 256, false) + "x", {"-h", "8"}, "(it is a PSF console font, read without -h)"},
		{"x.bdf",
		 "STARTFONT 2.1\nFONT x\n",
		 {},
		 "'x.bdf': FreeType cannot read it (Font header corrupted or missing fields)"},
		{"x.ttf",
		 std::string("true") + std::string(100, '\x07'),
		 {},
		 "FreeType cannot read it (invalid stream operation)"},
		{"x.raw", std::string(100, 'q'), {}, "'x.raw': cannot tell its format (a raw font needs -h ROWS)"},
	};
	for (const auto &c : cases) {
		writefile(dir + "/" + c.name, c.data);
		std::vector<std::string> args = {"-o", "/dev/null"};
		args.insert(args.end(), c.options.begin(), c.options.end());
		args.push_back(c.name);
		Result r = runrawfont(dir, args);
		EXPECT_EQ(r.status, 1) << c.name;
		EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
	}
	// A PSF whose length happens to fit -h is taken as raw bytes, as asked.
	writefile(dir + "/fits.psf", psf1(8, 256, false).substr(0, 8 * 256));
	EXPECT_EQ(runrawfont(dir, {"-q", "-h", "8", "-o", "/dev/null", "fits.psf"}).status, 0);
}

// Two outputs not made yet are one file only where they name one: the
// same name in another folder is another file.
TEST(Outputs, NewFilesOfOtherNamesAreOthers)
{
	const std::string font = psf1(8, 256, true);
	for (std::vector<std::string> args : {std::vector<std::string>{"-o", "new.bin", "--sheet", "new.png"},
					      {"-o", "sub/new.bin", "--sheet", "new.bin"}}) {
		std::string dir = maketempdir();
		writefile(dir + "/f.psf", font);
		ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
		args.insert(args.begin(), "-q");
		args.push_back("f.psf");
		Result r = runrawfont(dir, args);
		ASSERT_EQ(r.status, 0) << args[2] << " " << args[4] << "\n" << r.err;
		EXPECT_EQ(readfile(dir + "/" + args[2]).size(), 256u * 8);
		EXPECT_EQ(readfile(dir + "/" + args[4]).substr(1, 3), "PNG");
	}
}

// An output that cannot be opened, such as a socket: named, and why.
TEST(Outputs, OutputThatCannotBeOpened)
{
	std::string dir = maketempdir();
	writefile(dir + "/f.psf", psf1(8, 256, true));
	int s = socket(AF_UNIX, SOCK_STREAM, 0);
	ASSERT_GE(s, 0);
	sockaddr_un addr{};
	addr.sun_family = AF_UNIX;
	std::string path = dir + "/sock";
	ASSERT_LT(path.size(), sizeof addr.sun_path);
	memcpy(addr.sun_path, path.c_str(), path.size() + 1);
	ASSERT_EQ(bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
	Result r = runrawfont(dir, {"-q", "-o", "sock", "f.psf"});
	close(s);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: 'sock': cannot open: No such device or address\n");
}

// A FIFO named as both the font read and the output is no file to lose:
// the font comes through it, and then the output.
TEST(Outputs, FifoInAndOut)
{
	std::string dir = maketempdir();
	writefile(dir + "/f.psf", psf1(8, 256, true));
	ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
	Result r = runprog(
		"/bin/sh", dir,
		{"-c",
		 "(timeout 5 cp f.psf pipe; timeout 5 cat pipe > out) & timeout 5 \"$0\" -q -o pipe pipe; s=$?; wait; exit $s",
		 RAWFONT_BIN});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readfile(dir + "/out").size(), 256u * 8);
}

// A folder of its own holding p1, a PSF1 of 8 rows.
std::string p1dir()
{
	static std::string d = [] {
		std::string t = maketempdir();
		writefile(t + "/p1", psf1(8, 256, false));
		return t;
	}();
	return d;
}

// Outputs that are not regular files: a folder and a socket are refused
// with their own errors; a full standard output is an error too.
TEST(Outputs, NotRegularFiles)
{
	mkdir((p1dir() + "/folder").c_str(), 0755);
	Result r = runrawfont(p1dir(), {"-q", "-c", "font", "-o", "folder", "p1"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: 'folder': cannot write: Is a directory\n");

	int s = socket(AF_UNIX, SOCK_STREAM, 0);
	ASSERT_GE(s, 0);
	sockaddr_un a{};
	a.sun_family = AF_UNIX;
	std::string path = p1dir() + "/sock";
	unlink(path.c_str());
	ASSERT_LT(path.size(), sizeof a.sun_path);
	memcpy(a.sun_path, path.c_str(), path.size() + 1);
	ASSERT_EQ(bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
	r = runrawfont(p1dir(), {"-q", "-c", "font", "-o", "sock", "p1"});
	close(s);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: 'sock': cannot open: No such device or address\n");

	r = runrawfont(p1dir(), {"-q", "-c", "font", "p1"}, "", Out::devfull);
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("cannot write standard output: No space left on device"), std::string::npos) << r.err;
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
		unlink((p1dir() + "/" + c.file).c_str());
		Result r = runprog("/bin/sh", p1dir(), {"-c", std::string(c.script), RAWFONT_BIN});
		EXPECT_EQ(r.status, 0) << r.err;
		struct stat st;
		ASSERT_EQ(stat((p1dir() + "/" + c.file).c_str(), &st), 0);
		if (c.mode) {
			EXPECT_EQ(st.st_mode & 07777, c.mode);
		}
		EXPECT_EQ(readfile(p1dir() + "/" + c.file), psf1(8, 256, false).substr(4));
	}
}

} // namespace
