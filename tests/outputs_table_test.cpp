// The table of outputs (write/fonts.cpp) against what tells the user of
// it: every row's name and endings in --help and in the man page, every
// name those list a row, and the README's table of outputs where it is.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "fixtures.h"
#include "write/write.h"

namespace {

std::string source(const std::string &path)
{
	std::ifstream f(std::string(SOURCE_DIR) + "/" + path);
	std::ostringstream s;
	s << f.rdbuf();
	return s.str();
}

// The help's entry of an option: its line and the lines under it, the
// words of its text with the lines joined.
std::string helpentry(const std::string &help, const std::string &option)
{
	std::istringstream in(help);
	std::string entry;
	bool in_entry = false;
	for (std::string l; std::getline(in, l);) {
		bool under = l.rfind(std::string(26, ' '), 0) == 0;
		if (in_entry && !under)
			break;
		std::string left = l.substr(0, 26) + " ";
		if (!in_entry && !under &&
		    (left.find(" " + option + " ") != std::string::npos ||
		     left.find(" " + option + ",") != std::string::npos))
			in_entry = true;
		if (in_entry)
			entry += l + " ";
	}
	return entry;
}

// The man page's text from the line that starts with `from` to the next
// line that starts with `to`.
std::string manpart(const std::string &man, const std::string &from, const std::string &to)
{
	size_t at = man.find("\n" + from);
	if (at == std::string::npos)
		return "";
	size_t end = man.find("\n" + to, at + from.size() + 1);
	return man.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The lines of a text.
std::vector<std::string> linesof(const std::string &text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string l; std::getline(in, l);)
		lines.push_back(l);
	return lines;
}

// The words a part of the man page sets in bold, a line each: ".B name"
// and ".BR name ," (or ; or .), roff's \- read as a -.
std::set<std::string> boldwords(const std::string &part)
{
	std::set<std::string> words;
	for (std::string l : linesof(part)) {
		size_t at = l.rfind(".B ", 0) == 0 ? 3 : l.rfind(".BR ", 0) == 0 ? 4 : 0;
		if (!at)
			continue;
		l = l.substr(at);
		if (l.size() > 2 && l[l.size() - 2] == ' ' && strchr(",;.", l.back()))
			l.resize(l.size() - 2);
		std::string word;
		bool ok = !l.empty() && l[0] != '\\';
		for (size_t k = 0; ok && k < l.size(); k++)
			if (l.compare(k, 2, "\\-") == 0)
				word += '-', k++;
			else if (islower(static_cast<unsigned char>(l[k])) ||
				 isdigit(static_cast<unsigned char>(l[k])) || l[k] == '.')
				word += l[k];
			else
				ok = false;
		if (ok)
			words.insert(word);
	}
	return words;
}

// Whether name stands in text as a word of a list: after a blank or a
// comma, before a comma, a parenthesis or a blank.
bool listed(const std::string &text, const std::string &name)
{
	for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
		if (at > 0 && strchr(" ,", text[at - 1]) && at + name.size() < text.size() &&
		    strchr(",) ", text[at + name.size()]))
			return true;
	return false;
}

std::set<std::string> namesof(const std::string &option)
{
	std::set<std::string> names;
	for (const rawfont::Output *o : rawfont::outputrows())
		if (option == o->option)
			names.insert(o->name);
	return names;
}

TEST(OutputsTable, EveryRowInTheHelp)
{
	Result r = runrawfont(maketempdir(), {"--help"});
	ASSERT_EQ(r.status, 0) << r.err;
	for (const rawfont::Output *o : rawfont::outputrows()) {
		SCOPED_TRACE(std::string(o->option) + " " + o->name);
		std::string entry = helpentry(r.out, o->option);
		ASSERT_FALSE(entry.empty()) << "no entry of " << o->option << " in:\n" << r.out;
		if (o->kind == rawfont::Output::fontfile || o->kind == rawfont::Output::raw ||
		    o->kind == rawfont::Output::sourcetext) {
			EXPECT_TRUE(listed(entry, o->name)) << entry;
		}
		for (const char *end : o->endings) {
			if (end) {
				EXPECT_NE(entry.find(std::string(end) + ","), std::string::npos) << entry;
			}
		}
	}
}

TEST(OutputsTable, EveryRowInTheManPageAndNoOther)
{
	std::string man = source("docs/rawfont.1.in");
	ASSERT_FALSE(man.empty());
	// --to's entry names its formats; the dialects each have an entry of
	// ASSEMBLER OUTPUT; FONT FILES names the endings.
	std::string to = manpart(man, R"(.BI \-\-to " format")", ".TP");
	std::set<std::string> listed = boldwords(to);
	EXPECT_EQ(listed, namesof("--to")) << to;
	std::string dialects = manpart(man, ".SH ASSEMBLER OUTPUT", ".SH ");
	std::set<std::string> entries;
	std::vector<std::string> lines = linesof(dialects);
	for (size_t k = 1; k < lines.size(); k++)
		if (lines[k - 1] == ".TP" && lines[k].rfind(".B ", 0) == 0 && lines[k].size() > 3 &&
		    lines[k].find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789", 3) == std::string::npos)
			entries.insert(lines[k].substr(3));
	EXPECT_EQ(entries, namesof("--asm"));
	std::string files = manpart(man, ".SH FONT FILES", ".SH ");
	std::set<std::string> endings;
	for (const rawfont::Output *o : rawfont::outputrows())
		for (const char *end : o->endings)
			if (end)
				endings.insert(end);
	std::set<std::string> shown;
	for (const std::string &w : boldwords(files))
		if (w[0] == '.' && w != ".gz")
			shown.insert(w);
	EXPECT_EQ(shown, endings) << files;
}

// The README's table of outputs lies between the lines
// "<!-- outputs -->" and "<!-- /outputs -->": a line a row, the row's
// name first as `name`, then the option that asks for it, then -o's
// endings.
TEST(OutputsTable, EveryRowInTheReadmeAndNoOther)
{
	std::string readme = source("README.md");
	size_t at = readme.find("<!-- outputs -->"), end = readme.find("<!-- /outputs -->");
	ASSERT_NE(at, std::string::npos) << "the README has no line <!-- outputs -->";
	ASSERT_NE(end, std::string::npos) << "the README has no line <!-- /outputs -->";
	std::istringstream table(readme.substr(at, end - at));
	std::map<std::string, std::vector<std::string>> rows; // name -> its cells
	for (std::string line; std::getline(table, line);) {
		size_t close = line.find("` |", 3);
		if (line.rfind("| `", 0) != 0 || close == std::string::npos)
			continue;
		std::vector<std::string> cells;
		std::string rest = line.substr(close + 3);
		for (size_t a = 0, b; (b = rest.find('|', a)) != std::string::npos; a = b + 1)
			cells.push_back(rest.substr(a, b - a));
		rows[line.substr(3, close - 3)] = cells;
	}
	std::set<std::string> names;
	for (const rawfont::Output *o : rawfont::outputrows()) {
		SCOPED_TRACE(o->name);
		names.insert(o->name);
		auto it = rows.find(o->name);
		ASSERT_NE(it, rows.end()) << "no row of " << o->name;
		ASSERT_GE(it->second.size(), 2u);
		const std::string &asked = it->second[0], &endings = it->second[1];
		std::string option = o->option == std::string("--asm") ? "-a" : o->option;
		bool named = o->kind == rawfont::Output::textdrawing || o->kind == rawfont::Output::pngsheet;
		EXPECT_NE(asked.find("`" + option + (named ? "" : " " + std::string(o->name))), std::string::npos)
			<< asked;
		for (const char *e : o->endings) {
			if (e) {
				EXPECT_NE(endings.find(std::string("`") + e + "`"), std::string::npos) << endings;
			}
		}
		if (!o->endings[0]) {
			EXPECT_EQ(endings.find('`'), std::string::npos) << endings;
		}
	}
	std::set<std::string> listed;
	for (const auto &r : rows)
		listed.insert(r.first);
	EXPECT_EQ(listed, names);
}

} // namespace
