// The table of outputs (write/fonts.cpp) against what tells the user of
// it: every row's name and endings in --help and in the man page, every
// name those list a row, and the README's table of outputs where it is.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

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

// The words a part of the man page sets in bold, a line each: ".B name"
// and ".BR name ," (or ; or .).
std::set<std::string> boldwords(const std::string &part)
{
	std::set<std::string> words;
	std::regex bold(R"(\n\.BR? ([a-z0-9.](?:[a-z0-9.]|\\-)*)( [,;.])?(?=\n))");
	for (std::sregex_iterator i(part.begin(), part.end(), bold), end; i != end; ++i)
		words.insert(std::regex_replace((*i)[1].str(), std::regex(R"(\\-)"), "-")); // roff's \- is a -
	return words;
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
			EXPECT_TRUE(std::regex_search(entry, std::regex(std::string("[ ,]") + o->name + "[,) ]")))
				<< entry;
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
	std::regex entry(R"(\n\.TP\n\.B ([a-z0-9]+)\n)");
	for (std::sregex_iterator i(dialects.begin(), dialects.end(), entry), end; i != end; ++i)
		entries.insert((*i)[1]);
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
// "<!-- outputs -->" and "<!-- /outputs -->", each output's name in it
// as `name`.
TEST(OutputsTable, EveryRowInTheReadme)
{
	std::string readme = source("README.md");
	size_t at = readme.find("<!-- outputs -->"), end = readme.find("<!-- /outputs -->");
	if (at == std::string::npos || end == std::string::npos)
		GTEST_SKIP() << "the README has no table of outputs between <!-- outputs --> and <!-- /outputs -->";
	std::string table = readme.substr(at, end - at);
	for (const rawfont::Output *o : rawfont::outputrows())
		EXPECT_NE(table.find(std::string("`") + o->name + "`"), std::string::npos) << o->name;
}

} // namespace
