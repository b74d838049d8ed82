// Code pages: what each code of the cells written means, and what a
// font's own codes mean where it does not say.
#ifndef RAWFONT_PAGE_H
#define RAWFONT_PAGE_H

#include <map>
#include <string>
#include <vector>

#include "../font.h"

namespace rawfont {

// A code page: the Unicode character of each code, or -1 where it has
// none.  `font` is the font's own order and has no characters.  A map
// may give a code more characters that also find its glyph, and show a
// code's character in reverse video: ink and paper swapped in the whole
// cell.
struct Page {
	std::string name; // as the user gave it
	bool font = false;
	long chars[256];
	bool reverse[256] = {};
	std::map<int, std::vector<long>> also; // code -> its further characters
	std::vector<std::string> notes;        // what the user should hear of the map
};
// The page of that name, any case: ours, a machine map, a set of iconv;
// or the map file of that name (see ismapfile).  A Failure says why not.
Page findpage(const std::string &name);
// Whether the name is a map file's: it holds a '/' or ends in .sfm, .uni,
// .acm, .txt or .map, each also with .gz.
bool ismapfile(const std::string &name);
// Those endings, for the help: ".sfm, .uni, ...".
std::string mapfileendings();
// The page of a map file from its bytes, gzip-compressed or not: the
// name's ending says which syntax, else the first line that maps a code.
Page readmap(const std::string &name, const std::string &bytes);
// The page of the map file of that name, or of the machine map of that
// name (any case): true; false where the name is neither.
bool mappage(const std::string &name, Page &p);
// The machine maps that -c takes by name, one a line.
std::string machinemaps();
// The page that a font names for its own codes, where it names one and
// iconv knows it: into own, and true.
bool ownpage(const Font &f, Page &own);
// Every name -c takes, one a line.
std::string pagelist();
// The names that are ours, for the help text: "font, ascii, ...".
std::string ourpages();

} // namespace rawfont

#endif
