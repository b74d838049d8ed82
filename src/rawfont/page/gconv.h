// The character sets of the C library's iconv, from its gconv
// configuration: glibc has no call that lists them.
#ifndef RAWFONT_GCONV_H
#define RAWFONT_GCONV_H

#include <map>
#include <string>

namespace rawfont {

// Every name a decoder is known by, upper case, to the set it names.
std::map<std::string, std::string> gconvnames();

} // namespace rawfont

#endif
