// A run that cannot have the memory it needs: one line that says so and
// status 1, not an abort.  The limit is the shell's ulimit -v, which a
// sanitizer build cannot run under (its shadow memory is reserved first).
#include <gtest/gtest.h>

#include "run.h"

#if defined(__SANITIZE_ADDRESS__)
#define ONOFF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ONOFF_ASAN 1
#endif
#endif

namespace {

TEST(OutOfMemory, OneLineAndStatusOne)
{
#ifdef ONOFF_ASAN
	GTEST_SKIP() << "no address-space limit under the address sanitizer";
#endif
	// 32 MiB on standard input, read whole before its size is judged.
	Result r =
		runprog("/bin/sh", maketempdir(), {"-c", "ulimit -v 20000 && exec " RAWFONT_BIN " -h 8 -o out.bin -"},
			std::string(32u << 20, '\0'));
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: standard input: out of memory\n");
	EXPECT_EQ(r.out, "");
}

} // namespace
