// rawfont: read a real font and write the raw layout that onoff reads, a
// text drawing, a picture or source text.  This file is the command line
// and the exit status: every option is taken and checked here once, into
// the request that the run (run.cpp) takes resolved.
#include <getopt.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "run.h"

using namespace rawfont;

namespace {

// Every option once: getopt's table, the usage line, the help text and
// the switch in main all come from here.
namespace opt {
enum Id {
	output = 'o',
	codepage = 'c',
	glyphs = 'n',
	size = 's',
	height = 'h',
	width = 'w',
	text = 't',
	quiet = 'q',
	asmout = 'a',
	crop = 256,
	from,
	fallback,
	drawboxes,
	nodrawboxes,
	cellheight,
	cellwidth,
	raise,
	proportional,
	sheet,
	scale,
	grid,
	bits,
	columns,
	label,
	range,
	scanrows,
	section,
	align,
	header,
	progmem,
	to,
	listpages,
	shifted,
	bpp,
	autohint,
	compress,
	help,
	version
};
} // namespace opt
struct Opt {
	const char *name;
	int id;
	const char *arg; // null: no value
	const char *help;
};
const Opt opts[] = {
	{"output", opt::output, "FILE", "write to FILE (replaced only once it is whole)"},
	{"codepage", opt::codepage, "PAGE",
	 "what the codes mean: PAGES, a machine map, a map\nfile (MAPENDINGS) or a single-byte\ncharset of iconv"},
	{"from", opt::from, "PAGE", "what the font's own codes mean, where it does not say"},
	{"draw-boxes", opt::drawboxes, nullptr,
	 "draw box drawing and block characters to the cell's\nedges (the default for outlines)"},
	{"no-draw-boxes", opt::nodrawboxes, nullptr, "take them from the font, as for bitmap fonts"},
	{"fallback", opt::fallback, "FONT",
	 "take the characters the font lacks from FONT (may be\ngiven again: the first that has one)"},
	{"list-codepages", opt::listpages, nullptr, "list every PAGE that -c and --from take"},
	{"glyphs", opt::glyphs, "N",
	 "how many glyphs to write: 128 or 256 (256); for a font\nfile or -t 1 up to the font's glyphs, or 512 (all it\nholds)"},
	{"size", opt::size, "PIXELS",
	 "TrueType, OpenType, Windows fonts: the strike or pixel\nsize (default: the largest that fits the cell)"},
	{"height", opt::height, "ROWS", "the input is a raw font of ROWS rows a glyph (1-64)"},
	{"grid", opt::grid, "WxH",
	 "the input is a PNG picture of glyphs in 16 columns of\ncells W pixels wide and H high (1-32 x 1-64)"},
	{"shifted", opt::shifted, "N", "the input is a listing of onoff -s N: each row moved\nback N columns left"},
	{"width", opt::width, "PIXELS",
	 "with -h: the raw font's width (1-32, 8), a row taking\n(PIXELS + 7) / 8 bytes"},
	{"cell-height", opt::cellheight, "N",
	 "the cell's rows (1-64; default: the font's own); a smaller\ncell loses the rows blank in every glyph first"},
	{"cell-width", opt::cellwidth, "N",
	 "the cell's pixels a row (1-32; default: 8, or the\nfont's own where it is wider)"},
	{"raise", opt::raise, "N", "move every glyph N rows up (-32 to 32; down where\nnegative)"},
	{"proportional", opt::proportional, nullptr,
	 "keep each glyph's advance: with --asm, a table of\nwidths beside the glyphs"},
	{"text", opt::text, nullptr, "write the text drawing instead of raw bytes"},
	{"to", opt::to, "FORMAT", "write a font file of FORMATS (default: by the\nname of -o: ENDINGS, each also .gz)"},
	{"asm", opt::asmout, "DIALECT", "write source text in DIALECTS"},
	{"bits", opt::bits, "msb|lsb", "with --asm: where a byte's first pixel goes"},
	{"columns", opt::columns, nullptr, "with --asm: column bytes, 8 rows a band"},
	{"label", opt::label, "NAME", "with --asm: the table's symbol"},
	{"range", opt::range, "FIRST[-LAST]", "with --asm: only the glyphs of those codes"},
	{"scanrows", opt::scanrows, nullptr, "with --asm: row 0 of every glyph, then row 1, ..."},
	{"section", opt::section, "NAME", "with --asm: the data's section (default: the\nassembler's read-only data)"},
	{"align", opt::align, "N", "with --asm: the table on an address that N divides\n(a power of two up to 4096)"},
	{"header", opt::header, "FILE",
	 "with --asm c: also write the header for the source\nto FILE, which the source includes"},
	{"progmem", opt::progmem, nullptr, "with --asm c: the tables in AVR's program memory"},
	{"crop", opt::crop, nullptr,
	 "keep what lies inside the cell of a font wider than\n--cell-width, instead of refusing it"},
	{"sheet", opt::sheet, "FILE.png", "also draw the glyphs written as a PNG picture"},
	{"scale", opt::scale, "N", "image pixels a font pixel on the sheet (1-8, 3)"},
	{"bpp", opt::bpp, "N",
	 "outlines and grey bitmaps in levels of N bits (1, 2,\n4 or 8; 1: black and white), for --to lvgl and\nlvgl-bin"},
	{"autohint", opt::autohint, nullptr, "draw outlines through FreeType's autohinter"},
	{"compress", opt::compress, nullptr, "with --to lvgl or lvgl-bin: run-length coded bitmaps\n(--bpp 2 or 4)"},
	{"quiet", opt::quiet, nullptr, "no report on standard error"},
	{"help", opt::help, nullptr, "this text"},
	{"version", opt::version, nullptr, "the version"},
};

// The usage line: the options without a value that have a letter
// together, then every other one in the table's order.
std::string usageline()
{
	std::string flags, rest;
	for (const Opt &o : opts) {
		bool letter = o.id < 256;
		if (letter && !o.arg)
			flags += static_cast<char>(o.id);
		else
			rest += std::string(" [") +
				(letter ? std::string("-") + static_cast<char>(o.id) : std::string("--") + o.name) +
				(o.arg ? std::string(" ") + o.arg : "") + "]";
	}
	return "Usage: rawfont [-" + flags + "]" + rest + " FONT\n";
}

// Text in lines of at most 72 columns, broken between words.
std::string wrapped(const std::string &text)
{
	std::string s, line;
	for (size_t at = 0, end; at < text.size(); at = end + 1) {
		end = std::min(text.find(' ', at), text.size());
		std::string word = text.substr(at, end - at);
		if (!line.empty() && line.size() + 1 + word.size() > 72) {
			s += line + "\n";
			line.clear();
		}
		line += (line.empty() ? "" : " ") + word;
	}
	return s + line + "\n";
}

std::string helptext()
{
	std::string s = wrapped("Read a font (" + readernames() +
				"; or a raw font, with -h) and write the raw font that onoff reads: 128 or 256 "
				"glyphs 8 pixels wide, a byte a row (or as wide as the font, up to 32 pixels, in "
				"(width + 7) / 8 bytes a row); or its text drawing, a font file (" +
				outputnames("--to") + ") or source text (" + outputnames("--asm") + ").") +
			"\n";
	for (const Opt &o : opts) {
		std::string left = o.id < 256 ? std::string("  -") + static_cast<char>(o.id) + ", " : "      ";
		left += std::string("--") + o.name + (o.arg ? std::string(" ") + o.arg : "");
		left.resize(std::max<size_t>(left.size() + 2, 26), ' ');
		std::string h = o.help;
		for (auto [name, value] : {std::pair{"PAGES", ourpages()},
					   {"MAPENDINGS", mapfileendings()},
					   {"DIALECTS", outputnames("--asm")},
					   {"FORMATS", outputnames("--to")},
					   {"ENDINGS", outputendings()}})
			if (size_t at = h.find(name); at != std::string::npos)
				h.replace(at, strlen(name), value);
		for (size_t nl = 0; (nl = h.find('\n', nl)) != std::string::npos; nl += 27)
			h.replace(nl, 1, "\n" + std::string(26, ' '));
		s += left + h + "\n";
	}
	return s + "\nFONT is a file, or - for standard input; it may be gzip-compressed.\n";
}

// The command line as it is taken: the request, and what the checks of
// options that go together need to know of how it was given.
struct Options {
	Request r;
	const Output *to = nullptr, *source = nullptr; // --to, --asm
	std::string glyphsarg;
	bool text = false, listing = false, asmonly = false, pagegiven = false;
	bool widthgiven = false, bitsgiven = false, labelgiven = false, rangegiven = false, scalegiven = false;
};

// The options that take a number: its bounds, where it goes, and the
// start of the message that refuses another.
struct Numeric {
	int id, lo, hi;
	int Request::*to;
	const char *says;
};
const Numeric numerics[] = {
	{opt::size, 1, 1000, &Request::size, "-s takes a pixel size from "},
	{opt::height, 1, maxrows, &Request::rows, "-h takes a height from "},
	{opt::width, 1, maxwidth, &Request::width, "-w takes a width from "},
	{opt::cellheight, 1, maxrows, &Request::cellheight, "--cell-height takes "},
	{opt::cellwidth, 1, maxwidth, &Request::cellwidth, "--cell-width takes "},
	{opt::raise, -32, 32, &Request::raise, "--raise takes "},
	{opt::shifted, 0, 31, &Request::shifted, "--shifted takes a shift of onoff -s from "},
	{opt::scale, 1, 8, &Request::scale, "--scale takes "},
};

// A bad command line: the reason and where to look, status 2.
int badusage(const std::string &why)
{
	fprintf(stderr, "rawfont: %s\nTry 'rawfont --help'.\n", why.c_str());
	return 2;
}

// s as a whole number from lo to hi, into v.
bool wholenumber(const char *s, int lo, int hi, int &v, int base = 10)
{
	char *end = nullptr;
	long n = strtol(s, &end, base);
	if (!*s || *end || n < lo || n > hi)
		return false;
	v = static_cast<int>(n);
	return true;
}

// "FIRST-LAST" or a single code, each decimal or 0x hexadecimal.
bool coderange(const std::string &s, int &first, int &last)
{
	size_t dash = s.find('-', 1);
	std::string a = s.substr(0, dash), b = dash == std::string::npos ? a : s.substr(dash + 1);
	return wholenumber(a.c_str(), 0, 255, first, 0) && wholenumber(b.c_str(), 0, 255, last, 0) && first <= last;
}

// A section's name: letters, digits, '_', '.' and '$', which every
// assembler takes in its directive.
bool sectionname(const std::string &s)
{
	for (char ch : s)
		if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
		      strchr("_.$", ch)))
			return false;
	return !s.empty() && s.size() <= 64;
}

