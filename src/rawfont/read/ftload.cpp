// Loads FreeType's shared library by its soname and finds the functions
// rawfont calls.  The Debian package depends on it by name.
#include <dlfcn.h>

#include "ftload.h"

#include "../font.h"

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
	void *h = dlopen(RAWFONT_FREETYPE_SONAME, RTLD_NOW | RTLD_LOCAL);
	if (!h)
		fail(std::string("cannot load FreeType: ") + dlerror());
#define RAWFONT_FT_FIND(name)                                                                   \
	lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(h, #name));                       \
	if (!lib.name)                                                                          \
		fail("cannot load FreeType: " RAWFONT_FREETYPE_SONAME " has no " #name);
	RAWFONT_FT_FUNCTIONS(RAWFONT_FT_FIND)
#undef RAWFONT_FT_FIND
	loaded = true;
	return lib;
}

} // namespace rawfont
