// The raw bytes, code ranges for the report, and writing a file so that
// it is replaced only once it is whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "font.h"

namespace rawfont {

namespace {

std::string hexcode(int n)
{
	char s[8];
	snprintf(s, sizeof s, "0x%02x", n);
	return s;
}

bool writeall(int fd, const std::string &data)
{
	for (size_t at = 0; at < data.size();) {
		ssize_t n = write(fd, data.data() + at, data.size() - at);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		at += static_cast<size_t>(n);
	}
	return true;
}

[[noreturn]] void cannot(const std::string &what, const std::string &path, int e)
{
	fail("cannot " + what + " '" + path + "': " + strerror(e));
}

} // namespace

std::string rawbytes(const Cells &c)
{
	return std::string(c.bytes.begin(), c.bytes.end());
}

std::string ranges(const std::vector<int> &codes)
{
	std::string s;
	for (size_t i = 0; i < codes.size();) {
		size_t j = i;
		while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1)
			j++;
		s += (s.empty() ? "" : ", ") + hexcode(codes[i]) + (j > i ? "-" + hexcode(codes[j]) : "");
		i = j + 1;
	}
	return s;
}

void writeout(const std::string &path, const std::string &data)
{
	if (path.empty() || path == "-") {
		if (!writeall(1, data))
			fail(std::string("cannot write standard output: ") + strerror(errno ? errno : EIO));
		return;
	}
	// A link is followed: the file it names is the one replaced.
	std::string dest = path;
	struct stat st;
	if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
		char *real = realpath(path.c_str(), nullptr);
		if (!real)
			cannot("follow the link", path, errno);
		dest = real;
		free(real);
	}
	bool exists = stat(dest.c_str(), &st) == 0;
	if (exists && S_ISDIR(st.st_mode))
		cannot("write", path, EISDIR);
	if (exists && !S_ISREG(st.st_mode)) { // a device or a FIFO: written as it is
		int fd = open(dest.c_str(), O_WRONLY | O_CLOEXEC);
		if (fd < 0)
			cannot("open", path, errno);
		bool ok = writeall(fd, data);
		int e = errno;
		if (close(fd) != 0 && ok) {
			ok = false;
			e = errno;
		}
		if (!ok)
			cannot("write", path, e);
		return;
	}
	// A regular file: a new file beside it, then a rename over it.
	size_t slash = dest.rfind('/');
	std::string dir = slash == std::string::npos ? "." : dest.substr(0, slash + 1);
	std::string tmp = dir + (slash == std::string::npos ? "/" : "") + ".rawfont-XXXXXX";
	int fd = mkstemp(&tmp[0]);
	if (fd < 0)
		cannot("create a file beside", path, errno);
	mode_t mask = umask(0);
	umask(mask);
	mode_t mode = exists ? st.st_mode & 07777 : 0666 & ~mask;
	bool ok = writeall(fd, data) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
	int e = errno;
	if (close(fd) != 0 && ok) {
		ok = false;
		e = errno;
	}
	if (ok && rename(tmp.c_str(), dest.c_str()) != 0) {
		ok = false;
		e = errno;
	}
	if (!ok) {
		unlink(tmp.c_str());
		cannot("write", path, e);
	}
}

} // namespace rawfont
