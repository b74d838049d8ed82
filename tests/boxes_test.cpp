// The box and block characters that rawfont draws itself: the characters
// it takes, the pieces that must tile the cell at every size, the edges
// that the lines reach and the joins, checked against the characters'
// names in the Unicode data, the weights of the lines, and a few pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cells/boxes.h"
#include "fixtures.h"

namespace {

using rawfont::drawable;
using rawfont::drawbox;

// The sizes of the sweeps: every width, heights odd and even, tiny and the
// largest.
const std::vector<int> heights = {1, 2, 3, 7, 8, 13, 16, 24, 32, 64};

// A character drawn at a size: w * h pixels, '#' ink and '.' none, row by
// row.
struct Pic {
	int w = 0, h = 0;
	std::string px;
	char at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
	// Column x or row y as a string.
	std::string column(int x) const
	{
		std::string s;
		for (int y = 0; y < h; y++)
			s += at(x, y);
		return s;
	}
	std::string row(int y) const { return px.substr(static_cast<size_t>(y * w), static_cast<size_t>(w)); }
	std::string text() const
	{
		std::string s;
		for (int y = 0; y < h; y++)
			s += row(y) + "\n";
		return s;
	}
};

std::string hex(long ch)
{
	std::ostringstream s;
	s << "U+" << std::hex << std::uppercase << ch;
	return s.str();
}

// Draws ch into a buffer of old bytes with a guard after it, and checks
// that every byte was written, none past the end, the padding bits zero.
Pic draw(long ch, int w, int h)
{
	int stride = (w + 7) / 8;
	size_t size = static_cast<size_t>(stride * h);
	std::vector<unsigned char> rows(size + 8, 0x5a);
	std::fill(rows.begin(), rows.begin() + static_cast<long>(size), 0xff);
	EXPECT_TRUE(drawbox(ch, w, h, rows.data())) << hex(ch) << " at " << w << "x" << h;
	for (size_t i = size; i < rows.size(); i++)
		EXPECT_EQ(rows[i], 0x5a) << hex(ch) << " at " << w << "x" << h << ": wrote past the cell";
	Pic p{w, h, ""};
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < stride * 8; x++) {
			bool ink = rows[static_cast<size_t>(y * stride + x / 8)] & (0x80 >> (x % 8));
			if (x < w)
				p.px += ink ? '#' : '.';
			else
				EXPECT_FALSE(ink) << hex(ch) << " at " << w << "x" << h << ": padding bit in row " << y;
		}
	}
	return p;
}

// The union of pictures, and whether two share any ink.
std::string unite(const std::string &a, const std::string &b)
{
	std::string u = a;
	for (size_t i = 0; i < u.size(); i++)
		if (b[i] == '#')
			u[i] = '#';
	return u;
}
bool overlap(const std::string &a, const std::string &b)
{
	for (size_t i = 0; i < a.size(); i++)
		if (a[i] == '#' && b[i] == '#')
			return true;
	return false;
}
int ink(const std::string &s)
{
	return static_cast<int>(std::count(s.begin(), s.end(), '#'));
}

// Every drawable character is drawn and every other refused, as are sizes
// out of range, with the rows untouched.
TEST(Boxes, DrawsItsRangesAndRefusesTheRest)
{
	struct {
		long from, to;
	} ranges[] = {{0x2500, 0x259f}, {0x1fb00, 0x1fb3b}, {0x1fb70, 0x1fb8b}};
	for (long ch = -2; ch < 0x20000; ch++) {
		bool in = false;
		for (auto &r : ranges)
			in = in || (ch >= r.from && ch <= r.to);
		ASSERT_EQ(drawable(ch), in) << hex(ch);
	}
	EXPECT_FALSE(drawable(0x7fffffffL));
	unsigned char rows[64 * 5];
	for (long ch : {0x24ffL, 0x25a0L, 0x1fb3cL, 0x1fb6fL, 0x1fb8cL, 0x41L, -1L}) {
		std::fill(std::begin(rows), std::end(rows), 0x5a);
		EXPECT_FALSE(drawbox(ch, 8, 16, rows)) << hex(ch);
		EXPECT_EQ(std::count(std::begin(rows), std::end(rows), 0x5a), 64 * 5) << hex(ch);
	}
	struct {
		int w, h;
	} sizes[] = {{0, 16}, {33, 16}, {-1, 16}, {8, 0}, {8, 65}, {8, -1}};
	for (auto s : sizes) {
		std::fill(std::begin(rows), std::end(rows), 0x5a);
		EXPECT_FALSE(drawbox(0x2588, s.w, s.h, rows)) << s.w << "x" << s.h;
		EXPECT_EQ(std::count(std::begin(rows), std::end(rows), 0x5a), 64 * 5) << s.w << "x" << s.h;
	}
	// Every character at every size, from a buffer of old bytes.
	for (int w = 1; w <= rawfont::maxwidth; w++)
		for (int h = 1; h <= rawfont::maxrows; h++)
			for (auto &r : ranges)
				for (long ch = r.from; ch <= r.to; ch++)
					draw(ch, w, h);
}

