// rawfont: read a real font and write the raw layout that onoff reads.
// This file is the command line and the exit status, nothing else.
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "font.h"

using namespace rawfont;

namespace {

const char usageline[] =
	"Usage: rawfont [-tq] [-o FILE] [-c PAGE] [-n 128|256] [-s PIXELS] [-h ROWS] [--crop] "
	"[--sheet FILE.png] [--scale N] FONT\n";

const char helptext[] =
	"Read a console, X11, Unifont, TrueType, text or raw font and write the raw\n"
	"font that onoff reads: 128 or 256 glyphs 8 pixels wide, a byte a row.\n"
	"\n"
	"  -o, --output FILE     write to FILE (replaced only once it is whole)\n"
	"  -c, --codepage PAGE   what the codes mean: font, ascii, latin1, cp437,\n"
	"                        cp850 or koi8-r\n"
	"  -n, --glyphs 128|256  how many glyphs to write (256)\n"
	"  -s, --size PIXELS     TrueType and OpenType: the strike or pixel size\n"
	"  -h, --height ROWS     the input is a raw font of ROWS rows a glyph (1-64)\n"
	"  -t, --text            write the text drawing instead of raw bytes\n"
	"      --crop            keep what lies inside the cell of a glyph or font\n"
	"                        wider than 8, instead of refusing it\n"
	"      --sheet FILE.png  also draw the glyphs written as a PNG picture\n"
	"      --scale N         image pixels a font pixel on the sheet (1-8, 3)\n"
	"  -q, --quiet           no report on standard error\n"
	"      --help, --version\n"
	"\n"
	"FONT is a file, or - for standard input; it may be gzip-compressed.\n";

struct Options {
	std::string output, page, sheet, font;
	int glyphs = 256, size = 0, rows = 0, scale = 3;
	bool text = false, crop = false, quiet = false;
};

// A bad command line: the reason and the usage line, status 2.
int badusage(const std::string &why)
{
	fprintf(stderr, "rawfont: %s\n%s", why.c_str(), usageline);
	return 2;
}

bool number(const char *s, int lo, int hi, int &v)
{
	char *end = nullptr;
	long n = strtol(s, &end, 10);
	if (!*s || *end || n < lo || n > hi)
		return false;
	v = static_cast<int>(n);
	return true;
}

// The file name as it may stand in a comment line: no control characters.
std::string printable(std::string s)
{
	for (char &c : s)
		if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
			c = '?';
	return s;
}

// Reads, converts and writes; every failure is thrown as a Failure.
void convert(const Options &o)
{
	if (!o.text && (o.output.empty() || o.output == "-") && isatty(1))
		fail("will not write a raw font to a terminal: give -o FILE, or -t for the text drawing");
	std::string data = readinput(o.font);
	Font f = loadfont(data, o.font, o.rows, o.size);
	std::string page = o.page.empty() ? f.defaultpage : o.page;
	Cells c = makecells(f, page, o.glyphs, o.crop);
	std::string what = f.format + " font '" + f.name + "'";
	if (!o.sheet.empty())
		writeout(o.sheet, sheet(c, o.scale));
	writeout(o.output, o.text ? drawing(c, printable(what)) : rawbytes(c));
	if (o.quiet)
		return;
	fprintf(stderr, "rawfont: %s, cell %dx%d, code page %s\n", what.c_str(), c.width, c.height, page.c_str());
	if (!c.missing.empty())
		fprintf(stderr, "rawfont: no glyph (blank): %s\n", ranges(c.missing).c_str());
	if (!c.unfit.empty())
		fprintf(stderr, "rawfont: %s: %s\n", o.crop ? "cut to the cell" : "did not fit the cell (blank)",
			ranges(c.unfit).c_str());
	if (!o.text) {
		std::string file = o.output.empty() || o.output == "-" ? "FILE" : o.output;
		fprintf(stderr, "rawfont: convert it with: onoff -f -h %d %s\n", c.height, file.c_str());
	}
}

} // namespace

int main(int argc, char **argv)
{
	enum { crop = 256, sheet, scale, help, version };
	static const option longs[] = {
		{"output", required_argument, nullptr, 'o'}, {"codepage", required_argument, nullptr, 'c'},
		{"glyphs", required_argument, nullptr, 'n'}, {"size", required_argument, nullptr, 's'},
		{"height", required_argument, nullptr, 'h'}, {"text", no_argument, nullptr, 't'},
		{"quiet", no_argument, nullptr, 'q'},        {"crop", no_argument, nullptr, crop},
		{"sheet", required_argument, nullptr, sheet}, {"scale", required_argument, nullptr, scale},
		{"help", no_argument, nullptr, help},        {"version", no_argument, nullptr, version},
		{nullptr, 0, nullptr, 0},
	};
	Options o;
	opterr = 0;
	for (int c; (c = getopt_long(argc, argv, ":o:c:n:s:h:tq", longs, nullptr)) != -1;) {
		std::string arg = optarg ? optarg : "";
		switch (c) {
		case 'o': o.output = arg; break;
		case 'c':
			if (!knownpage(arg))
				return badusage("unknown code page '" + arg + "' (" + pagenames + ")");
			o.page = arg;
			break;
		case 'n':
			if (arg != "128" && arg != "256")
				return badusage("-n takes 128 or 256, not '" + arg + "'");
			o.glyphs = arg == "128" ? 128 : 256;
			break;
		case 's':
			if (!number(arg.c_str(), 1, 1000, o.size))
				return badusage("-s takes a pixel size from 1 to 1000, not '" + arg + "'");
			break;
		case 'h':
			if (!number(arg.c_str(), 1, 64, o.rows))
				return badusage("-h takes a height from 1 to 64, not '" + arg + "'");
			break;
		case 't': o.text = true; break;
		case 'q': o.quiet = true; break;
		case crop: o.crop = true; break;
		case sheet: o.sheet = arg; break;
		case scale:
			if (!number(arg.c_str(), 1, 8, o.scale))
				return badusage("--scale takes 1 to 8, not '" + arg + "'");
			break;
		case help: fputs(usageline, stdout); fputs(helptext, stdout); return fflush(stdout) ? 1 : 0;
		case version: puts("rawfont " RAWFONT_VERSION); return fflush(stdout) ? 1 : 0;
		case ':': return badusage(std::string("option '") + argv[optind - 1] + "' needs a value");
		default:
			return badusage(std::string("unknown option '") + (optopt ? std::string("-") + char(optopt) : argv[optind - 1]) + "'");
		}
	}
	if (optind == argc)
		return badusage("no font named");
	if (optind + 1 < argc)
		return badusage("one font at a time; also named: '" + std::string(argv[optind + 1]) + "'");
	o.font = argv[optind];

	std::string shown = o.font == "-" ? "standard input" : "'" + o.font + "'";
	try {
		convert(o);
	} catch (const Failure &e) {
		size_t at = e.msg.find("{}");
		std::string msg = at == std::string::npos ? shown + ": " + e.msg : e.msg.substr(0, at) + shown + e.msg.substr(at + 2);
		fprintf(stderr, "rawfont: %s\n", msg.c_str());
		return 1;
	} catch (const std::bad_alloc &) {
		fprintf(stderr, "rawfont: %s: out of memory\n", shown.c_str());
		return 1;
	}
	return 0;
}
