// Build tool: writes the C library's character sets, as this machine's
// iconv knows them, as the table of page/gconvtable.h, for a build whose
// own iconv knows few (the browser's).
//   pagetable out.cpp
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../page/gconv.h"
#include "../page/gconvtable.h"

namespace {

// The names that the C library decodes itself, with no gconv module:
// -c takes them (and refuses them, all being multi-byte) as natively.
const char *const builtin[] = {
	"INTERNAL",
	"ISO-10646/UCS4/",
	"UCS-4",
	"UCS-4BE",
	"CSUCS4",
	"ISO-10646",
	"10646-1:1993",
	"10646-1:1993/UCS4/",
	"OSF00010104",
	"OSF00010105",
	"OSF00010106",
	"WCHAR_T",
	"UCS-4LE",
	"ISO-10646/UTF8/",
	"UTF-8",
	"UTF8",
	"ISO-IR-193",
	"OSF05010001",
	"ISO-10646/UTF-8/",
	"ISO-10646/UCS2/",
	"UCS-2",
	"UCS2",
	"OSF00010100",
	"OSF00010101",
	"OSF00010102",
	"UNICODEBIG",
	"UCS-2BE",
	"UCS-2LE",
	"UNICODELITTLE",
	"UTF-16",
	"UTF16",
	"UTF-16LE",
	"UTF-16BE",
	"UTF-32",
	"UTF32",
	"UTF-32LE",
	"UTF-32BE",
	"UTF-7",
	"UTF7",
	"UTF-7-IMAP",
};

std::string quoted(const std::string &s)
{
	std::string q = "\"";
	for (char c : s)
		q += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
	return q + "\"";
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2) {
		fputs("usage: pagetable out.cpp\n", stderr);
		return 2;
	}
	std::map<std::string, std::string> names = rawfont::gconvnames();
	long chars[256];
	for (const char *b : builtin)
		if (rawfont::iconvchars(b, chars) != "unknown")
			names.emplace(b, b);
	std::map<std::string, uint32_t> index; // set -> its place
	std::string sets, table, runs;
	uint32_t nruns = 0;
	for (const auto &n : names) {
		auto at = index.find(n.second);
		if (at == index.end()) {
			std::string why = rawfont::iconvchars(n.second, chars);
			uint32_t first = nruns;
			for (int b = 0; why.empty() && b < 256;) {
				int e = b;
				while (chars[b] >= 0 && e + 1 < 256 && chars[e + 1] == chars[b] + (e + 1 - b))
					e++;
				if (chars[b] >= 0) {
					runs += "\t" + std::to_string(b | (e - b) << 8) + ", " +
						std::to_string(chars[b]) + ",\n";
					nruns++;
				}
				b = e + 1;
			}
			at = index.emplace(n.second, static_cast<uint32_t>(index.size())).first;
			sets += "\t{" + quoted(n.second) + ", " + quoted(why) + ", " + std::to_string(first) + ", " +
				std::to_string(nruns - first) + "},\n";
		}
		table += "\t{" + quoted(n.first) + ", " + std::to_string(at->second) + "},\n";
	}
	std::string s = "// Made by pagetable from the build machine's iconv; do not edit.\n"
			"#include \"page/gconvtable.h\"\n\nnamespace rawfont {\n\n"
			"const GconvSet gconvsets[] = {\n" +
			sets + "};\nconst GconvName gconvtable[] = {\n" + table +
			"};\nconst size_t gconvtablesize = sizeof gconvtable / sizeof gconvtable[0];\n"
			"const uint32_t gconvruns[] = {\n" +
			runs + "\t0,\n};\n\n} // namespace rawfont\n";
	FILE *out = fopen(argv[1], "w");
	if (!out || fputs(s.c_str(), out) < 0 || fclose(out) != 0) {
		fprintf(stderr, "pagetable: cannot write %s\n", argv[1]);
		return 1;
	}
	return 0;
}