// Pieces that together make a character pixel for pixel, over a sweep of
// sizes: the halves, quadrants, sextants and eighths tile the cell (no
// overlap, no gap), the composite blocks are their parts, and the lines
// cross where the single lines lie.
TEST(Boxes, PiecesTileTheirWhole)
{
	struct Whole {
		long ch;
		std::vector<long> parts;
		bool disjoint;
	};
	const std::vector<Whole> wholes = {
		// The cell, in halves, quadrants, sextants and eighths.
		{0x2588, {0x2580, 0x2584}, true},
		{0x2588, {0x258c, 0x2590}, true},
		{0x2588, {0x2598, 0x259d, 0x2596, 0x2597}, true},
		{0x2588, {0x1fb00, 0x1fb01, 0x1fb03, 0x1fb07, 0x1fb0f, 0x1fb1e}, true},
		{0x2588, {0x258f, 0x1fb70, 0x1fb71, 0x1fb72, 0x1fb73, 0x1fb74, 0x1fb75, 0x2595}, true},
		{0x2588, {0x2594, 0x1fb76, 0x1fb77, 0x1fb78, 0x1fb79, 0x1fb7a, 0x1fb7b, 0x2581}, true},
		{0x2588, {0x2581, 0x1fb86}, true},
		{0x2588, {0x2582, 0x1fb85}, true},
		{0x2588, {0x2583, 0x1fb84}, true},
		{0x2588, {0x2585, 0x1fb83}, true},
		{0x2588, {0x2586, 0x1fb82}, true},
		{0x2588, {0x2587, 0x2594}, true},
		{0x2588, {0x258f, 0x1fb8b}, true},
		{0x2588, {0x258e, 0x1fb8a}, true},
		{0x2588, {0x258d, 0x1fb89}, true},
		{0x2588, {0x258b, 0x1fb88}, true},
		{0x2588, {0x258a, 0x1fb87}, true},
		{0x2588, {0x2589, 0x2595}, true},
		// The halves in quadrants and sextants.
		{0x2580, {0x2598, 0x259d}, true},
		{0x2584, {0x2596, 0x2597}, true},
		{0x258c, {0x2598, 0x2596}, true},
		{0x2590, {0x259d, 0x2597}, true},
		{0x258c, {0x1fb00, 0x1fb03, 0x1fb0f}, true},
		{0x2590, {0x1fb01, 0x1fb07, 0x1fb1e}, true},
		// The eighths grow by one band at a time.
		{0x2582, {0x2581, 0x1fb7b}, true},
		{0x2583, {0x2582, 0x1fb7a}, true},
		{0x2584, {0x2583, 0x1fb79}, true},
		{0x2585, {0x2584, 0x1fb78}, true},
		{0x2586, {0x2585, 0x1fb77}, true},
		{0x2587, {0x2586, 0x1fb76}, true},
		{0x258e, {0x258f, 0x1fb70}, true},
		{0x258d, {0x258e, 0x1fb71}, true},
		{0x258c, {0x258d, 0x1fb72}, true},
		{0x258b, {0x258c, 0x1fb73}, true},
		{0x258a, {0x258b, 0x1fb74}, true},
		{0x2589, {0x258a, 0x1fb75}, true},
		// Composites.
		{0x2599, {0x2598, 0x2596, 0x2597}, true},
		{0x259a, {0x2598, 0x2597}, true},
		{0x259b, {0x2598, 0x259d, 0x2596}, true},
		{0x259c, {0x2598, 0x259d, 0x2597}, true},
		{0x259e, {0x259d, 0x2596}, true},
		{0x259f, {0x259d, 0x2596, 0x2597}, true},
		{0x1fb7c, {0x258f, 0x2581}, false},
		{0x1fb7d, {0x258f, 0x2594}, false},
		{0x1fb7e, {0x2595, 0x2594}, false},
		{0x1fb7f, {0x2595, 0x2581}, false},
		{0x1fb80, {0x2594, 0x2581}, true},
		{0x1fb81, {0x2594, 0x1fb77, 0x1fb79, 0x2581}, true},
		// Lines that cross.
		{0x253c, {0x2500, 0x2502}, false},
		{0x254b, {0x2501, 0x2503}, false},
		{0x256a, {0x2502, 0x2550}, false},
		{0x256b, {0x2551, 0x2500}, false},
		{0x2573, {0x2571, 0x2572}, false},
	};
	for (int w = 1; w <= rawfont::maxwidth; w++)
		for (int h : heights) {
			SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
			std::map<long, std::string> pic;
			auto of = [&](long ch) -> const std::string & {
				auto p = pic.find(ch);
				return p != pic.end() ? p->second : pic[ch] = draw(ch, w, h).px;
			};
			ASSERT_EQ(of(0x2588), std::string(static_cast<size_t>(w * h), '#'));
			for (auto &whole : wholes) {
				std::string sum(static_cast<size_t>(w * h), '.');
				for (long part : whole.parts) {
					if (whole.disjoint) {
						EXPECT_FALSE(overlap(sum, of(part)))
							<< hex(part) << " in " << hex(whole.ch);
					}
					sum = unite(sum, of(part));
				}
				EXPECT_EQ(sum, of(whole.ch)) << hex(whole.ch);
			}
			// An eighths block is as thick as its mirror image.
			const long mirrored[][2] = {{0x2594, 0x2581},  {0x1fb82, 0x2582}, {0x1fb83, 0x2583},
						    {0x1fb84, 0x2585}, {0x1fb85, 0x2586}, {0x1fb86, 0x2587},
						    {0x258f, 0x2595},  {0x258e, 0x1fb87}, {0x258d, 0x1fb88},
						    {0x258b, 0x1fb89}, {0x258a, 0x1fb8a}, {0x2589, 0x1fb8b}};
			for (auto &m : mirrored)
				EXPECT_EQ(ink(of(m[0])), ink(of(m[1]))) << hex(m[0]) << " and " << hex(m[1]);
			// A one-eighth block shows where there are pixels to spare.
			for (long ch : {0x2581L, 0x2594L})
				EXPECT_EQ(ink(of(ch)) > 0, h > 1) << hex(ch);
			for (long ch : {0x258fL, 0x2595L})
				EXPECT_EQ(ink(of(ch)) > 0, w > 1) << hex(ch);
		}
}

