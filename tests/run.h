// Running the built program as a process, for the end-to-end tests.
#ifndef ONOFF_TESTS_RUN_H
#define ONOFF_TESTS_RUN_H

#include <string>
#include <vector>

// The usage line, as the program prints it on standard output.
inline const std::string usage = "Usage: onoff [options] filename\n";

struct Result {
	int status = -1; // exit status, or -1 when killed
	int sig = 0;     // the signal that killed it
	std::string out, err;
};

// Where standard output goes: captured, closed, or a given file.
enum class Out { capture, closed, devfull };

// Runs the program in dir with args (program name not included), with no
// standard input.
Result run(const std::string &dir, const std::vector<std::string> &args,
	   Out out = Out::capture);

std::string maketempdir();
void writefile(const std::string &path, const std::string &data);
std::string readfile(const std::string &path);

#endif