// The status after writing a list to standard output: 1 where it failed.
int flushed()
{
	return fflush(stdout) || ferror(stdout) ? 1 : 0;
}

// What takeoption and together give where the run goes on, in place of
// a status to exit with.
constexpr int goon = -1;

int sourceoption(int c, const std::string &arg, char **argv, Options &o);

// The options whose value, left empty (as a variable of a script that is
// not set), would be taken for none or for a name it is not; the others
// refuse it as they refuse any value they do not take.
const struct {
	int id;
	const char *says;
} named[] = {
	{opt::output, "-o names a file, or - for standard output"},
	{opt::codepage, "-c names a code page"},
	{opt::from, "--from names a code page"},
	{opt::fallback, "--fallback names a font"},
	{opt::glyphs, "-n takes a count of glyphs"},
	{opt::sheet, "--sheet names a file, or - for standard output"},
};

// Takes one option into o: goon, or the status to exit with.
int takeoption(int c, const std::string &arg, char **argv, Options &o)
{
	Request &r = o.r;
	for (const auto &n : named)
		if (c == n.id && arg.empty())
			return badusage(std::string(n.says) + ", not ''");
	for (const Numeric &n : numerics)
		if (c == n.id) {
			if (!wholenumber(arg.c_str(), n.lo, n.hi, r.*n.to))
				return badusage(n.says + std::to_string(n.lo) + " to " + std::to_string(n.hi) +
						", not '" + arg + "'");
			o.scalegiven = o.scalegiven || c == opt::scale;
			o.widthgiven = o.widthgiven || c == opt::width;
			return goon;
		}
	switch (c) {
	case opt::output: r.output = arg; break;
	case opt::fallback: r.fallbacks.push_back(arg); break;
	case opt::drawboxes: r.boxes = Layout::drawnboxes; break;
	case opt::nodrawboxes: r.boxes = Layout::fontboxes; break;
	case opt::codepage:
	case opt::from: try { (c == opt::from ? r.from : r.page) = findpage(arg);
		} catch (const Failure &e) {
			if (!ismapfile(arg))
				return badusage(e.msg);
			fprintf(stderr, "rawfont: %s\n", e.msg.c_str()); // a map file that cannot be read
			return 1;
		}
		break;
	case opt::listpages: o.listing = true; break;
	case opt::glyphs: o.glyphsarg = arg; break;
	case opt::to:
		o.to = findoutput("--to", arg);
		if (!o.to)
			return badusage("--to takes " + outputnames("--to") + ", not '" + arg + "'" +
					nearmiss(arg, outputnames("--to"), ", "));
		break;
	case opt::text: o.text = true; break;
	case opt::quiet: r.quiet = true; break;
	case opt::crop: r.crop = true; break;
	case opt::bpp:
		if (arg != "1" && arg != "2" && arg != "4" && arg != "8")
			return badusage("--bpp takes 1, 2, 4 or 8, not '" + arg + "'");
		r.rendering.bpp = std::stoi(arg);
		break;
	case opt::autohint: r.rendering.autohint = true; break;
	case opt::compress: r.compress = true; break;
	case opt::proportional: r.proportional = true; break;
	case opt::sheet: r.sheet = arg; break;
	case opt::grid: {
		size_t x = arg.find('x');
		if (x == std::string::npos || !wholenumber(arg.substr(0, x).c_str(), 1, maxwidth, r.grid.width) ||
		    !wholenumber(arg.substr(x + 1).c_str(), 1, maxrows, r.grid.height))
			return badusage("--grid takes WxH, a width from 1 to " + std::to_string(maxwidth) +
					" and a height from 1 to " + std::to_string(maxrows) + ", not '" + arg + "'");
		break;
	}
	default: return sourceoption(c, arg, argv, o);
	}
	return goon;
}

