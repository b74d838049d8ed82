// Reads the gconv-modules files: the folders of GCONV_PATH, then the
// library's own, each with its gconv-modules and gconv-modules.d/*.conf.
// A line "alias NAME// SET//" names a set again; a line "module SET//
// INTERNAL FILE COST" is a decoder.  The sets built into the library that
// are single-byte (ASCII under its names) are listed here.  A set's
// characters are what iconv makes of each byte.
#include <dirent.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "gconv.h"
#include "page.h"

#ifndef RAWFONT_GCONV_DIR
#define RAWFONT_GCONV_DIR "/usr/lib/gconv"
#endif

namespace rawfont {

namespace {

const char *const builtin[] = {
	"ANSI_X3.4-1968", "ANSI_X3.4-1986", "ANSI_X3.4",   "ISO-IR-6", "ISO_646.IRV:1991",
	"ASCII",          "ISO646-US",      "US-ASCII",    "US",       "IBM367",
	"CP367",          "CSASCII",        "OSF00010020",
};

// "NAME//" without its slashes; "" for a name of another kind.
std::string bare(const std::string &w)
{
	if (w.size() < 3 || w.compare(w.size() - 2, 2, "//") != 0)
		return "";
	return upper(w.substr(0, w.size() - 2));
}

// The first three words of a line, before any '#'; false where it has
// fewer.
bool words(const std::string &line, std::string (&w)[3])
{
	static const char space[] = " \t\n\v\f\r";
	size_t end = std::min(line.find('#'), line.size()), at = 0;
	for (std::string &word : w) {
		size_t from = line.find_first_not_of(space, at);
		if (from >= end)
			return false;
		at = std::min(line.find_first_of(space, from), end);
		word = line.substr(from, at - from);
	}
	return true;
}

void readconf(const std::string &path, std::map<std::string, std::string> &aliases,
	      std::map<std::string, std::string> &sets)
{
	FILE *in = std::fopen(path.c_str(), "r");
	if (!in)
		return;
	char *line = nullptr;
	size_t room = 0;
	for (ssize_t n; (n = getline(&line, &room, in)) > 0;) {
		std::string w[3];
		if (!words(std::string(line, static_cast<size_t>(n)), w))
			continue;
		const std::string &kind = w[0], &from = w[1], &to = w[2];
		if (kind == "alias" && !bare(from).empty() && !bare(to).empty())
			aliases.emplace(bare(from), bare(to));
		else if (kind == "module" && !bare(from).empty() && to == "INTERNAL")
			sets.emplace(bare(from), bare(from));
	}
	std::free(line);
	std::fclose(in);
}

std::vector<std::string> folders()
{
	std::vector<std::string> dirs;
	if (const char *p = getenv("GCONV_PATH")) {
		std::string s = p;
		for (size_t i = 0, j; i <= s.size(); i = j + 1) {
			j = std::min(s.find(':', i), s.size());
			if (j > i)
				dirs.push_back(s.substr(i, j - i));
		}
	}
	dirs.push_back(RAWFONT_GCONV_DIR);
	return dirs;
}

// Decodes every byte on its own, then flushed (some sets give their
// character only then).  "" when the set is single-byte: each byte gives
// one character or none (a gap, -1); else the reason it is not.
std::string decode(iconv_t cd, long chars[256])
{
	for (int b = 0; b < 256; b++) {
		iconv(cd, nullptr, nullptr, nullptr, nullptr);
		char in = static_cast<char>(b), *ip = &in;
		wchar_t out[4];
		char *op = reinterpret_cast<char *>(out);
		size_t inleft = 1, outleft = sizeof out;
		size_t r = iconv(cd, &ip, &inleft, &op, &outleft);
		if (r == static_cast<size_t>(-1) && errno == EILSEQ) {
			chars[b] = -1;
			continue;
		}
		if (r == static_cast<size_t>(-1) && errno == EINVAL)
			return "byte " + hexcode(b) + " waits for more";
		if (r == static_cast<size_t>(-1) ||
		    iconv(cd, nullptr, nullptr, &op, &outleft) == static_cast<size_t>(-1))
			return "byte " + hexcode(b) + " gives more than one character";
		size_t n = (sizeof out - outleft) / sizeof(wchar_t);
		if (n > 1)
			return "byte " + hexcode(b) + " gives more than one character";
		chars[b] = n ? static_cast<long>(out[0]) : -1;
	}
	return "";
}

} // namespace

// The set's characters, or the reason it has none that -c can use.
std::string iconvchars(const std::string &name, long chars[256])
{
	iconv_t cd = iconv_open("WCHAR_T", name.c_str());
	if (cd == reinterpret_cast<iconv_t>(-1))
		return "unknown";
	std::string why = decode(cd, chars);
	iconv_close(cd);
	return why;
}

std::map<std::string, std::string> gconvnames()
{
	std::map<std::string, std::string> aliases, sets;
	for (const std::string &dir : folders()) {
		readconf(dir + "/gconv-modules", aliases, sets);
		std::vector<std::string> confs;
		if (DIR *d = opendir((dir + "/gconv-modules.d").c_str())) {
			for (dirent *e; (e = readdir(d));) {
				std::string n = e->d_name;
				if (n.size() > 5 && n.compare(n.size() - 5, 5, ".conf") == 0)
					confs.push_back(dir + "/gconv-modules.d/" + n);
			}
			closedir(d);
		}
		std::sort(confs.begin(), confs.end());
		for (const std::string &c : confs)
			readconf(c, aliases, sets);
	}
	for (const char *b : builtin)
		sets.emplace(b, "ANSI_X3.4-1968");
	for (const auto &a : aliases) {
		auto set = sets.find(a.second);
		if (set != sets.end())
			sets.emplace(a.first, set->second);
	}
	return sets;
}

} // namespace rawfont
