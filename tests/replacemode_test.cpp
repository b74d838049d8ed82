// The outputs of a run as files: each new one gets the mode that the
// umask leaves, however many a run writes; an existing one is opened to
// check it can be written, whatever descriptor that takes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "fixtures.h"

namespace {

mode_t modeof(const std::string &path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(OutputFiles, NewFilesUnderTheUmask)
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
TEST(OutputFiles, ExistingOutputWithStandardInputClosed)
{
	std::string dir = maketempdir();
	writefile(dir + "/f.psf", psf1(8, 256, false));
	writefile(dir + "/out.bin", "old");
	Result r = runprog("/bin/sh", dir, {"-c", "exec " RAWFONT_BIN " -q -o out.bin f.psf <&-"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(readfile(dir + "/out.bin").size(), 256u * 8);
}

} // namespace
