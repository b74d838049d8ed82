// The character sets of the C library's iconv, from its gconv
// configuration (glibc has no call that lists them), and their characters.
#ifndef RAWFONT_GCONV_H
#define RAWFONT_GCONV_H

#include <map>
#include <string>

namespace rawfont {

// Every name a decoder is known by, upper case, to the set it names.
std::map<std::string, std::string> gconvnames();
// The characters of the set of that name, byte by byte (-1 where a byte
// gives none): "" where the set is single-byte, "unknown" where iconv has
// no set of that name, else the reason it is not single-byte.
std::string iconvchars(const std::string &name, long chars[256]);

} // namespace rawfont

#endif
