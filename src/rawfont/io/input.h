// What rawfont reads and loads from the system: a file's bytes whole under
// the input cap, a gzip file unpacked, and a shared library found by its
// soname.
#ifndef RAWFONT_IO_INPUT_H
#define RAWFONT_IO_INPUT_H

#include <cstddef>
#include <string>

#include "../font.h"

namespace rawfont {

// The bytes of a file ("-": standard input), gunzipped when they are
// gzip-compressed (then *gunzipped is set, where given); at most maxinput
// either way.
std::string readinput(const std::string &path, bool *gunzipped = nullptr);

// Whether the bytes are a gzip file; the data of one (every member in
// turn), refused past cap.
bool gzipped(const std::string &data);
std::string gunzip(const std::string &data, size_t cap);

// Loads the shared library `soname` and finds the n functions `names` in
// it, into `found`; a Failure that names `what` where it cannot.  Libraries
// that only some runs need are loaded so, when they are needed.
void loadlibrary(const char *soname, const char *what, const char *const names[], void *found[], size_t n);

} // namespace rawfont

#endif