// The options of source text, and the ones that end the run at once:
// goon, or the status to exit with.
int sourceoption(int c, const std::string &arg, char **argv, Options &o)
{
	Source &src = o.r.src;
	switch (c) {
	case opt::asmout:
		o.source = findoutput("--asm", arg);
		if (!o.source)
			return badusage("unknown dialect '" + arg + "' (" + outputnames("--asm") + ")" +
					nearmiss(arg, outputnames("--asm"), ", "));
		break;
	case opt::bits:
		if (lower(arg) != "msb" && lower(arg) != "lsb")
			return badusage("--bits takes msb or lsb, not '" + arg + "'");
		src.msb = lower(arg) == "msb";
		o.asmonly = o.bitsgiven = true;
		break;
	case opt::columns: src.columns = o.asmonly = true; break;
	case opt::scanrows: src.scanrows = o.asmonly = true; break;
	case opt::label:
		src.label = arg;
		o.asmonly = o.labelgiven = true;
		break;
	case opt::range:
		if (!coderange(arg, src.first, src.last))
			return badusage("--range takes FIRST-LAST or one code, codes from 0 to 255, not '" + arg + "'");
		o.asmonly = o.rangegiven = true;
		break;
	case opt::section:
		if (!sectionname(arg))
			return badusage("--section takes a name of letters, digits, _, . and $ (at most 64), not '" +
					arg + "'");
		src.section = arg;
		o.asmonly = true;
		break;
	case opt::align:
		if (!wholenumber(arg.c_str(), 1, 4096, src.align) || (src.align & (src.align - 1)))
			return badusage("--align takes a power of two from 1 to 4096, not '" + arg + "'");
		o.asmonly = true;
		break;
	case opt::header:
		if (isstdio(arg))
			return badusage("--header names a file: the source goes to -o");
		src.headerpath = arg;
		o.asmonly = true;
		break;
	case opt::progmem: src.progmem = o.asmonly = true; break;
	case opt::help:
		fputs(usageline().c_str(), stdout);
		fputs(helptext().c_str(), stdout);
		return flushed();
	case opt::version: puts("rawfont " RAWFONT_VERSION); return flushed();
	case ':': return badusage(std::string("option '") + argv[optind - 1] + "' needs a value");
	default:
		return badusage(std::string("unknown option '") +
				(optopt ? std::string("-") + char(optopt) : argv[optind - 1]) + "'");
	}
	return goon;
}

