// The C library's character sets as a table, for a build whose own iconv
// knows few (the browser's): made at build time by tools/pagetable.cpp
// from the build machine's iconv, so that -c and --list-codepages are the
// same there.  gconvtable.cpp answers gconv.h from it.
#ifndef RAWFONT_GCONVTABLE_H
#define RAWFONT_GCONVTABLE_H

#include <cstddef>
#include <cstdint>

namespace rawfont {

// A set: its name, and "" and its characters as runs, or the reason it is
// not single-byte.  A run is two numbers: its first byte and its length less
// one (the byte | length << 8), then the first byte's character; the
// bytes of no run give none.
struct GconvSet {
	const char *name, *why;
	uint32_t firstrun, runs;
};
// A name of a set, upper case, and the set's index.
struct GconvName {
	const char *name;
	uint32_t set;
};
extern const GconvSet gconvsets[];
extern const GconvName gconvtable[];
extern const size_t gconvtablesize;
extern const uint32_t gconvruns[];

} // namespace rawfont

#endif