// The shades: patterns of two rows from the top left pixel, a quarter, a
// half and three quarters of the pixels wherever they fit the cell whole.
TEST(Boxes, ShadesHaveTheirShareOfInk)
{
	struct {
		long ch;
		const char *row0, *row1;
	} patterns[] = {
		{0x2591, "#...#...", "..#...#."},
		{0x2592, "#.#.#.#.", ".#.#.#.#"},
		{0x2593, "##.###.#", ".###.###"},
	};
	for (auto &s : patterns) {
		Pic p = draw(s.ch, 8, 16);
		for (int y = 0; y < 16; y++)
			EXPECT_EQ(p.row(y), y % 2 ? s.row1 : s.row0) << hex(s.ch) << " row " << y;
	}
	for (int w = 4; w <= rawfont::maxwidth; w += 4)
		for (int h : heights)
			if (h % 2 == 0) {
				for (int level = 1; level <= 3; level++)
					EXPECT_EQ(ink(draw(0x2590 + level, w, h).px), level * w * h / 4)
						<< hex(0x2590 + level) << " at " << w << "x" << h;
			}
}

// The weights of the lines: the rows of the horizontal lines at column 0
// and the columns of the vertical ones at row 0, light, heavy and double.
TEST(Boxes, LineWeightsFollowTheCellSize)
{
	struct {
		int w, h;
		std::vector<int> light, heavy, twin; // columns of the vertical lines
		std::vector<int> lightrows, heavyrows, twinrows;
	} cases[] = {
		{8, 16, {3}, {3, 4}, {2, 4}, {7}, {7, 8}, {6, 8}},
		{16, 32, {7, 8}, {6, 7, 8, 9}, {5, 6, 9, 10}, {15, 16}, {14, 15, 16, 17}, {13, 14, 17, 18}},
		{12, 24, {5, 6}, {4, 5, 6, 7}, {3, 4, 7, 8}, {11, 12}, {10, 11, 12, 13}, {9, 10, 13, 14}},
		{11, 23, {5}, {4, 5}, {4, 6}, {11}, {10, 11}, {10, 12}},
		{32,
		 64,
		 {14, 15, 16, 17},
		 {12, 13, 14, 15, 16, 17, 18, 19},
		 {10, 11, 12, 13, 18, 19, 20, 21},
		 {30, 31, 32, 33},
		 {28, 29, 30, 31, 32, 33, 34, 35},
		 {26, 27, 28, 29, 34, 35, 36, 37}},
		{2, 2, {0}, {0, 1}, {0, 1}, {0}, {0, 1}, {0, 1}},
		{1, 1, {0}, {0}, {0}, {0}, {0}, {0}},
	};
	auto inked = [](const std::string &s) {
		std::vector<int> at;
		for (size_t i = 0; i < s.size(); i++)
			if (s[i] == '#')
				at.push_back(static_cast<int>(i));
		return at;
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
		EXPECT_EQ(inked(draw(0x2502, c.w, c.h).row(0)), c.light);
		EXPECT_EQ(inked(draw(0x2503, c.w, c.h).row(0)), c.heavy);
		EXPECT_EQ(inked(draw(0x2551, c.w, c.h).row(0)), c.twin);
		EXPECT_EQ(inked(draw(0x2500, c.w, c.h).column(0)), c.lightrows);
		EXPECT_EQ(inked(draw(0x2501, c.w, c.h).column(0)), c.heavyrows);
		EXPECT_EQ(inked(draw(0x2550, c.w, c.h).column(0)), c.twinrows);
	}
}

