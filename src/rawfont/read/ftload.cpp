// Loads FreeType's shared library by its soname and finds the functions
// rawfont calls.  The Debian package depends on it by name.  A build with
// RAWFONT_STATIC_LIBS (the browser's) has it linked in instead.
#include "ftload.h"

#include "readers.h"

#ifndef RAWFONT_FREETYPE_SONAME
#define RAWFONT_FREETYPE_SONAME "libfreetype.so.6"
#endif

namespace rawfont {

const FreeType &ft()
{
	static FreeType lib;
	static bool loaded = false;
	if (loaded)
		return lib;
#ifdef RAWFONT_STATIC_LIBS
#define RAWFONT_FT_LINKED(name) lib.name = &::name;
	RAWFONT_FT_FUNCTIONS(RAWFONT_FT_LINKED)
#undef RAWFONT_FT_LINKED
#else
#define RAWFONT_FT_NAME(name) #name,
	static const char *const names[] = {RAWFONT_FT_FUNCTIONS(RAWFONT_FT_NAME)};
#undef RAWFONT_FT_NAME
	void *found[sizeof names / sizeof names[0]];
	loadlibrary(RAWFONT_FREETYPE_SONAME, "FreeType", names, found, sizeof names / sizeof names[0]);
	size_t i = 0;
#define RAWFONT_FT_SET(name) lib.name = reinterpret_cast<decltype(lib.name)>(found[i++]);
	RAWFONT_FT_FUNCTIONS(RAWFONT_FT_SET)
#undef RAWFONT_FT_SET
#endif
	loaded = true;
	return lib;
}

} // namespace rawfont
