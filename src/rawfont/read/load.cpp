// Reading the input whole under a cap, and telling its format from its
// first bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "../font.h"

namespace rawfont {

namespace {

std::string readfd(int fd)
{
	std::string data;
	char buf[1 << 16];
	for (;;) {
		ssize_t n = read(fd, buf, sizeof buf);
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			fail(std::string("cannot read: ") + strerror(errno));
		if (n == 0)
			return data;
		if (data.size() + static_cast<size_t>(n) > maxinput)
			fail(std::string("larger than ") + maxinputtext + ", more than any bitmap font");
		data.append(buf, static_cast<size_t>(n));
	}
}

} // namespace

std::string readinput(const std::string &path)
{
	bool in = path == "-";
	int fd = in ? 0 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		fail(std::string("cannot open: ") + strerror(errno));
	struct stat st;
	std::string data;
	try {
		if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
			fail("is a directory");
		data = readfd(fd);
	} catch (const Failure &) {
		if (!in)
			close(fd);
		throw;
	}
	if (!in)
		close(fd);
	if (gzipped(data))
		data = gunzip(data, maxinput);
	if (data.empty())
		fail("is empty");
	return data;
}

Font loadfont(const std::string &data, const std::string &filename, int rows, int size)
{
	Font f;
	if (rows > 0)
		f = readraw(data, rows);
	else if (ispsf(data))
		f = readpsf(data);
	else if (isfreetype(data))
		f = readfreetype(data, size);
	else if (istext(data))
		f = readtext(data);
	else if (ishex(data))
		f = readhex(data);
	else
		fail("cannot tell its format (a raw font needs -h ROWS)");
	if (f.name.empty())
		f.name = filename == "-" ? "standard input" : leafname(filename);
	return f;
}

} // namespace rawfont
