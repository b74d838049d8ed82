/*
 * Runs a program in a child process with its streams redirected, and hands back its exit status or
 * signal and what it wrote. The streams go through hidden files in the caller's folder, or a
 * pseudo-terminal for standard output. Each run also records itself as a shell line, which a test
 * listener prints on failure. Temporary folders are listed as they are made and removed at exit,
 * unless a failure asked to keep them.
 */
#include "run.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// The last run of the test that runs now, and whether the folders are
// kept for its commands (ONOFF_TEST_KEEP=1 and a test has failed).
std::string lastcommand;
bool keep = false;

bool keeping()
{
	const char *k = getenv("ONOFF_TEST_KEEP");
	return k && std::string(k) == "1";
}

// Prints the last run's command line under each failure of a test that
// ran a program.
class Commands : public testing::EmptyTestEventListener {
	// Without this, a test that fails before it runs anything would print the command of an
	// earlier test.
	void OnTestStart(const testing::TestInfo &) override { lastcommand.clear(); }
	void OnTestPartResult(const testing::TestPartResult &r) override
	{
		if (!r.failed() || lastcommand.empty())
			return;
		keep = keeping();
		printf("The last command run, to paste:\n  %s\n%s", lastcommand.c_str(),
		       keep ? "" : "(with ONOFF_TEST_KEEP=1 the test's folders are kept for it)\n");
	}
};

// Initialised before main, so the listener is in place when the tests start; googletest owns and
// deletes it.
const bool listening = [] {
	testing::UnitTest::GetInstance()->listeners().Append(new Commands);
	return true;
}();

// The folders a test process made, removed with all they hold when it
// exits.
std::vector<std::string> &made()
{
	static std::vector<std::string> dirs;
	return dirs;
}

int removeone(const char *path, const struct stat *, int, struct FTW *)
{
	remove(path); // on past what cannot go
	return 0;
}

void removeall()
{
	// One failure keeps the folders of the whole process, those of passed tests too.
	if (keep) {
		for (const std::string &d : made())
			fprintf(stderr, "kept %s for the commands above\n", d.c_str());
		return;
	}
	// FTW_DEPTH visits what a folder holds before the folder itself, which remove needs empty.
	// FTW_PHYS doesn't follow symbolic links, so nothing outside the folder goes.
	for (const std::string &d : made())
		nftw(d.c_str(), removeone, 16, FTW_DEPTH | FTW_PHYS);
}

// The run as the shell would be told it.
std::string commandline(const std::string &program, const std::string &dir, const std::vector<std::string> &args,
			const std::string &input, Out out)
{
	std::string c = "cd " + shellquoted(dir) + " && " + shellquoted(program);
	for (const std::string &a : args)
		c += " " + shellquoted(a);
	c += input.empty() ? " < /dev/null" : " < .stdin";
	if (out == Out::closed)
		c += " >&-";
	else if (out == Out::devfull)
		c += " > /dev/full";
	else if (out == Out::tty)
		c += "  # on a terminal";
	return c;
}

} // namespace

std::string shellquoted(const std::string &s)
{
	if (!s.empty() && s.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
					      "%+,-./:=@_") == std::string::npos)
		return s;
	// A single quote can't stand inside single quotes, so each one closes the text, adds an
	// escaped quote and opens it again: it's becomes 'it'\''s'. An empty string becomes '', which
	// keeps it as an argument.
	std::string q = "'";
	for (char c : s)
		q += c == '\'' ? std::string("'\\''") : std::string(1, c);
	return q + "'";
}

std::string maketempdir()
{
	const char *t = getenv("TMPDIR");
	std::string tmpl = std::string(t && *t ? t : "/tmp") + "/onoff-test.XXXXXX";
	if (!mkdtemp(&tmpl[0]))
		throw std::runtime_error("mkdtemp failed");
	// made() builds its static list before atexit is called, and exit undoes things in reverse
	// order, so removeall runs while the list still exists. Only the first folder registers it.
	if (made().empty())
		atexit(removeall);
	made().push_back(tmpl);
	return tmpl;
}

