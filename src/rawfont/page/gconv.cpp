// Reads the gconv-modules files: the folders of GCONV_PATH, then the
// library's own, each with its gconv-modules and gconv-modules.d/*.conf.
// A line "alias NAME// SET//" names a set again; a line "module SET//
// INTERNAL FILE COST" is a decoder.  The sets built into the library that
// are single-byte (ASCII under its names) are listed here.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

} // namespace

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
