// Every field a font writer sets, read back by what reads it: a BDF by
// X11's bdftopcf and pcf2bdf, and by rawfont; each field compared with
// the source, or with what the format defines it to be.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <tuple>

#include "named.h"

namespace {

using Args = std::vector<std::string>;

std::string at(const std::string &name)
{
	return fxdir() + "/" + name;
}

bool have(const std::string &prog)
{
	return runprog("/bin/sh", fxdir(), {"-c", "command -v " + prog}).status == 0;
}

// A BDF as the lines say: the XLFD, the properties, and each glyph.
struct BdfGlyph {
	long encoding = 0;
	int swidth = 0, dwidth = 0, w = 0, h = 0, x = 0, y = 0;
	std::vector<std::string> bitmap;
	// The ink, as (column, row) from the origin, row up.
	std::vector<std::pair<int, int>> ink() const
	{
		std::vector<std::pair<int, int>> v;
		for (size_t r = 0; r < bitmap.size(); r++) {
			unsigned long bits = std::stoul(bitmap[r], nullptr, 16);
			int n = static_cast<int>(bitmap[r].size()) * 4;
			for (int c = 0; c < w; c++)
				if (bits >> (n - 1 - c) & 1)
					v.emplace_back(x + c, y + h - 1 - static_cast<int>(r));
		}
		return v;
	}
};
struct Bdf {
	std::string font;
	int size[3] = {}, box[4] = {};
	size_t nprops = 0, chars = 0; // as STARTPROPERTIES and CHARS count them
	std::map<std::string, std::string> props;
	std::vector<BdfGlyph> glyphs;
};

Bdf parsebdf(const std::string &text)
{
	Bdf b;
	std::istringstream in(text);
	std::string line;
	bool inprops = false, inbitmap = false;
	while (std::getline(in, line)) {
		std::istringstream w(line);
		std::string key;
		w >> key;
		if (key == "ENDPROPERTIES")
			inprops = false;
		else if (inprops)
			b.props[key] = line.size() > key.size() ? line.substr(key.size() + 1) : "";
		else if (key == "FONT")
			b.font = line.substr(5);
		else if (key == "SIZE")
			w >> b.size[0] >> b.size[1] >> b.size[2];
		else if (key == "FONTBOUNDINGBOX")
			w >> b.box[0] >> b.box[1] >> b.box[2] >> b.box[3];
		else if (key == "STARTPROPERTIES")
			inprops = static_cast<bool>(w >> b.nprops);
		else if (key == "CHARS")
			w >> b.chars;
		else if (key == "STARTCHAR")
			b.glyphs.emplace_back();
		else if (key == "ENCODING")
			w >> b.glyphs.back().encoding;
		else if (key == "SWIDTH")
			w >> b.glyphs.back().swidth;
		else if (key == "DWIDTH")
			w >> b.glyphs.back().dwidth;
		else if (key == "BBX")
			w >> b.glyphs.back().w >> b.glyphs.back().h >> b.glyphs.back().x >> b.glyphs.back().y;
		else if (key == "BITMAP")
			inbitmap = true;
		else if (key == "ENDCHAR")
			inbitmap = false;
		else if (inbitmap)
			b.glyphs.back().bitmap.push_back(key);
	}
	return b;
}

std::string unquote(const std::string &s)
{
	return s.size() >= 2 && s.front() == '"' ? s.substr(1, s.size() - 2) : s;
}

// The XLFD's fields, the empty ones kept.
std::vector<std::string> xlfdfields(const std::string &name)
{
	std::vector<std::string> v;
	for (size_t at = 1, dash; at <= name.size(); at = dash + 1) {
		dash = name.find('-', at);
		if (dash == std::string::npos)
			dash = name.size();
		v.push_back(name.substr(at, dash - at));
	}
	return v;
}

// An X11 font of its own codes whose style the properties give.
std::string styled(const std::string &weight, const std::string &slant)
{
	return "STARTFONT 2.1\nFONT -test-Slanty-" + weight + "-" + slant +
	       "-Normal--8-80-75-75-C-80-ISO10646-1\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 -2\n"
	       "STARTPROPERTIES 8\nFAMILY_NAME \"Slanty\"\nWEIGHT_NAME \"" +
	       weight + "\"\nSLANT \"" + slant +
	       "\"\nFONT_ASCENT 6\nFONT_DESCENT 2\nSPACING \"C\"\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n"
	       "CHARS 3\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 5 6 1 0\nBITMAP\n"
	       "20\n50\n88\nF8\n88\n88\nENDCHAR\n"
	       "STARTCHAR g\nENCODING 103\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 4 5 2 -2\nBITMAP\n70\n90\n70\n10\n60\nENDCHAR\n"
	       "STARTCHAR bar\nENCODING 124\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 1 8 7 -2\nBITMAP\n"
	       "80\n80\n80\n80\n80\n80\n80\n80\nENDCHAR\nENDFONT\n";
}

// Each BDF written: its XLFD says what its properties say; its name, style,
// size and spacing are the source's; its box holds every glyph's and no
// more; each SWIDTH is its DWIDTH at the size; and bdftopcf, then pcf2bdf,
// give back every property, glyph, advance and pixel.
TEST(ReadBack, BdfEveryField)
{
	writefile(at("bolditalic.bdf"), styled("Bold", "I"));
	writefile(at("oblique.bdf"), styled("Medium", "O"));
	const struct {
		std::vector<std::string> args;
		const char *family, *weight, *slant, *spacing, *registry;
		int height, ascent;
		const char *name; // as rawfont names the BDF it wrote
	} cases[] = {
		{{"-c", "latin1", "bolditalic.bdf"},
		 "Slanty",
		 "Bold",
		 "I",
		 "C",
		 "ISO10646",
		 8,
		 6,
		 "Slanty Bold Italic"},
		{{"-c", "font", "oblique.bdf"}, "Slanty", "Medium", "O", "C", "ISO10646", 8, 6, "Slanty Oblique"},
		{{"-c", "latin1", "f.bdf"}, "f", "Medium", "R", "C", "ISO10646", 8, 6, "f Regular"},
		{{"-s", "10", "--proportional", "f.ttf"}, "f", "Medium", "R", "P", "ISO10646", 10, 8, "f Regular"},
		{{"-h", "3", "raw3"}, "raw3", "Medium", "R", "C", "FontSpecific", 3, 3, "raw3 Regular"},
	};
	bool tools = have("bdftopcf") && have("pcf2bdf");
	if (!tools && underci())
		ADD_FAILURE() << "bdftopcf or pcf2bdf is missing";
	int k = 0;
	for (const auto &c : cases) {
		std::string out = "rb" + std::to_string(k++) + ".bdf";
		SCOPED_TRACE(out + " of " + c.args.back());
		std::vector<std::string> args = {"-q", "-o", out};
		args.insert(args.end(), c.args.begin(), c.args.end());
		Result r = rawfontfx(args);
		ASSERT_EQ(r.status, 0) << r.err;
		Bdf b = parsebdf(readfile(at(out)));
		auto prop = [&b](const char *name) {
			auto it = b.props.find(name);
			EXPECT_NE(it, b.props.end()) << name;
			return it == b.props.end() ? std::string() : unquote(it->second);
		};
		// The XLFD, field by field, and the properties, from the source.
		std::vector<std::string> x = xlfdfields(b.font);
		ASSERT_EQ(x.size(), 14u) << b.font;
		const char *fields[] = {"FOUNDRY",          "FAMILY_NAME",     "WEIGHT_NAME", "SLANT",
					"SETWIDTH_NAME",    "ADD_STYLE_NAME",  "PIXEL_SIZE",  "POINT_SIZE",
					"RESOLUTION_X",     "RESOLUTION_Y",    "SPACING",     "AVERAGE_WIDTH",
					"CHARSET_REGISTRY", "CHARSET_ENCODING"};
		for (size_t i = 0; i < 14; i++)
			EXPECT_EQ(x[i], prop(fields[i])) << fields[i];
		EXPECT_EQ(prop("FAMILY_NAME"), c.family);
		EXPECT_EQ(prop("WEIGHT_NAME"), c.weight);
		EXPECT_EQ(prop("SLANT"), c.slant);
		EXPECT_EQ(prop("SPACING"), c.spacing);
		EXPECT_EQ(prop("CHARSET_REGISTRY"), c.registry);
		EXPECT_EQ(prop("CHARSET_ENCODING"), std::string(c.registry) == "ISO10646" ? "1" : "0");
		EXPECT_EQ(prop("PIXEL_SIZE"), std::to_string(c.height));
		EXPECT_EQ(prop("POINT_SIZE"), std::to_string(10 * c.height));
		EXPECT_EQ(prop("FONT_ASCENT"), std::to_string(c.ascent));
		EXPECT_EQ(prop("FONT_DESCENT"), std::to_string(c.height - c.ascent));
		EXPECT_EQ(b.size[0], c.height);
		EXPECT_EQ(b.size[1], std::stoi(prop("RESOLUTION_X")));
		EXPECT_EQ(b.size[2], std::stoi(prop("RESOLUTION_Y")));
		EXPECT_EQ(b.nprops, b.props.size());
		EXPECT_EQ(b.chars, b.glyphs.size());
		// The glyphs: the box holds each one's ink, which fills it; the
		// default character is one of them; SWIDTH is the advance at the
		// size (1000 an em of PIXEL_SIZE pixels at the resolution given).
		ASSERT_FALSE(b.glyphs.empty());
		int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
		long total = 0;
		bool dflt = false;
		for (const BdfGlyph &g : b.glyphs) {
			total += g.dwidth;
			dflt = dflt || std::to_string(g.encoding) == prop("DEFAULT_CHAR");
			EXPECT_EQ(g.swidth, g.dwidth * 1000 / c.height) << g.encoding;
			EXPECT_EQ(static_cast<int>(g.bitmap.size()), g.h) << g.encoding;
			auto ink = g.ink();
			if (g.w == 0)
				continue;
			int gx0 = 1 << 20, gy0 = 1 << 20, gx1 = -(1 << 20), gy1 = -(1 << 20);
			for (auto [px, py] : ink) {
				gx0 = std::min(gx0, px), gx1 = std::max(gx1, px + 1);
				gy0 = std::min(gy0, py), gy1 = std::max(gy1, py + 1);
			}
			EXPECT_EQ(gx0, g.x) << g.encoding; // the box is the ink's, tight
			EXPECT_EQ(gx1, g.x + g.w) << g.encoding;
			EXPECT_EQ(gy0, g.y) << g.encoding;
			EXPECT_EQ(gy1, g.y + g.h) << g.encoding;
			x0 = std::min(x0, g.x), x1 = std::max(x1, g.x + g.w);
			y0 = std::min(y0, g.y), y1 = std::max(y1, g.y + g.h);
		}
		EXPECT_TRUE(dflt) << prop("DEFAULT_CHAR");
		EXPECT_EQ(prop("AVERAGE_WIDTH"), std::to_string(10 * total / static_cast<long>(b.glyphs.size())));
		EXPECT_EQ(b.box[0], x1 - x0);
		EXPECT_EQ(b.box[1], y1 - y0);
		EXPECT_EQ(b.box[2], x0);
		EXPECT_EQ(b.box[3], y0);
		// rawfont reads it back by the name and style it wrote.
		Result back = rawfontfx({"-c", "font", out});
		EXPECT_NE(back.err.find("BDF font '" + std::string(c.name) + "', cell "), std::string::npos)
			<< back.err;
		if (!tools)
			continue;
		// X11's tools: every property as written, every glyph's code,
		// advance and ink.
		std::string pcf = out + ".pcf";
		Result t = runprog("/bin/sh", fxdir(), {"-c", "bdftopcf -o " + pcf + " " + out + " && pcf2bdf " + pcf});
		ASSERT_EQ(t.status, 0) << t.err;
		Bdf x11 = parsebdf(t.out);
		EXPECT_EQ(x11.font, b.font);
		for (const auto &[name, value] : b.props)
			EXPECT_EQ(x11.props[name], value) << name;
		ASSERT_EQ(x11.glyphs.size(), b.glyphs.size());
		for (size_t i = 0; i < b.glyphs.size(); i++) {
			EXPECT_EQ(x11.glyphs[i].encoding, b.glyphs[i].encoding);
			EXPECT_EQ(x11.glyphs[i].dwidth, b.glyphs[i].dwidth);
			auto a = x11.glyphs[i].ink(), w = b.glyphs[i].ink();
			std::sort(a.begin(), a.end());
			std::sort(w.begin(), w.end());
			EXPECT_TRUE(a == w) << b.glyphs[i].encoding;
		}
	}
}

} // namespace

