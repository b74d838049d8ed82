// Libraries that only some runs need, loaded when they are needed.
#include <dlfcn.h>

#include "input.h"

namespace rawfont {

void loadlibrary(const char *soname, const char *what, const char *const names[], void *found[], size_t n)
{
	void *h = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
	if (!h)
		fail(std::string("cannot load ") + what + ": " + dlerror());
	for (size_t i = 0; i < n; i++)
		if (!(found[i] = dlsym(h, names[i])))
			fail(std::string("cannot load ") + what + ": " + soname + " has no " + names[i]);
}

} // namespace rawfont
