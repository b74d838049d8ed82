// The named fixture fonts of the rawfont tests, each made the first time
// a test names it, in a folder of the test process's own; the heavy ones
// (the gzip bomb) kept once per build.  And the table of command lines
// that the rooms' tests judge on status and messages.
#ifndef ONOFF_TESTS_NAMED_H
#define ONOFF_TESTS_NAMED_H

#include <string>
#include <vector>

#include "fixtures.h"

// The process's folder of fixtures, where rawfontfx runs rawfont.
const std::string &fxdir();
// Makes the fixture of that name in fxdir() unless it is there already;
// false where no fixture has that name.
bool fixture(const std::string &name);
// Runs rawfont in fxdir(), each argument that names a fixture made first.
Result rawfontfx(const std::vector<std::string> &args, const std::string &input = "", Out out = Out::capture);

// One command line a row: the status, standard output's size (-1: any,
// not checked) and a piece of standard error ("" where it must be empty);
// input goes to standard input.  Status 1 and 2 runs must leave standard
// output empty, and a status 1 run says one line.
struct Row {
	std::string name;
	std::vector<std::string> args;
	int status;
	long outsize;
	std::string err;
	std::string input = "";
};
void checkrows(const std::vector<Row> &rows);

// rawfont's usage line as its --help prints it first, with its newline.
const std::string &rawfontusage();

// Rows as bytes, and glyph g of the PSF fixtures in h rows.
std::string rows(std::initializer_list<int> v);
std::string psfglyph(int g, int h, int mask = 0xff);

#endif
