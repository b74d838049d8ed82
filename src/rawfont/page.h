// Code pages: what each code of the cells written means, and what a
// font's own codes mean where it does not say.
#ifndef RAWFONT_PAGE_H
#define RAWFONT_PAGE_H

#include <string>

#include "font.h"

namespace rawfont {

// A code page: the Unicode character of each code, or -1 where it has
// none.  `font` is the font's own order and has no characters.
struct Page {
	std::string name; // as the user gave it
	bool font = false;
	long chars[256];
};
// The page of that name, any case, or a Failure that says why not.
Page findpage(const std::string &name);
// The page that a font names for its own codes, where it names one and
// iconv knows it: into own, and true.
bool ownpage(const Font &f, Page &own);
// Every name -c takes, one a line.
std::string pagelist();
// The names that are ours, for the help text: "font, ascii, ...".
std::string ourpages();

} // namespace rawfont

#endif
