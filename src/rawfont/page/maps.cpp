// Map files: what each code means, from a file of the user's own or from
// a machine map installed with rawfont.  Two syntaxes are read.
//
// kbd's console maps, a screen font map (.sfm, .uni) or an application
// charset map (.acm): a line is a code or a range of codes FIRST-LAST
// (0x hexadecimal, 0 octal, or decimal; 0 to 255, to 511 in a screen
// font map, whose codes past 255 are left out), then its characters, each
// U+XXXX or one UTF-8 character between quotes ('A', '''); a range takes
// `idem` (each code is its own character) or a range U+XXXX-U+YYYY as
// long.  The first character is the code's own, the others also find its
// glyph.  A screen font map may give a code again, with more characters;
// where an application charset map gives a code again, the later line
// stands, as kbd takes it, with a note.
//
// The Unicode Consortium's mapping tables: 0xNN, then 0xXXXX, or nothing
// for a code that is undefined.  The tables of Unicode's Symbols for
// Legacy Computing add <RV>+0xXXXX, the reverse video of that character,
// and 0xXXXX+0xYYYY, a sequence, which is found by its first character;
// their lines that begin with '@' are the metadata of the site that
// publishes them.
//
// In both, '#' begins a comment, and a line may end in CRLF.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "../../shared.h"
#include "../io/input.h"
#include "page.h"

#ifndef RAWFONT_MAPS_DIR
#define RAWFONT_MAPS_DIR ""
#endif