// The output that -o gets: --to's, the drawing, the dialect's, else the
// font file its name's ending asks for, else the raw font.
int chooseoutput(Options &o)
{
	Request &r = o.r;
	if (o.source && o.text)
		return badusage("--asm and --text are two outputs: give one");
	if (o.to && (o.text || o.source))
		return badusage("--to writes a font file: not with -t or --asm, which write text");
	r.out = o.to ? o.to : o.text ? &outputof(Output::textdrawing) : o.source ? o.source : nullptr;
	if (!r.out && !isstdio(r.output))
		r.out = outputfor(r.output);
	if (!r.out)
		r.out = &outputof(Output::raw);
	if (o.glyphsarg.empty())
		r.count = r.out->everyglyph ? 0 : 256;
	else if (r.out->everyglyph) {
		if (!wholenumber(o.glyphsarg.c_str(), 1, r.out->most, r.count))
			return badusage("-n takes a count of glyphs from 1, not '" + o.glyphsarg + "'");
	} else if (o.glyphsarg != "128" && o.glyphsarg != "256")
		return badusage("-n takes 128 or 256, not '" + o.glyphsarg +
				"' (a font file, such as -o FILE.psf, or -t takes any count)");
	else
		r.count = o.glyphsarg == "128" ? 128 : 256;
	return goon;
}

