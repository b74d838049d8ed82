// What the user is told on standard error: what was read and written,
// what was missing or cut, and the next command.
#ifndef RAWFONT_REPORT_H
#define RAWFONT_REPORT_H

#include <string>
#include <vector>

#include "cells/cells.h"
#include "write/write.h"

namespace rawfont {

// What a run wrote, beside the cells.
struct Outcome {
	std::string output;          // the file written; "" or "-": standard output
	const Output *out = nullptr; // what it is, a row of the table of outputs
	bool crop = false;
	int fitted = 0;                 // the pixel size fitted to the cell, or 0
	std::string fitwhy;             // what stopped the next size up
	int first = 0, last = 255;      // the codes written
	std::string wrote, next;        // the font file written and the command for it, or ""
	std::vector<std::string> notes; // what its writer said
};
// "PSF1 font 'name'", with no control characters.
std::string describe(const Font &f);
void report(const Font &f, const Cells &c, const Outcome &run);

} // namespace rawfont

#endif