void writefile(const std::string &path, const std::string &data)
{
	std::ofstream f(path, std::ios::binary);
	f.write(data.data(), static_cast<std::streamsize>(data.size()));
	if (!f)
		throw std::runtime_error("cannot write " + path);
}

// A file that can't be opened reads as an empty string, with no error.
std::string readfile(const std::string &path)
{
	std::ifstream f(path, std::ios::binary);
	std::ostringstream s;
	s << f.rdbuf();
	return s.str();
}

Result runprog(const std::string &program, const std::string &dir, const std::vector<std::string> &args,
	       const std::string &input, Out out)
{
	std::string outpath = dir + "/.stdout", errpath = dir + "/.stderr", inpath = dir + "/.stdin";
	writefile(inpath, input);
	// Set before the fork, so that a failure thrown further down still shows this run.
	lastcommand = commandline(program, dir, args, input, out);
	std::vector<char *> argv;
	std::string prog = program;
	argv.push_back(&prog[0]);
	// execv takes writable pointers, so argv points into these copies, which must not change or go
	// before the call.
	std::vector<std::string> copy(args);
	for (auto &a : copy)
		argv.push_back(&a[0]);
	argv.push_back(nullptr);

	// A terminal: the parent holds its master side and reads everything
	// the program writes, so that the program never blocks on it.
	int master = -1;
	std::string slave;
	if (out == Out::tty) {
		master = posix_openpt(O_RDWR | O_NOCTTY);
		if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
			throw std::runtime_error("no pseudo-terminal");
		slave = ptsname(master);
	}
	fflush(nullptr);
	pid_t pid = fork();
	if (pid < 0)
		throw std::runtime_error("fork failed");
	if (pid == 0) {
		int in = open(inpath.c_str(), O_RDONLY);
		int o = -1;
		if (out == Out::devfull) {
			o = open("/dev/full", O_WRONLY);
		} else if (out == Out::tty) {
			close(master);
			o = open(slave.c_str(), O_WRONLY | O_NOCTTY);
		} else {
			o = open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		}
		int e = open(errpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		// The files are opened before chdir, so a relative folder still resolves from the parent's
		// directory. _exit skips the exit handlers; otherwise the child would remove the parent's
		// folders.
		if (in < 0 || o < 0 || e < 0 || chdir(dir.c_str()) != 0)
			_exit(126);
		dup2(in, 0);
		dup2(o, 1);
		dup2(e, 2);
		close(in);
		close(o);
		close(e);
		if (out == Out::closed)
			close(1);
		// A sanitizer report must not pass for the program's own status 1.
		setenv("ASAN_OPTIONS", "exitcode=86", 1);
		setenv("UBSAN_OPTIONS", "exitcode=86:print_stacktrace=1", 1);
		execv(argv[0], argv.data());
		_exit(127);
	}
	if (master >= 0) {
		char buf[4096];
		// Read to the end before waitpid: a program blocked on a full terminal would never exit.
		// The text is dropped.
		while (read(master, buf, sizeof buf) > 0) {
		}
		close(master);
	}
	int ws = 0;
	if (waitpid(pid, &ws, 0) != pid)
		throw std::runtime_error("waitpid failed");
	Result r;
	r.command = lastcommand;
	if (WIFEXITED(ws))
		r.status = WEXITSTATUS(ws);
	else if (WIFSIGNALED(ws))
		r.sig = WTERMSIG(ws);
	if (out == Out::capture || out == Out::closed)
		r.out = out == Out::capture ? readfile(outpath) : "";
	r.err = readfile(errpath);
	return r;
}

const std::string &usage()
{
	static const std::string u = [] {
		Result r = runprog(ONOFF_BIN, maketempdir(), {});
		// The first newline must be the last character, so exactly one line passes.
		if (r.status != 1 || r.out.rfind("Usage: onoff ", 0) != 0 || r.out.find('\n') != r.out.size() - 1)
			throw std::runtime_error("onoff without arguments printed no usage line: " + r.out);
		return r.out;
	}();
	return u;
}