namespace {

// kbd's listing of a PSF's table: the lines of the glyphs that list any.
std::string kbdtable(const std::string &file)
{
	Result t = runprog("/usr/bin/psfgettable", fxdir(), {file});
	EXPECT_EQ(t.status, 0) << t.err;
	std::string lines;
	for (size_t at = 0, nl; (nl = t.out.find('\n', at)) != std::string::npos; at = nl + 1)
		if (t.out[at] != '#' && t.out[nl - 1] != '\t')
			lines += t.out.substr(at, nl - at) + "\n";
	return lines;
}

// Under a page that gives a character to two codes, the table lists it
// once, at the first; the second code shows that glyph and lists no
// further character the page gives it; in the font's own order a
// character the table lists for two glyphs stays with both.
TEST(ReadBack, PsfTableOfACharacterAtTwoCodes)
{
	if (!have("psfgettable")) {
		if (underci())
			FAIL() << "psfgettable is missing";
		GTEST_SKIP() << "psfgettable is missing";
	}
	writefile(at("twice.uni"), "0x41 U+00C0\n0x42 U+00C0 U+00C1\n0x43 U+0100\n");
	Result r = rawfontfx({"-q", "-c", "twice.uni", "-o", "twice.psf", "p1t"});
	ASSERT_EQ(r.status, 0) << r.err;
	// (p1t: glyph g lists 255 - g, glyph 0x3f U+00C0, glyph 0x3e U+00C1)
	EXPECT_EQ(kbdtable("twice.psf"), "0x041\tU+00c0\n");
	std::string raw = rawfontfx({"-q", "-c", "font", "twice.psf"}).out;
	EXPECT_EQ(cell(raw, 0x42, 8), cell(raw, 0x41, 8));
	EXPECT_EQ(cell(raw, 0x41, 8), psfglyph(0x3f, 8));
	ASSERT_EQ(rawfontfx({"-q", "-c", "font", "-o", "own.psf", "p1t"}).status, 0);
	std::string own = kbdtable("own.psf");
	EXPECT_NE(own.find("0x0be\tU+0041\n"), std::string::npos) << own;        // glyph 190
	EXPECT_NE(own.find("0x0fa\tU+0005 U+0041\n"), std::string::npos) << own; // glyph 250, A again
}

// --header DIR/font.h with the source in another folder: the source
// includes the header by its name, the guard is the name's, and both
// build, and link with a program of their own, with DIR on the path.
TEST(ReadBack, CHeaderInAnotherFolder)
{
	for (const char *d : {"/hdr", "/hdr/include", "/hdr/src"})
		mkdir((fxdir() + d).c_str(), 0755);
	Result r = rawfontfx({"-q", "-a", "c", "--label", "glyphs", "-o", "hdr/src/font.c", "--header",
			      "hdr/include/font.h", "p1t"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string source = readfile(at("hdr/src/font.c")), header = readfile(at("hdr/include/font.h"));
	EXPECT_NE(source.find("\n#include \"font.h\"\n"), std::string::npos) << source.substr(0, 300);
	EXPECT_NE(header.find("\n#ifndef FONT_H\n#define FONT_H\n"), std::string::npos) << header;
	if (!have("gcc")) {
		if (underci())
			FAIL() << "gcc is missing";
		return;
	}
	writefile(at("hdr/main.c"),
		  "#include <stdio.h>\n#include \"font.h\"\n"
		  "int main(void) { printf(\"%d %d\\n\", GLYPHS_COUNT, glyphs[0x41][0]); return 0; }\n");
	Result b =
		runprog("/bin/sh", fxdir() + "/hdr",
			{"-c", "gcc -std=c99 -Wall -Wextra -pedantic -Werror -I include -o prog main.c src/font.c && "
			       "./prog"});
	EXPECT_EQ(b.status, 0) << b.err;
	std::string raw = rawfontfx({"-q", "p1t"}).out;
	EXPECT_EQ(b.out, "256 " + std::to_string(static_cast<unsigned char>(raw[0x41 * 8])) + "\n");
}

// Each .hex written, as Unifont's hex2bdf reads it: a glyph for each line,
// at its code point, 8 or 16 wide as its digits say, 16 rows of its
// digits; and rawfont reads the same glyphs back.
TEST(ReadBack, HexEveryGlyphThroughHex2bdf)
{
	if (!have("hex2bdf")) {
		if (underci())
			FAIL() << "hex2bdf is missing";
		GTEST_SKIP() << "hex2bdf is missing";
	}
	const std::vector<std::vector<std::string>> cases = {
		{"--cell-height", "16", "-c", "latin1", "-o", "rb8.hex", "p1t"},
		{"--cell-width", "16", "-c", "latin1", "-o", "rb16.hex", "f.hex"},
		{"-o", "rbown.hex", "f.hex"},
		{"-h", "16", "-o", "rbraw.hex", "raw3"},
	};
	for (std::vector<std::string> args : cases) {
		std::string out = args[args.size() - 2];
		SCOPED_TRACE(out);
		args.insert(args.begin(), "-q");
		Result r = rawfontfx(args);
		ASSERT_EQ(r.status, 0) << r.err;
		std::string hex = readfile(at(out));
		Result t = runprog("/usr/bin/hex2bdf", fxdir(), {}, hex);
		ASSERT_EQ(t.status, 0) << t.err;
		Bdf b = parsebdf(t.out);
		std::istringstream lines(hex);
		size_t n = 0;
		for (std::string line; std::getline(lines, line); n++) {
			ASSERT_LT(n, b.glyphs.size());
			const BdfGlyph &g = b.glyphs[n];
			size_t colon = line.find(':');
			std::string digits = line.substr(colon + 1);
			EXPECT_EQ(g.encoding, std::stol(line.substr(0, colon), nullptr, 16)) << line;
			EXPECT_EQ(g.dwidth, digits.size() == 64 ? 16 : 8) << line;
			ASSERT_EQ(g.bitmap.size(), 16u) << line;
			std::string rows;
			for (const std::string &row : g.bitmap)
				rows += row;
			for (char &ch : rows)
				ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
			EXPECT_EQ(rows, digits) << line;
		}
		EXPECT_EQ(n, b.glyphs.size());
		// rawfont reads back the glyphs it wrote, in the same order
		Result back = rawfontfx({"-q", "-c", "font", "--to", "hex", "-o", out + ".back.hex", out});
		ASSERT_EQ(back.status, 0) << back.err;
		EXPECT_TRUE(readfile(at(out + ".back.hex")) == hex);
	}
}

// An X11 font's SPACING as the BDF written says it: a proportional one
// ("P") keeps each glyph's advance, a monospaced ("M") or character cell
// ("C") one the font's width.
TEST(ReadBack, X11SpacingIntoTheBdf)
{
	for (auto [spacing, written, advance] : {std::tuple{"C", "C", 6}, {"M", "C", 6}, {"P", "P", 4}}) {
		SCOPED_TRACE(spacing);
		writefile(
			at("spacing.bdf"),
			"STARTFONT 2.1\nFONT -t-sp-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
			"FONTBOUNDINGBOX 8 8 0 -2\nSTARTPROPERTIES 5\nFONT_ASCENT 6\nFONT_DESCENT 2\nSPACING \"" +
				std::string(spacing) +
				"\"\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 2\n"
				"STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 3 2 0 0\nBITMAP\nE0\nA0\nENDCHAR\n"
				"STARTCHAR B\nENCODING 66\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 5 2 0 0\nBITMAP\nF8\n88\nENDCHAR\n"
				"ENDFONT\n");
		Result r = rawfontfx({"-q", "-c", "latin1", "-o", "spacing.out.bdf", "spacing.bdf"});
		ASSERT_EQ(r.status, 0) << r.err;
		Bdf b = parsebdf(readfile(at("spacing.out.bdf")));
		EXPECT_EQ(unquote(b.props["SPACING"]), written);
		ASSERT_FALSE(b.glyphs.empty());
		EXPECT_EQ(b.glyphs[0].encoding, 'A');
		EXPECT_EQ(b.glyphs[0].dwidth, advance);
	}
}

// The widths table of source text, without its comments.
std::string widths(const std::string &source)
{
	size_t at = source.find("_widths[");
	while (at != std::string::npos && source.compare(source.find(']', at), 5, "] = {") != 0)
		at = source.find("_widths[", at + 1);
	if (at == std::string::npos)
		return "";
	at = source.find('{', at);
	std::string v;
	for (size_t end = source.find("};", at), c; at < end; at = c + 2) {
		c = source.find("/*", at);
		v += source.substr(at, std::min(c, end) - at);
		if (c > end)
			break;
		c = source.find("*/", c);
	}
	return v;
}

// A GFX font read back: a proportional one with each glyph's advance, a
// monospaced one as one width, and the glyphs of a monospaced one where
// they were.
TEST(ReadBack, GfxAdvancesAndCells)
{
	for (auto [font, args] : {std::pair{"f.ttf", Args{"-s", "10", "--proportional"}}, {"p1t", Args{}}}) {
		SCOPED_TRACE(font);
		Args write = {"-q", "-a", "gfx", "-c", "ascii", "-n", "128", "-o", "back.gfx.h"};
		write.insert(write.end(), args.begin(), args.end());
		write.push_back(font);
		ASSERT_EQ(rawfontfx(write).status, 0);
		Args c = {"-q", "-a", "c", "--proportional", "-n", "128"};
		Args source = c, back = c;
		source.insert(source.end(), {"-c", "ascii"});
		source.insert(source.end(), args.begin(), args.end());
		source.push_back(font);
		back.insert(back.end(), {"-c", "font", "back.gfx.h"});
		std::string want = widths(rawfontfx(source).out), got = widths(rawfontfx(back).out);
		EXPECT_FALSE(want.empty());
		EXPECT_EQ(got, want);
		Result r = rawfontfx({"-c", "font", "-n", "128", "back.gfx.h"});
		EXPECT_EQ(r.err.find("proportional") != std::string::npos, !args.empty()) << r.err;
		if (args.empty()) {
			EXPECT_TRUE(r.out == rawfontfx({"-q", "-c", "ascii", "-n", "128", font}).out);
		}
	}
}

// The symbols of the source text as the object file gives them to the
// linker: the table and its widths global in read-only data, the widths
// right after the table's bytes; the sizes global constants.
TEST(ReadBack, SymbolsAsTheLinkerSeesThem)
{
	const struct {
		const char *dialect, *needs, *script; // the script prints nm's lines, or od65's exports
		bool sizes;                           // the sizes are symbols (C's are the header's macros)
	} tools[] = {
		{"gas", "as nm", "as -o o.o s.src && nm o.o", true},
		{"gas", "m68k-linux-gnu-as nm", "m68k-linux-gnu-as -o o.o s.src && nm o.o", true},
		{"motorola", "m68k-linux-gnu-as nm", "m68k-linux-gnu-as --mri -o o.o s.src && nm o.o", true},
		{"nasm", "nasm nm", "nasm -f elf64 -o o.o s.src && nm o.o", true},
		{"c", "gcc nm", "gcc -x c -std=c99 -c -o o.o s.src && nm o.o", false},
		{"ca65", "ca65 od65", "ca65 -o o.o s.src && od65 --dump-exports o.o", true},
	};
	const std::map<std::string, long> sizes = {{"glyphs_width", 8},
						   {"glyphs_height", 8},
						   {"glyphs_count", 256},
						   {"glyphs_bytes", 8},
						   {"glyphs_first", 0}};
	mkdir((fxdir() + "/syms").c_str(), 0755);
	for (const auto &t : tools) {
		SCOPED_TRACE(t.needs);
		std::istringstream need(t.needs);
		bool all = true;
		for (std::string p; need >> p;)
			all = all && have(p);
		if (!all) {
			if (underci())
				ADD_FAILURE() << "missing one of " << t.needs;
			continue;
		}
		Result r = rawfontfx(
			{"-q", "-a", t.dialect, "--proportional", "--label", "glyphs", "-o", "syms/s.src", "p1t"});
		ASSERT_EQ(r.status, 0) << r.err;
		Result n = runprog("/bin/sh", fxdir() + "/syms", {"-c", t.script});
		ASSERT_EQ(n.status, 0) << n.err;
		std::map<std::string, std::pair<char, long>> got; // name: its type and value
		std::istringstream lines(n.out);
		std::string name;
		for (std::string line; std::getline(lines, line);) {
			std::istringstream w(line);
			std::string a, b, c;
			w >> a >> b >> c;
			if (std::string(t.dialect) == "ca65") { // "Name: "x"", then its "Value: 0x..."
				if (a == "Name:")
					got[name = unquote(b)] = {'?', -1};
				else if (a == "Value:" && !name.empty())
					got[name].second = std::stol(b, nullptr, 16);
			} else if (!c.empty()) {
				got[c] = {b[0], std::stol(a, nullptr, 16)};
			}
		}
		ASSERT_TRUE(got.count("glyphs") && got.count("glyphs_widths")) << n.out;
		if (std::string(t.dialect) != "ca65") {
			EXPECT_EQ(got["glyphs"], std::make_pair('R', 0L)) << n.out;
			EXPECT_EQ(got["glyphs_widths"].first, 'R');
			EXPECT_GE(got["glyphs_widths"].second, 256 * 8);
			EXPECT_LT(got["glyphs_widths"].second, 256 * 8 + 32);
		}
		for (const auto &[s, v] : sizes) {
			if (!t.sizes) {
				EXPECT_EQ(got.count(s), 0u) << s;
				continue;
			}
			ASSERT_EQ(got.count(s), 1u) << s << "\n" << n.out;
			EXPECT_EQ(got[s].second, v) << s;
			if (std::string(t.dialect) != "ca65") {
				EXPECT_EQ(got[s].first, 'A') << s;
			}
		}
	}
}

} // namespace
