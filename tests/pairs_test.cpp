// Options in pairs: each option beside each other option that changes
// the same output.  The pair is the same in either order; a pair of
// options each taken alone is taken, but for the pairs that are refused
// as two answers to one question; and what the pair writes, read back, is
// the cells that its options of the cells give alone, in the output that
// its other option chooses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "named.h"

namespace {

using Args = std::vector<std::string>;

// An option and its value, whether it changes the cells (else only the
// output they go to, or what is said), and whether what it writes reads
// back as the cells in their codes' order.
struct Option {
	Args args;
	bool cells, readable = true;
};
const Option options[] = {
	{{"--raise", "1"}, true},
	{{"--cell-height", "10"}, true},
	{{"--cell-width", "12"}, true},
	{{"-c", "latin1"}, true},
	{{"--from", "cp437"}, true},
	{{"--fallback", "f.bdf"}, true},
	{{"-n", "128"}, true},
	{{"--crop"}, true},
	{{"--draw-boxes"}, true},
	{{"--no-draw-boxes"}, true},
	{{"-q"}, false},
	{{"-t"}, false},
	{{"-o", "o.psf"}, false},
	{{"-o", "o.bdf"}, false, false}, // a BDF holds the glyphs by character
	{{"--to", "psf2"}, false},
	{{"-a", "c"}, false},
	{{"-a", "ca65"}, false},
	{{"--proportional"}, false},
	{{"--sheet", "s.png"}, false},
	{{"--scale", "2"}, false},
	{{"--label", "glyphs"}, false},
	{{"--bits", "lsb"}, false},
	{{"--columns"}, false},
	{{"--scanrows"}, false},
	{{"--range", "0x41-0x5a"}, false, false}, // those glyphs alone
	{{"--align", "16"}, false},
	{{"--header", "x.h"}, false},
};

// The files a run may write, beside standard output.
const char *const files[] = {"o.psf", "o.bdf", "s.png", "x.h"};

struct Outcome {
	int status = 0;
	std::string out, err;
	std::map<std::string, std::string> wrote;
	bool operator==(const Outcome &o) const
	{
		return status == o.status && out == o.out && err == o.err && wrote == o.wrote;
	}
};

Outcome run(const Args &args)
{
	for (const char *f : files)
		unlink((fxdir() + "/" + f).c_str());
	Args all = args;
	all.push_back("p1t");
	Result r = rawfontfx(all);
	Outcome o{r.status, r.out, r.err, {}};
	for (const char *f : files)
		if (access((fxdir() + "/" + f).c_str(), R_OK) == 0)
			o.wrote[f] = readfile(fxdir() + "/" + f);
	return o;
}

Args join(const Args &a, const Args &b)
{
	Args v = a;
	v.insert(v.end(), b.begin(), b.end());
	return v;
}

std::string shown(const Args &a)
{
	std::string s;
	for (const std::string &w : a)
		s += (s.empty() ? "" : " ") + w;
	return s;
}

// The pairs refused, by the first word of each option, and what says so.
const std::map<std::pair<std::string, std::string>, std::string> refusals = {
	{{"-t", "--to"}, "--to writes a font file: not with -t or --asm"},
	{{"-t", "-a"}, "--asm and --text are two outputs: give one"},
	{{"--to", "-a"}, "--to writes a font file: not with -t or --asm"},
	{{"-a", "-a"}, ""},                             // the later dialect stands: not a pair of two options
	{{"-o", "-o"}, ""},                             // the later output stands
	{{"--columns", "--scanrows"}, "go with --asm"}, // and beside it, are two layouts (below)
	{{"-a ca65", "--header"}, "--header and --progmem go with --asm c"},
};

bool refusedpair(const Args &a, const Args &b, std::string &why)
{
	for (const auto &[k, v] : refusals)
		if ((k.first == a[0] && k.second == b[0]) || (k.first == b[0] && k.second == a[0]) ||
		    (k.first == shown(a) && k.second == b[0]) || (k.first == shown(b) && k.second == a[0])) {
			why = v;
			return true;
		}
	return false;
}

// What goes with what: an option that needs another alone is refused, and
// taken beside it.
bool needs(const Args &a, const Args &b)
{
	static const std::set<std::string> source = {"--label", "--bits",  "--columns", "--scanrows",
						     "--range", "--align", "--header"};
	return (a[0] == "--scale" && b[0] == "--sheet") || (source.count(a[0]) && b[0] == "-a");
}

// The cells a run wrote, read back by rawfont as a raw font: its standard
// output where it is raw bytes, else the file or text it wrote (or the
// sheet) read again in the font's own order, as many glyphs as it has, in
// the cell asked for (a font file and the drawing keep the font's own
// width).
std::string readback(const Args &pair, const Outcome &o, const char *sheet = nullptr)
{
	Args back = {"-q", "-c", "font", "-n", "256"};
	bool raw = !sheet;
	for (size_t i = 0; i < pair.size(); i++) {
		if (pair[i] == "-n")
			back[4] = pair[i + 1];
		if (pair[i] == "--cell-width")
			back.insert(back.end(), {pair[i], pair[i + 1]});
		raw = raw && pair[i] != "-t" && pair[i] != "-a" && pair[i] != "-o" && pair[i] != "--to";
	}
	if (raw)
		return o.out;
	std::string text = sheet ? o.wrote.at(sheet) : o.wrote.count("o.psf") ? o.wrote.at("o.psf") : o.out;
	writefile(fxdir() + "/back.in", text);
	back.push_back("back.in");
	Result b = rawfontfx(back);
	EXPECT_EQ(b.status, 0) << shown(pair) << ": " << b.err;
	return b.out;
}

// One option of the table beside each later one: a test each, which run
// side by side.
class OptionPairs : public ::testing::TestWithParam<size_t> {};

TEST_P(OptionPairs, EachBesideEachOther)
{
	const size_t i = GetParam();
	std::map<size_t, Outcome> alone;
	for (size_t k = i; k < std::size(options); k++)
		alone[k] = run(options[k].args);
	for (size_t j = i + 1; j < std::size(options); j++) {
		const Args &a = options[i].args, &b = options[j].args;
		Args ab = join(a, b), ba = join(b, a);
		SCOPED_TRACE(shown(ab));
		Outcome one = run(ab);
		std::string why;
		if (refusedpair(a, b, why)) {
			if (!why.empty()) {
				EXPECT_EQ(one.status, 2);
				EXPECT_NE(one.err.find(why), std::string::npos) << one.err;
			}
			continue;
		}
		Outcome two = run(ba);
		EXPECT_TRUE(one == two) << "in the other order: " << two.status << " " << two.err;
		// One refused alone, and not for want of the other: the pair
		// is refused for it (or for the other's refusal) too.
		std::vector<const Outcome *> refused;
		for (auto [k, x, y] : {std::tuple{i, &a, &b}, {j, &b, &a}})
			if (alone[k].status != 0 && !needs(*x, *y))
				refused.push_back(&alone[k]);
		if (!refused.empty()) {
			EXPECT_TRUE(std::any_of(
				refused.begin(), refused.end(),
				[&one](const Outcome *r) { return r->status == one.status && r->err == one.err; }))
				<< one.status << " " << one.err;
			continue;
		}
		EXPECT_EQ(one.status, 0) << one.err;
		if (one.status != 0)
			continue;
		// Read back, the cells of the pair's options of the cells alone.
		Args cellsonly;
		for (const Args *x : {&a, &b})
			if (options[x == &a ? i : j].cells)
				cellsonly = join(cellsonly, *x);
		Outcome want = run(join({"-q"}, cellsonly));
		ASSERT_EQ(want.status, 0) << want.err;
		if (options[i].readable && options[j].readable) {
			EXPECT_TRUE(readback(ab, one) == want.out);
		}
		// A sheet shows the same cells.
		if (one.wrote.count("s.png")) {
			EXPECT_TRUE(readback(ab, one, "s.png") == want.out);
		}
	}
}
INSTANTIATE_TEST_SUITE_P(Each, OptionPairs, ::testing::Range(size_t{0}, std::size(options) - 1));

// The pairs whose options meet, each against its own expectation.
TEST(OptionPairsThatMeet, EachAgainstItsExpectation)
{
	// -t beside -o NAME.psf: the drawing, to that file.
	Outcome t = run({"-q", "-t", "-o", "o.psf"});
	ASSERT_EQ(t.status, 0) << t.err;
	EXPECT_EQ(t.wrote["o.psf"].compare(0, 1, ";"), 0) << t.wrote["o.psf"].substr(0, 40);
	EXPECT_NE(t.wrote["o.psf"].find("\nheight 8\nglyphs 256\n"), std::string::npos);
	// --to beside -o NAME.bdf: --to's format.
	Outcome to = run({"-q", "--to", "psf2", "-o", "o.psf"});
	EXPECT_EQ(to.wrote["o.psf"].substr(0, 4), "\x72\xb5\x4a\x86");
	// -n beside a font file: that count, a PSF2; beside a wider cell, the
	// font's own width, which the cell's blank columns do not widen.
	Outcome n = run({"-q", "-n", "100", "--cell-width", "12", "-o", "o.psf"});
	ASSERT_EQ(n.status, 0) << n.err;
	const std::string &psf = n.wrote["o.psf"];
	ASSERT_GE(psf.size(), 32u);
	EXPECT_EQ(psf.substr(16, 4), std::string("\x64\0\0\0", 4)); // 100 glyphs
	EXPECT_EQ(psf.substr(28, 4), std::string("\x08\0\0\0", 4)); // 8 wide
	// --scale beside --sheet, either before the other and beside a number
	// option between them: the sheet at that scale.
	for (const Args &args : {Args{"-q", "--scale", "3", "--raise", "0", "--sheet", "s.png"},
				 Args{"-q", "--sheet", "s.png", "--raise", "0", "--scale", "3"}}) {
		Outcome s = run(args);
		ASSERT_EQ(s.status, 0) << s.err;
		const std::string &png = s.wrote["s.png"];
		ASSERT_GE(png.size(), 24u);
		int w = static_cast<unsigned char>(png[18]) << 8 | static_cast<unsigned char>(png[19]);
		EXPECT_EQ(w, 20 + 16 * (8 * 3 + 1) + 1) << shown(args);
	}
	// Two layouts of source text: one at a time.
	Outcome layouts = run({"-a", "c", "--columns", "--scanrows"});
	EXPECT_EQ(layouts.status, 2);
	EXPECT_NE(layouts.err.find("--columns and --scanrows are two layouts: give one"), std::string::npos);
	// A number option given twice: the later stands.
	EXPECT_TRUE(run({"-q", "--raise", "2", "--raise", "1"}).out == run({"-q", "--raise", "1"}).out);
	// An empty value is refused, never taken for 0 or for none.
	for (const Args &args : {Args{"--raise", ""}, Args{"-n", ""}, Args{"--sheet", ""}, Args{"-c", ""},
				 Args{"--from", ""}, Args{"--fallback", ""}, Args{"-o", ""}, Args{"--cell-height", ""},
				 Args{"--scale", "", "--sheet", "s.png"}}) {
		Outcome e = run(args);
		EXPECT_EQ(e.status, 2) << shown(args) << ": " << e.err;
		EXPECT_NE(e.err.find("not ''"), std::string::npos) << e.err;
	}
}

} // namespace