namespace rawfont {

namespace {

constexpr unsigned long lastchar = 0x10ffff;
const char *const mapendings[] = {".sfm", ".uni", ".acm", ".txt", ".map"};

// Whether s ends in e.
bool ends(const std::string &s, const std::string &e)
{
	return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// One line, read from left to right: its text without the line's end,
// where the reading stands, and its number for a refusal.
struct Cursor {
	std::string s;
	size_t at;
	int line;

	bool blank() const { return s[at] == ' ' || s[at] == '\t'; }
	// Past the blanks: whether only a comment, or nothing, is left.
	bool done()
	{
		while (at < s.size() && blank())
			at++;
		return at == s.size() || s[at] == '#';
	}
	// The next word: up to a blank, a comment or the end.
	std::string word()
	{
		size_t from = at;
		while (at < s.size() && !blank() && s[at] != '#')
			at++;
		return s.substr(from, at - from);
	}
	[[noreturn]] void bad(const std::string &msg) const { failat(line, msg); }
};

// The value of a digit of base 16 or less, or 16 for none.
unsigned long digitof(char c)
{
	if (c >= '0' && c <= '9')
		return static_cast<unsigned long>(c - '0');
	if (c >= 'a' && c <= 'f')
		return static_cast<unsigned long>(c - 'a' + 10);
	if (c >= 'A' && c <= 'F')
		return static_cast<unsigned long>(c - 'A' + 10);
	return 16;
}

// w from w[i] to its end, all digits of base, into v; false where
// anything else is there, nothing is, or the value passes max.
bool digits(const std::string &w, size_t i, unsigned long base, unsigned long max, unsigned long &v)
{
	if (i >= w.size())
		return false;
	v = 0;
	for (; i < w.size(); i++) {
		unsigned long d = digitof(w[i]);
		if (d >= base)
			return false;
		v = v * base + d;
		if (v > max)
			return false;
	}
	return true;
}

// w as a number no larger than max: 0x hexadecimal; and where anybase
// is set, also 0 octal or decimal.
bool number(const std::string &w, bool anybase, unsigned long max, unsigned long &v)
{
	if (w.compare(0, 2, "0x") == 0 || w.compare(0, 2, "0X") == 0)
		return digits(w, 2, 16, max, v);
	if (!anybase)
		return false;
	bool octal = w.size() > 1 && w[0] == '0'; // "0" alone is decimal, as it is octal
	return digits(w, octal ? 1 : 0, octal ? 8 : 10, max, v);
}

// The UTF-8 character at s[i] and its length n; -1 where there is none
// (a stray or missing continuation byte, an overlong form, a surrogate,
// past U+10FFFF).
long utf8at(const std::string &s, size_t i, size_t &n)
{
	static const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
	unsigned long c = static_cast<unsigned char>(s[i]);
	if (c < 0x80) {
		n = 1;
		return static_cast<long>(c);
	}
	if ((c & 0xe0) == 0xc0)
		n = 2, c &= 0x1f;
	else if ((c & 0xf0) == 0xe0)
		n = 3, c &= 0x0f;
	else if ((c & 0xf8) == 0xf0)
		n = 4, c &= 0x07;
	else
		return -1;
	if (i + n > s.size())
		return -1;
	for (size_t k = 1; k < n; k++) {
		unsigned long b = static_cast<unsigned char>(s[i + k]);
		if ((b & 0xc0) != 0x80)
			return -1;
		c = c << 6 | (b & 0x3f);
	}
	if (c < least[n] || c > lastchar || issurrogate(static_cast<long>(c)))
		return -1;
	return static_cast<long>(c);
}

enum class Syntax { screen, charset, table };

// What has been read: the page, and the line that first gave each code
// (0: none yet).
struct Map {
	Page &p;
	int first[256] = {};
	Syntax syntax;

	// Code n has the characters chars, the first its own.
	void put(const Cursor &c, unsigned long code, const std::vector<long> &chars, bool reverse = false)
	{
		int n = static_cast<int>(code);
		if (first[n] && syntax == Syntax::table)
			c.bad(hexcode(n) + " is mapped twice (first on line " + std::to_string(first[n]) + ")");
		if (first[n] && syntax == Syntax::charset) { // the later line stands, as kbd takes it
			p.notes.push_back("'" + p.name + "', line " + std::to_string(c.line) + ": " + hexcode(n) +
					  " mapped again (first on line " + std::to_string(first[n]) +
					  "), the later line stands");
			p.chars[n] = -1;
			p.also.erase(n);
		}
		if (!first[n] || syntax == Syntax::charset)
			first[n] = c.line;
		for (long ch : chars)
			if (p.chars[n] < 0)
				p.chars[n] = ch;
			else
				p.also[n].push_back(ch);
		p.reverse[n] = reverse;
	}
};

// The quoted character at the cursor, and the cursor past its quotes.
long quoted(Cursor &c)
{
	size_t open = c.at, n = 0;
	if (open + 1 >= c.s.size())
		c.bad("a quote that is not closed");
	long ch = utf8at(c.s, open + 1, n);
	if (ch < 0)
		c.bad("the quoted character is not UTF-8");
	size_t close = open + 1 + n;
	if (close >= c.s.size())
		c.bad("a quote that is not closed: " + c.s.substr(open));
	c.at = close + 1;
	bool apart = c.at == c.s.size() || c.blank() || c.s[c.at] == '#'; // from what follows
	if (c.s[close] != '\'' || !apart)
		c.bad("a quote holds one character: " + c.s.substr(open));
	return ch;
}

// "U+XXXX" into ch; false where w is not of that form.
bool uplus(const std::string &w, unsigned long &ch)
{
	return w.compare(0, 2, "U+") == 0 && digits(w, 2, 16, lastchar, ch);
}

// Characters lo to hi, refused where one is a surrogate (U+D800 to
// U+DFFF), which is no character.
void nosurrogate(const Cursor &c, unsigned long lo, unsigned long hi)
{
	if (lo <= 0xdfff && hi >= 0xd800)
		c.bad(codepoint(static_cast<long>(std::max(lo, 0xd800ul))) + " is a surrogate, no character");
}

// A line of kbd's maps.
void kbdline(Cursor &c, Map &m)
{
	// A screen font map may be a font's of 512 glyphs: the codes past 255
	// are read, and left out of the page, which holds 256.
	unsigned long most = m.syntax == Syntax::screen ? 511 : 255;
	std::string w = c.word();
	size_t dash = w.find('-');
	unsigned long first = 0, last = 0;
	if (!number(w.substr(0, dash), true, most, first) ||
	    !number(dash == std::string::npos ? w : w.substr(dash + 1), true, most, last))
		c.bad("'" + w + "' is no code from 0 to " + std::to_string(most) + ", nor a range of them");
	if (last < first)
		c.bad("the range " + w + " runs backwards");
	// Each a character, or a range of them.
	std::vector<std::pair<unsigned long, unsigned long>> items;
	bool idem = false;
	while (!c.done()) {
		if (idem)
			c.bad("idem stands alone");
		if (c.s[c.at] == '\'') {
			auto q = static_cast<unsigned long>(quoted(c));
			items.emplace_back(q, q);
			continue;
		}
		std::string v = c.word();
		size_t to = v.find("-U+");
		unsigned long lo = 0, hi = 0, n = 0;
		if (v == "idem" && items.empty())
			idem = true;
		else if (uplus(v.substr(0, to), lo) &&
			 (to == std::string::npos ? (hi = lo, true) : uplus(v.substr(to + 1), hi))) {
			nosurrogate(c, lo, hi);
			items.emplace_back(lo, hi);
		} else if (number(v, true, lastchar, n))
			c.bad("'" + v +
			      "' is a position in a font, not a character: give U+XXXX or a quoted character");
		else
			c.bad("'" + v + "' is no character: give U+XXXX, a quoted character or idem");
	}
	for (unsigned long code = first; code <= last && code < 256; code++) {
		std::vector<long> chars;
		if (idem)
			chars.push_back(static_cast<long>(code));
		else if (first == last)
			for (auto [lo, hi] : items) {
				if (hi != lo)
					c.bad("a range of characters needs a range of codes as long");
				chars.push_back(static_cast<long>(lo));
			}
		else if (items.size() == 1 && items[0].second - items[0].first == last - first)
			chars.push_back(static_cast<long>(items[0].first + code - first));
		else if (!items.empty())
			c.bad("a range of codes takes idem or a range of characters as long");
		m.put(c, code, chars);
	}
}

// A line of a Unicode mapping table.
void tableline(Cursor &c, Map &m)
{
	std::string w = c.word();
	unsigned long code = 0;
	if (!number(w, false, 255, code))
		c.bad("'" + w + "' is no code from 0x00 to 0xff");
	if (c.done()) {
		m.put(c, code, {});
		return;
	}
	std::string v = c.word();
	bool reverse = v.compare(0, 5, "<RV>+") == 0;
	unsigned long ch = 0, next = 0;
	size_t plus = v.find('+', reverse ? 5 : 0);
	if (!number(v.substr(reverse ? 5 : 0, plus - (reverse ? 5 : 0)), false, lastchar, ch))
		c.bad("'" + v + "' is no character: give 0xXXXX, <RV>+0xXXXX or a sequence 0xXXXX+0xYYYY");
	nosurrogate(c, ch, ch);
	// The rest of a sequence: one character after each '+'.
	for (size_t at = plus; at != std::string::npos; at = plus) {
		plus = v.find('+', at + 1);
		if (!number(v.substr(at + 1, plus - at - 1), false, lastchar, next))
			c.bad("'" + v + "' is no character: give 0xXXXX, <RV>+0xXXXX or a sequence 0xXXXX+0xYYYY");
		nosurrogate(c, next, next);
	}
	if (!c.done())
		c.bad("one character a code, not also '" + c.word() + "'");
	m.put(c, code, {static_cast<long>(ch)}, reverse);
}

// The syntax that the name's ending says, or else the first line that
// maps a code: a table's character begins 0x or <.
Syntax syntaxof(std::string name, const std::vector<Cursor> &lines)
{
	name = lower(name);
	if (ends(name, ".gz"))
		name.resize(name.size() - 3);
	if (ends(name, ".sfm") || ends(name, ".uni"))
		return Syntax::screen;
	if (ends(name, ".acm"))
		return Syntax::charset;
	if (ends(name, ".txt"))
		return Syntax::table;
	for (Cursor c : lines) {
		if (c.done() || c.s[c.at] == '@')
			continue;
		c.word();
		if (c.done())
			continue;
		return c.s.compare(c.at, 2, "0x") == 0 || c.s[c.at] == '<' ? Syntax::table : Syntax::screen;
	}
	return Syntax::screen;
}

// The whole file, or a Failure that says why not.
std::string readbytes(const std::string &path)
{
	FILE *f = fopen(path.c_str(), "rb");
	if (!f)
		fail("cannot open:");
	std::string s;
	char buf[1 << 16];
	for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0 && s.size() <= maxinput;)
		s.append(buf, n);
	int err = ferror(f) ? errno : 0;
	fclose(f);
	errno = err;
	if (err)
		fail("cannot read:");
	if (s.size() > maxinput)
		fail(std::string("larger than ") + maxinputtext);
	return s;
}

// The folders of the machine maps: $RAWFONT_MAPS alone where it is set;
// else beside the program (maps/ in its folder, as the build puts them,
// or share/rawfont/maps next to its bin/), then the install prefix's.
std::vector<std::string> mapfolders()
{
	if (const char *e = getenv("RAWFONT_MAPS"); e && *e)
		return {e};
	std::vector<std::string> dirs;
	char exe[4096];
	ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
	if (n > 0 && static_cast<size_t>(n) < sizeof exe) {
		std::string self(exe, static_cast<size_t>(n));
		std::string folder = self.substr(0, self.rfind('/'));
		dirs.push_back(folder + "/maps");
		dirs.push_back(folder + "/../share/rawfont/maps");
	}
	if (*RAWFONT_MAPS_DIR)
		dirs.emplace_back(RAWFONT_MAPS_DIR);
	return dirs;
}

// The file of the machine map of that name, lower case; "" for none.
std::string machinefile(const std::string &name)
{
	for (const std::string &d : mapfolders()) {
		std::string path = d + "/" + name + ".txt";
		if (access(path.c_str(), R_OK) == 0)
			return path;
	}
	return "";
}

} // namespace

std::string mapfileendings()
{
	std::string s;
	for (const char *e : mapendings)
		s += (s.empty() ? "" : ", ") + std::string(e);
	return s;
}

bool ismapfile(const std::string &name)
{
	std::string l = lower(name);
	if (ends(l, ".gz"))
		l.resize(l.size() - 3);
	if (name.find('/') != std::string::npos)
		return true;
	for (const char *e : mapendings)
		if (ends(l, e))
			return true;
	return false;
}

Page readmap(const std::string &name, const std::string &bytes)
{
	std::string d = bytes.compare(0, 2, gzipmagic) == 0 ? gunzip(bytes, maxinput) : bytes;
	std::vector<Cursor> lines;
	for (size_t i = 0; i < d.size();) {
		size_t nl = std::min(d.find('\n', i), d.size()), end = nl;
		if (end > i && d[end - 1] == '\r') // CRLF; the blanks before it are the cursor's
			end--;
		lines.push_back(Cursor{d.substr(i, end - i), 0, static_cast<int>(lines.size()) + 1});
		i = nl + 1;
	}
	Page p;
	p.name = name;
	for (long &c : p.chars)
		c = -1;
	Map m{p, {}, syntaxof(name, lines)};
	for (Cursor &c : lines) {
		if (c.done() || (m.syntax == Syntax::table && c.s[c.at] == '@'))
			continue;
		if (m.syntax == Syntax::table)
			tableline(c, m);
		else
			kbdline(c, m);
	}
	bool any = false;
	for (long c : p.chars)
		any = any || c >= 0;
	if (!any)
		fail("maps no code to a character");
	return p;
}

bool mappage(const std::string &name, Page &p)
{
	std::string path = ismapfile(name) ? name : machinefile(lower(name));
	if (path.empty())
		return false;
	try {
		p = readmap(path, readbytes(path));
	} catch (const Failure &e) {
		fail("'" + path + "': " + e.msg);
	}
	p.name = name;
	return true;
}

std::string machinemaps()
{
	std::set<std::string> names;
	for (const std::string &dir : mapfolders())
		if (DIR *d = opendir(dir.c_str())) {
			for (dirent *e; (e = readdir(d));) {
				std::string n = e->d_name;
				if (n[0] != '.' && ends(n, ".txt"))
					names.insert(n.substr(0, n.size() - 4));
			}
			closedir(d);
		}
	std::string s;
	for (const std::string &n : names)
		s += n + "\n";
	return s;
}

} // namespace rawfont