// The outputs that hold levels of grey (--bpp), and coded bitmaps
// (--compress): goon, or the status to exit with.
int levels(const Request &r)
{
	const Output &o = *r.out;
	std::string name = std::string(o.option) + (o.kind == Output::textdrawing ? "" : std::string(" ") + o.name);
	int bpp = r.rendering.bpp;
	if (bpp > 1 && !o.levels)
		return badusage("--bpp " + std::to_string(bpp) + ": " + name +
				" holds one bit a pixel (--to lvgl and lvgl-bin hold levels)");
	if (bpp > 1 && !r.sheet.empty())
		return badusage("--bpp " + std::to_string(bpp) + ": --sheet draws one bit a pixel");
	if (r.compress && !o.levels)
		return badusage("--compress goes with --to lvgl or lvgl-bin");
	if (r.compress && bpp != 2 && bpp != 4)
		return badusage("--compress takes --bpp 2 or 4: LVGL decodes no other depth that rawfont draws");
	return goon;
}

// The options that go together, and the one font: goon, or the
// status to exit with.
int together(int argc, char **argv, Options &o)
{
	Request &r = o.r;
	Source &src = r.src;
	if (o.asmonly && !o.source)
		return badusage(
			"--align, --bits, --columns, --header, --label, --progmem, --range, --scanrows and --section go with --asm");
	if (o.scalegiven && r.sheet.empty())
		return badusage("--scale goes with --sheet");
	if (int status = chooseoutput(o); status >= 0)
		return status;
	if (int status = levels(r); status >= 0)
		return status;
	if (r.grid.width && r.rows)
		return badusage("--grid and -h are two inputs: give one");
	if (r.shifted >= 0 && (r.rows || r.grid.width))
		return badusage("--shifted reads a listing of onoff: not with -h or --grid");
	if (o.widthgiven && !r.rows)
		return badusage("-w goes with -h: the width of a raw font");
	if (src.columns && src.scanrows)
		return badusage("--columns and --scanrows are two layouts: give one");
	src.dialect = r.out->dialect;
	if (src.dialect) {
		std::string why = o.labelgiven ? badlabel(*src.dialect, src.label) : "";
		if (why.empty())
			why = refused(src);
		if (!why.empty())
			return badusage(why);
	}
	if (optind == argc)
		return badusage("no font named");
	if (optind + 1 < argc)
		return badusage("one font at a time; also named: '" + std::string(argv[optind + 1]) + "'");
	r.font = argv[optind];
	if (src.columns && !o.bitsgiven) // column bytes: the top pixel in bit 0
		src.msb = false;
	if (src.dialect && !o.labelgiven)
		src.label = labelfor(r.font);
	if (src.dialect && !o.rangegiven) // every glyph written
		src.last = r.count - 1;
	return goon;
}

} // namespace

int main(int argc, char **argv)
{
	// A file-size limit is a failed write, which removes its temporary
	// file, not a signal that leaves it behind.
	signal(SIGXFSZ, SIG_IGN);
	std::vector<option> longs;
	std::string shorts = ":";
	for (const Opt &o : opts) {
		longs.push_back({o.name, o.arg ? required_argument : no_argument, nullptr, o.id});
		if (o.id < 256)
			shorts += std::string(1, static_cast<char>(o.id)) + (o.arg ? ":" : "");
	}
	longs.push_back({nullptr, 0, nullptr, 0});
	Options o;
	opterr = 0;
	for (int c; (c = getopt_long(argc, argv, shorts.c_str(), longs.data(), nullptr)) != -1;)
		if (int status = takeoption(c, optarg ? optarg : "", argv, o); status >= 0)
			return status;
	if (o.listing) {
		fputs(pagelist().c_str(), stdout);
		return flushed();
	}
	if (int status = together(argc, argv, o); status >= 0)
		return status;
	const Request &r = o.r;
	std::string shown = r.font == "-" ? "standard input" : "'" + r.font + "'";
	try {
		run(r);
	} catch (const Failure &e) {
		fprintf(stderr, "rawfont: %s: %s\n", e.file.empty() ? shown.c_str() : ("'" + e.file + "'").c_str(),
			e.msg.c_str());
		return e.status;
	} catch (const std::bad_alloc &) {
		fprintf(stderr, "rawfont: %s: out of memory\n", shown.c_str());
		return 1;
	}
	return 0;
}
