// Linked into the browser's build alone: its C library starts with a
// umask of 0777, under which every file written would have mode 0.  The
// usual one of a shell instead, as the native program gets from its own.
#include <sys/stat.h>

namespace {

__attribute__((constructor)) void usualumask()
{
	umask(022);
}

} // namespace
