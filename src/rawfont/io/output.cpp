// Writing the output: a regular file is replaced only once it is whole,
// through a new file beside it and a rename; a device or a FIFO is
// written as it is; standard output as it comes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "output.h"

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
	failon(path, "cannot " + what + ":");
}

// The file a path names, and what stat says of it: a link is followed,
// so that the file it names is the one replaced.  One lstat serves a
// path that is no link.
struct Look {
	std::string dest;
	struct stat st {};
	int err = 0; // 0: st holds dest's stat; else stat's errno
};

Look look(const std::string &path)
{
	Look l{path};
	if (lstat(path.c_str(), &l.st) != 0) {
		l.err = errno;
		return l;
	}
	if (!S_ISLNK(l.st.st_mode))
		return l;
	char *real = realpath(path.c_str(), nullptr);
	if (!real)
		cannot("follow the link", path, errno);
	l.dest = real;
	free(real);
	if (stat(l.dest.c_str(), &l.st) != 0)
		l.err = errno;
	return l;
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

// What makes two names one file: its device and inode; for a file that
// does not exist yet, its folder's and its own name.
struct Identity {
	bool exists = false, device = false;
	dev_t dev = 0;
	ino_t ino = 0;
	std::string where;
	bool same(const Identity &o) const
	{
		return exists == o.exists && (exists ? dev == o.dev && ino == o.ino : where == o.where);
	}
};

Identity identify(const Look &l)
{
	Identity id;
	struct stat st;
	if (!l.err) {
		id.exists = true;
		id.device = S_ISCHR(l.st.st_mode);
		id.dev = l.st.st_dev;
		id.ino = l.st.st_ino;
	} else if (stat(folder(l.dest).c_str(), &st) == 0) {
		id.where = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + "/" + leafname(l.dest);
	}
	return id;
}

// The font read: its file, or what standard input reads where that is a
// file; none for a pipe or a terminal.
bool inputfile(const std::string &input, Identity &id)
{
	struct stat st;
	if ((input == "-" ? fstat(0, &st) : stat(input.c_str(), &st)) != 0 || !S_ISREG(st.st_mode))
		return false;
	id.exists = true;
	id.dev = st.st_dev;
	id.ino = st.st_ino;
	return true;
}

// One output by itself, l its look where it is no standard output.
void checkone(const std::string &path, bool binary, const Look &l)
{
	if (isstdio(path)) {
		if (binary && isatty(1))
			fail("will not write a raw font to a terminal: give -o FILE, or -t for the text drawing");
		return;
	}
	struct stat st;
	if (l.err) {
		if (l.err == ENOENT && stat(folder(l.dest).c_str(), &st) != 0)
			failon(path, "no folder '" + folder(path) + "'");
		return;
	}
	if (S_ISDIR(l.st.st_mode))
		cannot("write", path, EISDIR);
	if (!S_ISREG(l.st.st_mode))
		return;
	// As cp does: a file that the user could not open for writing is
	// not replaced either.
	int fd = open(l.dest.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
	if (fd < 0)
		cannot("write", path, errno);
	close(fd);
}

// A regular file's data written to a new file beside it, complete and on
// the disk, to be renamed over it.
struct Pending {
	std::string path, dest, tmp;
};

Pending newfile(const std::string &path, const std::string &dest, const struct stat *old, const std::string &data)
{
	Pending p{path, dest, folder(dest) + "/.rawfont-XXXXXX"};
	int fd = mkstemp(&p.tmp[0]);
	if (fd < 0)
		cannot("create a file beside", path, errno);
	mode_t mask = umask(0);
	umask(mask);
	mode_t mode = old ? old->st_mode & 07777 : 0666 & ~mask;
	if (int e = closed(fd, writeall(fd, data) && fchmod(fd, mode) == 0 && fsync(fd) == 0)) {
		unlink(p.tmp.c_str());
		cannot("write", path, e);
	}
	return p;
}

} // namespace

void checkoutputs(const std::vector<Target> &targets, const std::vector<std::string> &inputs)
{
	std::vector<std::pair<size_t, Identity>> read; // the inputs that are files
	for (size_t i = 0; i < inputs.size(); i++) {
		Identity in;
		if (inputfile(inputs[i], in))
			read.emplace_back(i, in);
	}
	std::vector<Identity> ids;
	for (const Target &t : targets) {
		bool io = isstdio(t.path);
		Look l = io ? Look{} : look(t.path);
		checkone(t.path, t.binary, l);
		ids.push_back(io ? Identity{} : identify(l));
		const Identity &id = ids.back();
		if (io || id.device)
			continue;
		for (const auto &[i, in] : read)
			if (id.same(in))
				failon(t.path, std::string("the output of ") + t.option + " is " +
						       (i ? "a fallback font" : "the font read") +
						       (t.path == inputs[i] ? "" : " ('" + inputs[i] + "')") +
						       ": write it to a new name, then rename that");
		for (size_t j = 0; j + 1 < ids.size(); j++)
			if (!isstdio(targets[j].path) && !ids[j].device && ids[j].same(id))
				failon(t.path,
				       std::string("named as the output of both ") + targets[j].option +
					       (targets[j].path == t.path ? "" : " ('" + targets[j].path + "')") +
					       " and " + t.option);
	}
}

void writeouts(const std::vector<Target> &targets, const std::vector<std::string> &data)
{
	std::vector<Pending> pending;
	std::vector<std::pair<size_t, std::string>> inplace; // devices, FIFOs and standard output, and their files
	try {
		for (size_t i = 0; i < targets.size(); i++) {
			const std::string &path = targets[i].path;
			if (isstdio(path)) {
				inplace.emplace_back(i, path);
				continue;
			}
			Look l = look(path);
			checkone(path, false, l);
			if (!l.err && !S_ISREG(l.st.st_mode))
				inplace.emplace_back(i, l.dest);
			else
				pending.push_back(newfile(path, l.dest, l.err ? nullptr : &l.st, data[i]));
		}
		for (const auto &[i, dest] : inplace) {
			const std::string &path = targets[i].path;
			if (isstdio(path)) {
				if (!writeall(1, data[i]))
					fail("cannot write standard output:");
				continue;
			}
			int fd = open(dest.c_str(), O_WRONLY | O_CLOEXEC);
			if (fd < 0)
				cannot("open", path, errno);
			if (int e = closed(fd, writeall(fd, data[i])))
				cannot("write", path, e);
		}
		for (Pending &p : pending) {
			// Only a regular file, or none, is replaced: a device that has
			// come to stand at the name since (or that a fault let through)
			// stays, for a rename as root would put a file in its place.
			struct stat now;
			if (lstat(p.dest.c_str(), &now) == 0 && !S_ISREG(now.st_mode))
				cannot("replace", p.path, EEXIST);
			if (rename(p.tmp.c_str(), p.dest.c_str()) != 0)
				cannot("write", p.path, errno);
			p.tmp.clear();
		}
	} catch (const Failure &) {
		for (const Pending &p : pending)
			if (!p.tmp.empty())
				unlink(p.tmp.c_str());
		throw;
	}
}

} // namespace rawfont
