// Running the built program as a process, for the end-to-end tests.
#ifndef ONOFF_TESTS_RUN_H
#define ONOFF_TESTS_RUN_H

#include <string>
#include <vector>

// onoff's usage line, as it prints it on standard output when run
// without arguments; the README and the man page show the same line
// (Docs.UsageLines), so the tests need not restate it.
const std::string &usage();

struct Result {
	int status = -1; // exit status, or -1 when killed
	int sig = 0;     // the signal that killed it
	std::string out, err;
	std::string command; // the run as a shell command line, to paste
};

// Where standard output goes: captured, closed, /dev/full, or a terminal
// (a pseudo-terminal whose output is dropped).
enum class Out { capture, closed, devfull, tty };

// Runs prog in dir with args (program name not included), with input on
// its standard input.  A test that fails after a run prints that run's
// command line, quoted for the shell; with ONOFF_TEST_KEEP=1 the folders
// stay, so that the command can be pasted as it stands.
Result runprog(const std::string &prog, const std::string &dir, const std::vector<std::string> &args,
	       const std::string &input = "", Out out = Out::capture);

// Runs onoff, with no standard input.
inline Result run(const std::string &dir, const std::vector<std::string> &args, Out out = Out::capture)
{
	return runprog(ONOFF_BIN, dir, args, "", out);
}

// Runs rawfont (named so, not rawfont, beside the library's namespace).
inline Result runrawfont(const std::string &dir, const std::vector<std::string> &args, const std::string &input = "",
			 Out out = Out::capture)
{
	return runprog(RAWFONT_BIN, dir, args, input, out);
}

// s quoted for a POSIX shell: as it is where it has no character the
// shell reads, else in single quotes.
std::string shellquoted(const std::string &s);

std::string maketempdir();
void writefile(const std::string &path, const std::string &data);
std::string readfile(const std::string &path);

#endif
