// libpng's shared library by its soname, which the PNG reader loads when
// it is first used (font.h's loadlibrary).
#ifndef RAWFONT_LIBPNG_H
#define RAWFONT_LIBPNG_H

#include <png.h>

#define RAWFONT_STR(x) #x
#define RAWFONT_SONAME(n) "libpng" RAWFONT_STR(n) ".so." RAWFONT_STR(n)

namespace rawfont {

constexpr const char libpngsoname[] = RAWFONT_SONAME(PNG_LIBPNG_VER_SONUM);

} // namespace rawfont

#undef RAWFONT_SONAME
#undef RAWFONT_STR

#endif
