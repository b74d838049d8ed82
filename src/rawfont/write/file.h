// The files written: refused before any work where they cannot be, and
// replaced only once they are whole.
#ifndef RAWFONT_WRITE_FILE_H
#define RAWFONT_WRITE_FILE_H

#include <string>

#include "../font.h"

namespace rawfont {

// Refuses, before any work, an output that cannot be written: raw bytes
// to a terminal, a file the user may not write, a folder that is missing.
void checkoutput(const std::string &path, bool binary);
// Writes data to path, replacing a regular file only once it is whole;
// standard output for isstdio(path).
void writeout(const std::string &path, const std::string &data);

} // namespace rawfont

#endif