// Pictures at 8x16, the cell of a text-mode font, and in a cell too small
// for much of an arc.
TEST(Boxes, PicturesAt8x16)
{
	struct {
		long ch;
		const char *art;
		int w = 8, h = 16;
	} cases[] = {
		{0x2554, // double down and right
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "..######"
		 "..#....."
		 "..#.####"
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."},
		{0x255f, // vertical double and right single
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.####"
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."},
		{0x2564, // down single and horizontal double
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "########"
		 "........"
		 "########"
		 "...#...."
		 "...#...."
		 "...#...."
		 "...#...."
		 "...#...."
		 "...#...."
		 "...#...."},
		{0x2553, // down double and right single
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "..######"
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."},
		{0x256d, // light arc down and right
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "......##"
		 ".....#.."
		 "....#..."
		 "....#..."
		 "....#..."
		 "...#...."
		 "...#...."
		 "...#...."
		 "...#...."},
		{0x256f, // light arc up and left
		 "...#...."
		 "...#...."
		 "...#...."
		 "...#...."
		 "..#....."
		 "..#....."
		 "..#....."
		 "##......"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"},
		{0x2571, // light diagonal upper right to lower left
		 ".......#"
		 ".......#"
		 "......#."
		 "......#."
		 ".....#.."
		 ".....#.."
		 "....#..."
		 "....#..."
		 "...#...."
		 "...#...."
		 "..#....."
		 "..#....."
		 ".#......"
		 ".#......"
		 "#......."
		 "#......."},
		{0x2556, // down double and left single
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "#####..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."},
		{0x2569, // double up and horizontal
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "..#.#..."
		 "###.####"
		 "........"
		 "########"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"},
		{0x1fb1a, // block sextant-345
		 "........"
		 "........"
		 "........"
		 "........"
		 "........"
		 "########"
		 "########"
		 "########"
		 "########"
		 "########"
		 "########"
		 "####...."
		 "####...."
		 "####...."
		 "####...."
		 "####...."},
		{0x256d, // light arc down and right
		 "..."
		 "..."
		 "..#"
		 ".#."
		 ".#."
		 ".#.",
		 3, 6},
		{0x2506, // light triple dash vertical
		 "...#...."
		 "...#...."
		 "...#...."
		 "...#...."
		 "...#...."
		 "........"
		 "...#...."
		 "...#...."
		 "...#...."
		 "...#...."
		 "........"
		 "...#...."
		 "...#...."
		 "...#...."
		 "...#...."
		 "........"},
	};
	for (auto &c : cases) {
		Pic p = draw(c.ch, c.w, c.h);
		EXPECT_EQ(p.px, c.art) << hex(c.ch) << " at " << c.w << "x" << c.h << "\n" << p.text();
	}
	// The dashes, along the first row (across) or column of the line,
	// which is `thick` pixels across.
	struct {
		long ch;
		int w, h;
		bool across;
		int at, thick;
		const char *line;
	} dashes[] = {
		{0x2504, 8, 16, true, 7, 1, "##.##.#."},
		{0x2505, 8, 16, true, 7, 2, "##.##.#."},
		{0x2508, 8, 16, true, 7, 1, "#.#.#.#."},
		{0x254d, 8, 16, true, 7, 2, "###.###."},
		{0x254e, 8, 16, false, 3, 1, "######..######.."},
		{0x254c, 12, 24, true, 11, 2, "####..####.."},
		{0x2504, 32, 64, true, 30, 4, "########...########...#######..."},
	};
	for (auto &d : dashes) {
		Pic p = draw(d.ch, d.w, d.h);
		EXPECT_EQ(d.across ? p.row(d.at) : p.column(d.at), d.line) << hex(d.ch) << " at " << d.w << "x" << d.h;
		EXPECT_EQ(ink(p.px), ink(d.line) * d.thick) << hex(d.ch) << " at " << d.w << "x" << d.h;
	}
}

// --- Against the names in the Unicode data.

const std::string unicodedata = "/usr/share/unicode/UnicodeData.txt";

// The names of the characters drawn, by code point.
std::map<long, std::string> names()
{
	std::map<long, std::string> found;
	std::ifstream in(unicodedata);
	std::string line;
	while (std::getline(in, line)) {
		size_t semi = line.find(';');
		long ch = std::strtol(line.substr(0, semi).c_str(), nullptr, 16);
		if (drawable(ch))
			found[ch] = line.substr(semi + 1, line.find(';', semi + 1) - semi - 1);
	}
	return found;
}

bool needdata()
{
	if (access(unicodedata.c_str(), R_OK) == 0)
		return true;
	const char *ci = getenv("CI");
	if (ci && std::string(ci) == "true")
		ADD_FAILURE() << "missing " << unicodedata;
	return false;
}

std::vector<std::string> words(const std::string &s)
{
	std::istringstream in(s);
	std::vector<std::string> w;
	for (std::string word; in >> word;)
		w.push_back(word);
	return w;
}

// A box drawing character's name read: the weight of each arm (left, up,
// right, down: 0 none, 1 light or single, 2 heavy, 3 double), and what it
// is besides: the number of dashes, an arc, a diagonal.
struct Box {
	int arm[4] = {0, 0, 0, 0};
	int dashes = 0;
	bool arc = false, diagonal = false;
};
Box readbox(const std::string &name)
{
	static const std::map<std::string, int> weight = {{"LIGHT", 1}, {"SINGLE", 1}, {"HEAVY", 2}, {"DOUBLE", 3}};
	static const std::map<std::string, std::vector<int>> dirs = {{"LEFT", {0}},          {"UP", {1}},
								     {"RIGHT", {2}},         {"DOWN", {3}},
								     {"HORIZONTAL", {0, 2}}, {"VERTICAL", {1, 3}}};
	static const std::map<std::string, int> counts = {{"DOUBLE", 2}, {"TRIPLE", 3}, {"QUADRUPLE", 4}};
	Box b;
	std::vector<std::string> w = words(name.substr(std::string("BOX DRAWINGS ").size()));
	for (size_t i = 0; i + 1 < w.size(); i++)
		if (w[i + 1] == "DASH") {
			b.dashes = counts.at(w[i]);
			w.erase(w.begin() + static_cast<long>(i), w.begin() + static_cast<long>(i) + 2);
			break;
		}
	// "HEAVY DOWN AND RIGHT", "LIGHT LEFT AND HEAVY RIGHT": a weight for
	// the directions after it; "DOWN LIGHT AND RIGHT HEAVY": for those
	// before it.
	bool leading = weight.count(w[0]) > 0;
	int current = 0;
	std::vector<int> pending;
	for (auto &word : w) {
		if (word == "ARC")
			b.arc = true;
		else if (word == "DIAGONAL") {
			b.diagonal = true;
			break;
		} else if (weight.count(word)) {
			current = weight.at(word);
			for (int d : pending)
				b.arm[d] = current;
			pending.clear();
		} else if (dirs.count(word)) {
			for (int d : dirs.at(word))
				if (leading)
					b.arm[d] = current;
				else
					pending.push_back(d);
		}
	}
	return b;
}

// A line character's ink at the edge its arm d points to: column 0 for the
// left arm, row 0 for the up arm, and so on.
std::string edge(const Pic &p, int d)
{
	return d == 0 ? p.column(0) : d == 1 ? p.row(0) : d == 2 ? p.column(p.w - 1) : p.row(p.h - 1);
}
bool within(const std::string &part, const std::string &whole)
{
	return unite(whole, part) == whole;
}

// Every line reaches the edges its name points to with the ink of the
// straight line of its weight, and no other edge; a light and heavy
// character is its half lines together with the square where they meet, so
// its arms lie on the rows and columns of the straight lines and its
// corners are closed; a dashed line lies on the straight line,
// starts at its edge and has as many dashes as its name says wherever
// all but the last have room for a pixel of dash and one of gap.
TEST(Boxes, LinesAsTheirNamesSay)
{
	if (!needdata())
		GTEST_SKIP() << "missing " << unicodedata;
	std::map<long, std::string> all = names();
	ASSERT_EQ(all.size(), 0xa0u + 0x3cu + 0x1cu);
	const long straight[3][2] = {{0x2500, 0x2502}, {0x2501, 0x2503}, {0x2550, 0x2551}}; // by weight - 1
	const long half[2][4] = {{0x2574, 0x2575, 0x2576, 0x2577}, {0x2578, 0x2579, 0x257a, 0x257b}};
	for (int w = 1; w <= rawfont::maxwidth; w++)
		for (int h : heights) {
			SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
			bool roomy = w >= 8 && h >= 8;
			for (auto &[ch, name] : all) {
				if (ch >= 0x2580)
					break;
				Box b = readbox(name);
				Pic p = draw(ch, w, h);
				if (b.diagonal) {
					// From corner to corner, and no others where
					// they are apart.
					bool rising = p.at(w - 1, 0) == '#' && p.at(0, h - 1) == '#';
					bool falling = p.at(0, 0) == '#' && p.at(w - 1, h - 1) == '#';
					if (ch != 0x2572 || roomy) {
						EXPECT_EQ(rising, ch != 0x2572) << name;
					}
					if (ch != 0x2571 || roomy) {
						EXPECT_EQ(falling, ch != 0x2571) << name;
					}
					continue;
				}
				if (b.dashes) {
					bool across = b.arm[0] != 0;
					Pic solid = draw(straight[b.arm[0] + b.arm[1] - 1][across ? 0 : 1], w, h);
					EXPECT_TRUE(within(p.px, solid.px)) << name;
					EXPECT_EQ(edge(p, across ? 0 : 1), edge(solid, across ? 0 : 1)) << name;
					std::string mid =
						across ? p.row(h / 2 - (h % 2 == 0)) : p.column(w / 2 - (w % 2 == 0));
					int runs = 0;
					for (size_t i = 0; i < mid.size(); i++)
						runs += mid[i] == '#' && (i == 0 || mid[i - 1] == '.');
					if (static_cast<int>(mid.size()) >= 2 * b.dashes - 1) {
						EXPECT_EQ(runs, b.dashes) << name << "\n" << p.text();
					}
					continue;
				}
				std::string halves(static_cast<size_t>(w * h), '.');
				bool twin = false;
				for (int d = 0; d < 4; d++) {
					std::string want(static_cast<size_t>(d % 2 ? w : h), '.');
					if (b.arm[d]) {
						want = edge(draw(straight[b.arm[d] - 1][d % 2], w, h), d);
						twin = twin || b.arm[d] == 3;
						if (b.arm[d] < 3)
							halves = unite(halves, draw(half[b.arm[d] - 1][d], w, h).px);
					}
					if (roomy)
						EXPECT_EQ(edge(p, d), want) << name << ", edge " << d << "\n"
									    << p.text();
					else
						EXPECT_TRUE(within(want, edge(p, d))) << name << ", edge " << d << "\n"
										      << p.text();
				}
				if (!twin && !b.arc) {
					// The half lines, and where the arms meet the
					// square of the heaviest lines through it.
					std::string cols =
						draw(straight[std::max({b.arm[1], b.arm[3], 1}) - 1][1], w, h).row(0);
					std::string rows =
						draw(straight[std::max({b.arm[0], b.arm[2], 1}) - 1][0], w, h)
							.column(0);
					for (int y = 0; y < h; y++)
						for (int x = 0; x < w; x++)
							if (cols[static_cast<size_t>(x)] == '#' &&
							    rows[static_cast<size_t>(y)] == '#')
								halves[static_cast<size_t>(y * w + x)] = '#';
					EXPECT_EQ(p.px, halves) << name << "\n" << p.text();
				}
			}
		}
}

// The blocks, sextants and eighth blocks, drawn at sizes where eighths and
// thirds are whole pixels, are the rectangles their names say.
TEST(Boxes, BlocksAsTheirNamesSay)
{
	if (!needdata())
		GTEST_SKIP() << "missing " << unicodedata;
	// A rectangle in 24ths of the cell: left, top, right, bottom.
	struct Rect {
		int x0, y0, x1, y1;
	};
	static const std::map<std::string, int> fraction = {
		{"ONE EIGHTH", 3},    {"ONE QUARTER", 6},     {"THREE EIGHTHS", 9}, {"HALF", 12},
		{"FIVE EIGHTHS", 15}, {"THREE QUARTERS", 18}, {"SEVEN EIGHTHS", 21}};
	auto side = [](const std::string &s, int f) {
		return s == "UPPER"   ? Rect{0, 0, 24, f}
		       : s == "LOWER" ? Rect{0, 24 - f, 24, 24}
		       : s == "LEFT"  ? Rect{0, 0, f, 24}
				      : Rect{24 - f, 0, 24, 24};
	};
	auto rects = [&](const std::string &name) {
		std::vector<Rect> r;
		std::vector<std::string> w = words(name);
		size_t dash = name.find('-');
		if (name.rfind("BLOCK SEXTANT-", 0) == 0) {
			for (char c : name.substr(dash + 1)) {
				int n = c - '1';
				r.push_back({n % 2 * 12, n / 2 * 8, n % 2 * 12 + 12, n / 2 * 8 + 8});
			}
		} else if (w[0] == "QUADRANT") {
			for (size_t i = 1; i + 1 < w.size(); i += 3)
				r.push_back({w[i + 1] == "LEFT" ? 0 : 12, w[i] == "UPPER" ? 0 : 12,
					     w[i + 1] == "LEFT" ? 12 : 24, w[i] == "UPPER" ? 12 : 24});
		} else if (dash != std::string::npos) {
			// VERTICAL or HORIZONTAL ONE EIGHTH BLOCK-n...: columns or rows.
			for (char c : name.substr(dash + 1)) {
				int n = c - '1';
				r.push_back(w[0] == "VERTICAL" ? Rect{n * 3, 0, n * 3 + 3, 24}
							       : Rect{0, n * 3, 24, n * 3 + 3});
			}
		} else if (name == "FULL BLOCK") {
			r.push_back({0, 0, 24, 24});
		} else if (w[1] == "AND") {
			r.push_back(side(w[0], 3));
			r.push_back(side(w[2], 3));
		} else {
			std::string f = w[1] == "HALF" ? "HALF" : w[1] + " " + w[2];
			r.push_back(side(w[0], fraction.at(f)));
		}
		return r;
	};
	std::map<long, std::string> all = names();
	struct {
		int w, h;
	} sizes[] = {{8, 24}, {16, 48}, {24, 24}, {32, 48}};
	for (auto s : sizes)
		for (auto &[ch, name] : all) {
			if (ch < 0x2580 || name.find("SHADE") != std::string::npos)
				continue;
			std::string want(static_cast<size_t>(s.w * s.h), '.');
			for (Rect r : rects(name))
				for (int y = 0; y < s.h; y++)
					for (int x = 0; x < s.w; x++)
						if (r.x0 * s.w <= 24 * x && 24 * (x + 1) <= r.x1 * s.w &&
						    r.y0 * s.h <= 24 * y && 24 * (y + 1) <= r.y1 * s.h)
							want[static_cast<size_t>(y * s.w + x)] = '#';
			Pic p = draw(ch, s.w, s.h);
			EXPECT_EQ(p.px, want) << name << " at " << s.w << "x" << s.h << "\n" << p.text();
		}
}

// Box drawing and block characters drawn to the cell's edges: by default
// for outlines, so that frames join; a bitmap font keeps its own unless
// asked.
TEST(Boxes, DrawnToTheEdgesForOutlines)
{
	std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
		    psf = "/usr/share/consolefonts/Lat15-Fixed16.psf.gz";
	NEED(dejavu);
	NEED(psf);
	std::string d = maketempdir();
	Result r = runrawfont(d, {"-c", "cp437", "--cell-height", "16", dejavu});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("rawfont: 48 box drawing and block characters drawn to the cell's edges\n"),
		  std::string::npos)
		<< r.err;
	EXPECT_EQ(cell(r.out, 0xdb, 16), std::string(16, '\xff')); // the full block
	std::string h = cell(r.out, 0xc4, 16), v = cell(r.out, 0xb3, 16), x = cell(r.out, 0xc5, 16);
	EXPECT_NE(h.find('\xff'), std::string::npos); // a row from edge to edge
	EXPECT_EQ(v.find('\0'), std::string::npos);   // a column in every row
	for (size_t y = 0; y < 16; y++)
		EXPECT_EQ(static_cast<unsigned char>(x[y]), static_cast<unsigned char>(h[y] | v[y])) << y; // they cross
	Result own = runrawfont(d, {"-q", "-c", "cp437", "--cell-height", "16", "--no-draw-boxes", dejavu});
	ASSERT_EQ(own.status, 0) << own.err;
	EXPECT_NE(cell(own.out, 0xdb, 16), std::string(16, '\xff')); // the face's own leaves gaps
	EXPECT_EQ(cell(own.out, 'A', 16), cell(r.out, 'A', 16));
	// A console font keeps its own glyphs, unless --draw-boxes.
	Result bitmap = runrawfont(d, {"-c", "cp437", psf});
	Result asked = runrawfont(d, {"-q", "-c", "cp437", "--draw-boxes", psf});
	ASSERT_EQ(bitmap.status, 0) << bitmap.err;
	EXPECT_EQ(bitmap.err.find("drawn"), std::string::npos) << bitmap.err;
	EXPECT_EQ(bitmap.out, runrawfont(d, {"-q", "-c", "cp437", "--no-draw-boxes", psf}).out);
	EXPECT_EQ(cell(asked.out, 0xb1, 16), cell(r.out, 0xb1, 16)); // the same shade in the same cell
	EXPECT_EQ(cell(asked.out, 'A', 16), cell(bitmap.out, 'A', 16));
	// Under the font's own order nothing is drawn.
	EXPECT_EQ(runrawfont(d, {"-q", "-c", "font", "--draw-boxes", psf}).out,
		  runrawfont(d, {"-q", "-c", "font", psf}).out);
}

} // namespace
