// Reading the input whole under a cap, unpacked where it is gzip-compressed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "input.h"

namespace rawfont {

namespace {

[[noreturn]] void toolarge()
{
	fail(std::string("larger than ") + maxinputtext + ", more than any bitmap font");
}

// A file's bytes, read into their string from the size that fstat gave
// (0 for a pipe), with a byte more for the read that finds the end, and
// grown as the reads go on.
std::string readfd(int fd, size_t size)
{
	if (size > maxinput)
		toolarge();
	std::string data(size ? size + 1 : 1 << 12, '\0');
	size_t have = 0;
	for (;;) {
		if (have == data.size())
			data.resize(std::min(data.size() * 2, maxinput + 1));
		ssize_t n = read(fd, &data[have], data.size() - have);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			fail("cannot read:");
		if (n == 0) {
			data.resize(have);
			return data;
		}
		have += static_cast<size_t>(n);
		if (have > maxinput)
			toolarge();
	}
}

} // namespace

std::string readinput(const std::string &path, bool *gunzipped)
{
	bool in = path == "-";
	int fd = in ? 0 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		fail("cannot open:");
	struct stat st;
	std::string data;
	try {
		bool known = fstat(fd, &st) == 0;
		if (known && S_ISDIR(st.st_mode))
			fail("is a directory");
		data = readfd(fd, known && S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0);
	} catch (const Failure &) {
		if (!in)
			close(fd);
		throw;
	}
	if (!in)
		close(fd);
	bool packed = gzipped(data);
	if (packed)
		data = gunzip(data, maxinput);
	if (gunzipped)
		*gunzipped = packed;
	if (data.empty())
		fail("is empty");
	return data;
}

} // namespace rawfont
