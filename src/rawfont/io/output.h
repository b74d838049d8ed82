// The files written: refused before any work where they cannot be, and
// put in place all together, only once every one of them is whole.
#ifndef RAWFONT_IO_OUTPUT_H
#define RAWFONT_IO_OUTPUT_H

#include <string>
#include <vector>

#include "../font.h"

namespace rawfont {

// An output of the run: where it goes ("" or "-": standard output), the
// option that named it, and whether it is raw bytes.
struct Target {
	std::string path;
	const char *option;
	bool binary;
};
// Refuses, before any work, an output that cannot be written or that would
// lose a file: raw bytes to a terminal, a file the user may not write, a
// folder that is missing, a font read (inputs: their paths, "-" standard
// input; the first is the font, the others its fallbacks) under any
// name, or the same file as another output.  A
// character device (/dev/null, a terminal) may be named any number of
// times.
void checkoutputs(const std::vector<Target> &targets, const std::vector<std::string> &inputs);
// Writes data[i] to targets[i], all or none: each regular file to a new
// file beside it, then the devices, FIFOs and standard output in place,
// and only when all of those went well the new files renamed over the old.
// A failure leaves every file as it was and names the output.
void writeouts(const std::vector<Target> &targets, const std::vector<std::string> &data);

} // namespace rawfont

#endif
