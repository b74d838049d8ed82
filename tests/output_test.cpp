// The output file (io/output.cpp): replaced only when whole, its mode,
// links and devices, the refusals, and no raw bytes to a terminal.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fixtures.h"
#include "named.h"

namespace {

TEST(OutputFile, ReplacedOnlyWhenWhole)
{
	std::string out = fxdir() + "/out.bin";
	writefile(out, "old");
	chmod(out.c_str(), 0640);
	Result r = rawfontfx({"-q", "-o", "out.bin", "garbage"}); // fails: the old file stays
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(readfile(out), "old");
	r = rawfontfx({"-q", "-o", "out.bin", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, "");
	EXPECT_EQ(readfile(out), rawfontfx({"-q", "p1"}).out);
	struct stat st;
	ASSERT_EQ(stat(out.c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 07777, 0640u);
	// every bit of it, the others' execute bit too
	chmod(out.c_str(), 0755);
	ASSERT_EQ(rawfontfx({"-q", "-o", "out.bin", "p1"}).status, 0);
	ASSERT_EQ(stat(out.c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 07777, 0755u);
	// and the set-user-ID, set-group-ID and sticky bits, each as the file
	// had it (where the system lets its owner set it)
	for (mode_t m : {04755u, 02755u, 01644u, 07700u}) {
		chmod(out.c_str(), m);
		ASSERT_EQ(stat(out.c_str(), &st), 0);
		if ((st.st_mode & 07777) != m)
			continue;
		ASSERT_EQ(rawfontfx({"-q", "-o", "out.bin", "p1"}).status, 0);
		ASSERT_EQ(stat(out.c_str(), &st), 0);
		EXPECT_EQ(st.st_mode & 07777, m) << std::oct << m;
	}
	chmod(out.c_str(), 0644);

	// A link is followed: its file is replaced, the link stays.
	symlink("out.bin", (fxdir() + "/link.bin").c_str());
	r = rawfontfx({"-q", "-n", "128", "-o", "link.bin", "p1"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readfile(out).size(), 128u * 8);
	ASSERT_EQ(lstat((fxdir() + "/link.bin").c_str(), &st), 0);
	EXPECT_TRUE(S_ISLNK(st.st_mode));

	// A device is written as it is; a folder that does not exist fails.
	EXPECT_EQ(rawfontfx({"-q", "-o", "/dev/null", "p1"}).status, 0);
	r = rawfontfx({"-q", "-o", "nosuch/out.bin", "p1"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("rawfont: 'nosuch/out.bin': no folder 'nosuch'\n"), std::string::npos) << r.err;

	// No temporary file is left behind.
	DIR *d = opendir(fxdir().c_str());
	for (dirent *e; (e = readdir(d));)
		EXPECT_EQ(std::string(e->d_name).find(".rawfont-"), std::string::npos) << e->d_name;
	closedir(d);
}

// The output file: an existing file the user could not open for writing
// is left as it is, as cp leaves it; the mode of a new file follows the
// umask; a write that fails leaves no temporary file.
TEST(OutputFile, Refusals)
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

// With standard input closed, a device opened for the output may be
// descriptor 0, which is a descriptor like any other.
TEST(OutputFile, WrittenWithStandardInputClosed)
{
	writefile(fxdir() + "/closed.bin", std::string(2048, '\0'));
	Result r = runprog("/bin/sh", fxdir(), {"-c", "exec " RAWFONT_BIN " -q -h 8 -o /dev/null closed.bin <&-"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, "");
}

TEST(OutputFile, RefusesToWriteRawBytesToATerminal)
{
	// raw bytes and the PSF fonts are refused; text (a drawing, a BDF) is not
	const struct {
		std::vector<std::string> args;
		bool refused;
	} cases[] = {
		{{"p1"}, true},
		{{"--to", "psf", "p1"}, true},
		{{"--to", "psf1", "p1"}, true},
		{{"--to", "psf2", "p1"}, true},
		{{"-t", "p1"}, false},
		{{"--to", "bdf", "p1"}, false},
	};
	for (const auto &c : cases) {
		std::vector<std::string> args = {"-q"};
		args.insert(args.end(), c.args.begin(), c.args.end());
		Result r = rawfontfx(args, "", Out::tty);
		EXPECT_EQ(r.status, c.refused ? 1 : 0) << c.args[1] << ": " << r.err;
		EXPECT_EQ(r.err.find("will not write a raw font to a terminal: give -o FILE, or -t") !=
				  std::string::npos,
			  c.refused)
			<< r.err;
	}
}

// The outputs of a run as files: each new one gets the mode that the
// umask leaves, however many a run writes; an existing one is opened to
// check it can be written, whatever descriptor that takes.
mode_t modeof(const std::string &path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(OutputFile, NewFilesUnderTheUmask)
{
	std::string dir = maketempdir();
	writefile(dir + "/f.psf", psf1(8, 256, false));
	Result r = runprog("/bin/sh", dir,
			   {"-c", "umask 027 && exec " RAWFONT_BIN " -q -o out.bin --sheet out.png f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(modeof(dir + "/out.bin"), 0640u);
	EXPECT_EQ(modeof(dir + "/out.png"), 0640u);
}

// With standard input closed, the first file opened is descriptor 0.
TEST(OutputFile, ExistingOneOpenedWithStandardInputClosed)
{
	std::string dir = maketempdir();
	writefile(dir + "/f.psf", psf1(8, 256, false));
	writefile(dir + "/out.bin", "old");
	Result r = runprog("/bin/sh", dir, {"-c", "exec " RAWFONT_BIN " -q -o out.bin f.psf <&-"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readfile(dir + "/out.bin").size(), 256u * 8);
}

// Each output is told by its folder and name: two new files of one name
// in two folders are two outputs; a folder named as an output is refused
// by that name, whichever output names it.
TEST(OutputFile, EachOutputByItsFolderAndName)
{
	std::string d = maketempdir();
	writefile(d + "/font.psf", psf1(8, 256, false));
	for (const char *sub : {"/a", "/b", "/dir.png"})
		mkdir((d + sub).c_str(), 0755);
	Result r = runrawfont(d, {"-q", "-o", "a/x.png", "--sheet", "b/x.png", "font.psf"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(access((d + "/b/x.png").c_str(), R_OK), 0);
	r = runrawfont(d, {"-q", "-o", "a/y.png", "--sheet", "a/../a/y.png", "font.psf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: 'a/../a/y.png': named as the output of both -o ('a/y.png') and --sheet\n");
	// "-" names standard output, never a file of that name, the font read here.
	writefile(d + "/-", psf1(8, 256, false));
	r = runrawfont(d, {"-q", "-o", "-", "./-"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out.size(), 256u * 8);
	for (std::vector<std::string> args :
	     {std::vector<std::string>{"-o", "dir.png"}, {"--sheet", "dir.png"}, {"-a", "c", "--header", "dir.png"}}) {
		args.insert(args.begin(), "-q");
		args.push_back("font.psf");
		r = runrawfont(d, args);
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err, "rawfont: 'dir.png': cannot write: Is a directory\n") << args[1];
	}
}

} // namespace
