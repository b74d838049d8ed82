// Randomized command lines: a fixed seed, a few hundred runs of the built
// program on options, values and fonts of every kind.  Each run is judged
// by what must always hold, not by a model of the command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "run.h"
#include "xorshift.h"

namespace {

const int runs = 400;

template <class T> const T &pick(const std::vector<T> &v)
{
	return v[rnd(static_cast<std::uint32_t>(v.size()))];
}

bool has(const std::vector<std::string> &args, const char *a)
{
	for (auto &s : args)
		if (s == a)
			return true;
	return false;
}

// What a successful run printed, read back from its text.
struct Dump {
	bool glyphorder = true, words = false;
	int headers = 0, perheader = -1;
	std::vector<unsigned> values; // un-mirrored, in printed order
};

bool isdigits(const std::string &s, size_t from, size_t n, const char *set)
{
	if (s.size() < from + n)
		return false;
	for (size_t i = from; i < from + n; i++)
		if (s[i] != set[0] && s[i] != set[1])
			return false;
	return true;
}

// Parses the whole output; returns an empty string or what is wrong.
std::string parse(const std::string &out, Dump &d)
{
	if (out.empty())
		return "";
	if (out.back() != '\n')
		return "no final newline";
	std::vector<std::string> lines;
	for (size_t at = 0, nl; at < out.size(); at = nl + 1) {
		nl = out.find('\n', at);
		lines.push_back(out.substr(at, nl - at));
	}
	int rows = 0;
	for (size_t i = 0; i < lines.size(); i++) {
		const std::string &l = lines[i];
		if (l.empty()) { // a header follows
			if (++i == lines.size())
				return "empty last line";
			const std::string &h = lines[i];
			std::string want;
			if (h.rfind("\t\t\t\t' chr$(", 0) == 0) {
				char hex[3];
				snprintf(hex, sizeof hex, "%02x", d.headers);
				want = std::string("\t\t\t\t' chr$(") + hex + ")";
				if (d.headers == 0)
					d.glyphorder = true;
				else if (!d.glyphorder)
					return "mixed headers";
			} else {
				want = "\t\t\t\t' scanrow " + std::to_string(d.headers);
				if (d.headers == 0)
					d.glyphorder = false;
				else if (d.glyphorder)
					return "mixed headers";
			}
			if (h != want)
				return "bad header: " + h;
			if (d.headers > 0 && rows != d.perheader && d.perheader >= 0)
				return "uneven block";
			if (d.headers > 0)
				d.perheader = rows;
			d.headers++;
			rows = 0;
			continue;
		}
		if (d.headers == 0)
			return "data before a header";
		bool word = l.rfind("\t\tword\t%", 0) == 0;
		if (!word && l.rfind("\t\tbyte\t%", 0) != 0)
			return "bad line: " + l;
		if (d.values.empty())
			d.words = word;
		else if (word != d.words)
			return "mixed byte and word lines";
		size_t n = word ? 16 : 8, pic = 8 + n + 3;
		if (l.size() != pic + 8 || l.compare(8 + n, 3, "\t' ") != 0 || !isdigits(l, 8, n, "01") ||
		    !isdigits(l, pic, 8, "#."))
			return "bad line: " + l;
		unsigned v = 0; // the printed value; its bit c is the picture's column c
		for (size_t k = 0; k < 8; k++) {
			size_t at = word ? 8 + 2 * k : 8 + k;
			if (word && l[at] != '1')
				return "bad pixel pair: " + l;
			char bit = l[word ? at + 1 : at];
			if ((bit == '1') != (l[pic + 7 - k] == '#'))
				return "digits and picture disagree: " + l;
			v = v << 1 | (bit == '1');
		}
		unsigned file = 0; // un-mirrored: the row as the file stores it
		for (int c = 0; c < 8; c++)
			file |= (v >> c & 1u) << (7 - c);
		d.values.push_back(file);
		rows++;
	}
	if (d.perheader >= 0 && rows != d.perheader)
		return "uneven last block";
	if (d.perheader < 0)
		d.perheader = rows;
	return "";
}

// Does the dump show this font under the size rule and some shift?
bool shows(const Dump &d, const std::string &font, bool shifted)
{
	int chars = d.glyphorder ? d.headers : d.perheader;
	int fonth = d.glyphorder ? d.perheader : d.headers;
	size_t half = 128 * static_cast<size_t>(fonth);
	size_t got = std::min(font.size(), 2 * half); // what one read obtains
	if (got == half ? chars != 128 : got != 2 * half)
		return false;
	for (int s = 0; s <= (shifted ? 8 : 0); s++) {
		bool all = true;
		size_t k = 0;
		for (int a = 0; all && a < (d.glyphorder ? chars : fonth); a++)
			for (int b = 0; all && b < (d.glyphorder ? fonth : chars); b++) {
				int g = d.glyphorder ? a : b, r = d.glyphorder ? b : a;
				unsigned byte = static_cast<unsigned char>(font[static_cast<size_t>(g * fonth + r)]);
				all = d.values[k++] == (byte >> s);
			}
		if (all)
			return true;
	}
	return false;
}

TEST(Random, CommandLines)
{
	std::string dir = maketempdir();
	std::map<std::string, std::string> fonts;
	for (int h : {1, 2, 8, 16, 32, 64}) {
		// empty, short, a half set, between, a full set, a little longer,
		// and longer than the program's glyph buffer
		int half = 128 * h;
		int sizes[] = {0,        half / 3,
			       half,     half + 1 + static_cast<int>(rnd(static_cast<std::uint32_t>(half - 1))),
			       2 * half, 2 * half + 1 + static_cast<int>(rnd(40)),
			       5 * half};
		for (int i = 0; i < 7; i++) {
			std::string name = "h" + std::to_string(h) + "s" + std::to_string(i), data;
			for (int b = 0; b < sizes[i]; b++)
				data += static_cast<char>(rnd(256));
			writefile(dir + "/" + name, data);
			fonts[name] = data;
		}
	}
	std::vector<std::string> names = {"nosuch", "-x"}, whole;
	for (auto &f : fonts) {
		names.push_back(f.first);
		if (f.first.back() == '2' || f.first.back() >= '4')
			whole.push_back(f.first); // a half set, a full set or longer
	}
	names.push_back(".");
	fonts["."] = ""; // a directory: it cannot be read, which only height 0 never tries
	const std::vector<std::string> values = {"0",          "1",
						 "2",          "7",
						 "8",          "16",
						 "31",         "32",
						 "33",         "64",
						 "65",         "1000",
						 "-1",         "-32",
						 "x",          "",
						 " 8",         "\t16",
						 "+2",         "32x",
						 "0x10",       "2147483647",
						 "2147483648", "-2147483649",
						 "4294967312", "99999999999999999999",
						 "-4",         "-r"};
	const std::vector<std::string> flags = {"-4", "-r", "-f", "-s", "-h"};

	int ok = 0;
	for (int n = 0; n < runs; n++) {
		std::vector<std::string> args;
		std::string font = rnd(2) ? pick(names) : pick(whole);
		if (rnd(4)) { // mostly a height that suits some font
			args.push_back("-h");
			args.push_back(rnd(3) ? font.substr(1, font.find('s') - 1) : pick(values));
		}
		for (int k = static_cast<int>(rnd(5)); k > 0; k--) {
			const std::string &f = pick(flags);
			args.push_back(f);
			if ((f == "-s" || f == "-h") && rnd(5))
				args.push_back(f == "-s" && rnd(2) ? std::to_string(rnd(10)) : pick(values));
			if (rnd(6) == 0)
				args.push_back(pick(values));
		}
		if (rnd(8))
			args.insert(args.begin() + static_cast<long>(rnd(static_cast<std::uint32_t>(args.size() + 1))),
				    font);
		if (rnd(5) == 0)
			args.push_back(pick(names));

		std::string line = "onoff";
		for (auto &a : args)
			line += " '" + a + "'";
		SCOPED_TRACE(line);
		Result r = run(dir, args);
		ASSERT_EQ(r.sig, 0);
		ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status << " " << r.err;
		if (r.status == 1) {
			ASSERT_TRUE(r.out.empty() || r.out == usage()) << r.out.substr(0, 200);
			ASSERT_TRUE(r.err.empty() || (r.err.back() == '\n' && r.err.find('\n') == r.err.size() - 1))
				<< r.err;
			ASSERT_TRUE(r.out.empty() || r.err.empty());
			continue;
		}
		ok++;
		ASSERT_EQ(r.err, "");
		Dump d;
		std::string bad = parse(r.out, d);
		ASSERT_EQ(bad, "");
		if (r.out.empty())
			continue; // height 0 in scan-row order
		int chars = d.glyphorder ? d.headers : d.perheader;
		int fonth = d.glyphorder ? d.perheader : d.headers;
		ASSERT_TRUE(chars == 128 || chars == 256) << chars;
		ASSERT_TRUE(fonth >= 0 && fonth <= 64) << fonth;
		ASSERT_EQ(d.values.size(), static_cast<size_t>(chars) * static_cast<size_t>(fonth));
		if (!has(args, "-f")) {
			ASSERT_EQ(chars, 128);
		}
		if (!has(args, "-r")) {
			ASSERT_TRUE(d.glyphorder);
		}
		if (!has(args, "-4")) {
			ASSERT_FALSE(d.words);
		}
		bool found = false;
		for (auto &a : args)
			found = found || (fonts.count(a) && shows(d, fonts[a], has(args, "-s")));
		ASSERT_TRUE(found) << "the output shows none of the named fonts";
	}
	// The draw must reach the dump often enough to mean something.
	EXPECT_GT(ok, runs / 5);
	printf("%d of %d runs converted a font\n", ok, runs);
}

} // namespace
