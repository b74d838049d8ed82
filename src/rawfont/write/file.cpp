// Writing the output: a regular file is replaced only once it is whole,
// through a new file beside it and a rename; a device or a FIFO is
// written as it is; standard output as it comes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "file.h"

namespace rawfont {

namespace {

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
	errno = e;
	fail("cannot " + what + " '" + path + "':");
}

// The file a path names: a link is followed, so that the file it names
// is the one replaced.
std::string target(const std::string &path)
{
	struct stat st;
	if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
		return path;
	char *real = realpath(path.c_str(), nullptr);
	if (!real)
		cannot("follow the link", path, errno);
	std::string dest = real;
	free(real);
	return dest;
}

std::string folder(const std::string &dest)
{
	size_t slash = dest.rfind('/');
	return slash == std::string::npos ? "." : slash == 0 ? "/" : dest.substr(0, slash);
}

// Closes fd after its work, which went well (ok) or not: 0, or the error
// that stopped it.
int closed(int fd, bool ok)
{
	int e = ok ? 0 : errno ? errno : EIO;
	if (close(fd) != 0 && !e)
		e = errno;
	return e;
}

} // namespace

void checkoutput(const std::string &path, bool binary)
{
	if (isstdio(path)) {
		if (binary && isatty(1))
			fail("will not write a raw font to a terminal: give -o FILE, or -t for the text drawing");
		return;
	}
	std::string dest = target(path);
	struct stat st;
	if (stat(dest.c_str(), &st) != 0) {
		if (errno == ENOENT && stat(folder(dest).c_str(), &st) != 0)
			fail("no folder '" + folder(path) + "'");
		return;
	}
	if (S_ISDIR(st.st_mode))
		cannot("write", path, EISDIR);
	if (!S_ISREG(st.st_mode))
		return;
	// As cp does: a file that the user could not open for writing is
	// not replaced either.
	int fd = open(dest.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
	if (fd < 0)
		cannot("write", path, errno);
	close(fd);
}

void writeout(const std::string &path, const std::string &data)
{
	if (isstdio(path)) {
		if (!writeall(1, data))
			fail("cannot write standard output:");
		return;
	}
	checkoutput(path, false);
	std::string dest = target(path);
	struct stat st;
	bool exists = stat(dest.c_str(), &st) == 0;
	if (exists && !S_ISREG(st.st_mode)) { // a device or a FIFO: written as it is
		int fd = open(dest.c_str(), O_WRONLY | O_CLOEXEC);
		if (fd < 0)
			cannot("open", path, errno);
		if (int e = closed(fd, writeall(fd, data)))
			cannot("write", path, e);
		return;
	}
	// A regular file: a new file beside it, then a rename over it.
	std::string tmp = folder(dest) + "/.rawfont-XXXXXX";
	int fd = mkstemp(&tmp[0]);
	if (fd < 0)
		cannot("create a file beside", path, errno);
	mode_t mask = umask(0);
	umask(mask);
	mode_t mode = exists ? st.st_mode & 07777 : 0666 & ~mask;
	int e = closed(fd, writeall(fd, data) && fchmod(fd, mode) == 0 && fsync(fd) == 0);
	if (!e && rename(tmp.c_str(), dest.c_str()) != 0)
		e = errno;
	if (e) {
		unlink(tmp.c_str());
		cannot("write", path, e);
	}
}

} // namespace rawfont
