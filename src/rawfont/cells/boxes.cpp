// Box drawing, block elements, sextants and eighth blocks drawn to the
// edges of the cell (the geometry is described in boxes.h).
#include <algorithm>
#include <array>
#include <cmath>

#include "boxes.h"

namespace rawfont {

namespace {

// The weights of a line: none, light (single), heavy, double.
enum { none, light, heavy, twin };
// The four arms of a box character, in this order.
enum { left, up, right, down };

// The box drawing characters U+2500-U+257F: the weight of each arm (left,
// up, right, down: '.' none, 'l' light, 'h' heavy, 'd' double), then what
// is drawn another way: a digit for a dashed line of that many dashes, 'a'
// for an arc between the two arms, '/', '\' and 'x' for the diagonals.
const char *const lines[] = {
	"l.l.",   // 2500 light horizontal
	"h.h.",   // 2501 heavy horizontal
	".l.l",   // 2502 light vertical
	".h.h",   // 2503 heavy vertical
	"l.l.3",  // 2504 light triple dash horizontal
	"h.h.3",  // 2505 heavy triple dash horizontal
	".l.l3",  // 2506 light triple dash vertical
	".h.h3",  // 2507 heavy triple dash vertical
	"l.l.4",  // 2508 light quadruple dash horizontal
	"h.h.4",  // 2509 heavy quadruple dash horizontal
	".l.l4",  // 250A light quadruple dash vertical
	".h.h4",  // 250B heavy quadruple dash vertical
	"..ll",   // 250C light down and right
	"..hl",   // 250D down light and right heavy
	"..lh",   // 250E down heavy and right light
	"..hh",   // 250F heavy down and right
	"l..l",   // 2510 light down and left
	"h..l",   // 2511 down light and left heavy
	"l..h",   // 2512 down heavy and left light
	"h..h",   // 2513 heavy down and left
	".ll.",   // 2514 light up and right
	".lh.",   // 2515 up light and right heavy
	".hl.",   // 2516 up heavy and right light
	".hh.",   // 2517 heavy up and right
	"ll..",   // 2518 light up and left
	"hl..",   // 2519 up light and left heavy
	"lh..",   // 251A up heavy and left light
	"hh..",   // 251B heavy up and left
	".lll",   // 251C light vertical and right
	".lhl",   // 251D vertical light and right heavy
	".hll",   // 251E up heavy and right down light
	".llh",   // 251F down heavy and right up light
	".hlh",   // 2520 vertical heavy and right light
	".hhl",   // 2521 down light and right up heavy
	".lhh",   // 2522 up light and right down heavy
	".hhh",   // 2523 heavy vertical and right
	"ll.l",   // 2524 light vertical and left
	"hl.l",   // 2525 vertical light and left heavy
	"lh.l",   // 2526 up heavy and left down light
	"ll.h",   // 2527 down heavy and left up light
	"lh.h",   // 2528 vertical heavy and left light
	"hh.l",   // 2529 down light and left up heavy
	"hl.h",   // 252A up light and left down heavy
	"hh.h",   // 252B heavy vertical and left
	"l.ll",   // 252C light down and horizontal
	"h.ll",   // 252D left heavy and right down light
	"l.hl",   // 252E right heavy and left down light
	"h.hl",   // 252F down light and horizontal heavy
	"l.lh",   // 2530 down heavy and horizontal light
	"h.lh",   // 2531 right light and left down heavy
	"l.hh",   // 2532 left light and right down heavy
	"h.hh",   // 2533 heavy down and horizontal
	"lll.",   // 2534 light up and horizontal
	"hll.",   // 2535 left heavy and right up light
	"llh.",   // 2536 right heavy and left up light
	"hlh.",   // 2537 up light and horizontal heavy
	"lhl.",   // 2538 up heavy and horizontal light
	"hhl.",   // 2539 right light and left up heavy
	"lhh.",   // 253A left light and right up heavy
	"hhh.",   // 253B heavy up and horizontal
	"llll",   // 253C light vertical and horizontal
	"hlll",   // 253D left heavy and right vertical light
	"llhl",   // 253E right heavy and left vertical light
	"hlhl",   // 253F vertical light and horizontal heavy
	"lhll",   // 2540 up heavy and down horizontal light
	"lllh",   // 2541 down heavy and up horizontal light
	"lhlh",   // 2542 vertical heavy and horizontal light
	"hhll",   // 2543 left up heavy and right down light
	"lhhl",   // 2544 right up heavy and left down light
	"hllh",   // 2545 left down heavy and right up light
	"llhh",   // 2546 right down heavy and left up light
	"hhhl",   // 2547 down light and up horizontal heavy
	"hlhh",   // 2548 up light and down horizontal heavy
	"hhlh",   // 2549 right light and left vertical heavy
	"lhhh",   // 254A left light and right vertical heavy
	"hhhh",   // 254B heavy vertical and horizontal
	"l.l.2",  // 254C light double dash horizontal
	"h.h.2",  // 254D heavy double dash horizontal
	".l.l2",  // 254E light double dash vertical
	".h.h2",  // 254F heavy double dash vertical
	"d.d.",   // 2550 double horizontal
	".d.d",   // 2551 double vertical
	"..dl",   // 2552 down single and right double
	"..ld",   // 2553 down double and right single
	"..dd",   // 2554 double down and right
	"d..l",   // 2555 down single and left double
	"l..d",   // 2556 down double and left single
	"d..d",   // 2557 double down and left
	".ld.",   // 2558 up single and right double
	".dl.",   // 2559 up double and right single
	".dd.",   // 255A double up and right
	"dl..",   // 255B up single and left double
	"ld..",   // 255C up double and left single
	"dd..",   // 255D double up and left
	".ldl",   // 255E vertical single and right double
	".dld",   // 255F vertical double and right single
	".ddd",   // 2560 double vertical and right
	"dl.l",   // 2561 vertical single and left double
	"ld.d",   // 2562 vertical double and left single
	"dd.d",   // 2563 double vertical and left
	"d.dl",   // 2564 down single and horizontal double
	"l.ld",   // 2565 down double and horizontal single
	"d.dd",   // 2566 double down and horizontal
	"dld.",   // 2567 up single and horizontal double
	"ldl.",   // 2568 up double and horizontal single
	"ddd.",   // 2569 double up and horizontal
	"dldl",   // 256A vertical single and horizontal double
	"ldld",   // 256B vertical double and horizontal single
	"dddd",   // 256C double vertical and horizontal
	"..lla",  // 256D light arc down and right
	"l..la",  // 256E light arc down and left
	"ll..a",  // 256F light arc up and left
	".ll.a",  // 2570 light arc up and right
	"..../",  // 2571 light diagonal upper right to lower left
	"....\\", // 2572 light diagonal upper left to lower right
	"....x",  // 2573 light diagonal cross
	"l...",   // 2574 light left
	".l..",   // 2575 light up
	"..l.",   // 2576 light right
	"...l",   // 2577 light down
	"h...",   // 2578 heavy left
	".h..",   // 2579 heavy up
	"..h.",   // 257A heavy right
	"...h",   // 257B heavy down
	"l.h.",   // 257C light left and heavy right
	".l.h",   // 257D light up and heavy down
	"h.l.",   // 257E heavy left and light right
	".h.l",   // 257F heavy up and light down
};
static_assert(sizeof lines / sizeof *lines == 0x80);

// The blocks as rectangles in eighths of the cell, four digits each: the
// left, top, right and bottom edge.  "" for the shades, drawn as patterns.
const char *const blocks[] = {
	"0084",             // 2580 upper half block
	"0788",             // 2581 lower one eighth block
	"0688",             // 2582 lower one quarter block
	"0588",             // 2583 lower three eighths block
	"0488",             // 2584 lower half block
	"0388",             // 2585 lower five eighths block
	"0288",             // 2586 lower three quarters block
	"0188",             // 2587 lower seven eighths block
	"0088",             // 2588 full block
	"0078",             // 2589 left seven eighths block
	"0068",             // 258A left three quarters block
	"0058",             // 258B left five eighths block
	"0048",             // 258C left half block
	"0038",             // 258D left three eighths block
	"0028",             // 258E left one quarter block
	"0018",             // 258F left one eighth block
	"4088",             // 2590 right half block
	"",         "", "", // 2591-2593 light, medium and dark shade
	"0081",             // 2594 upper one eighth block
	"7088",             // 2595 right one eighth block
	"0448",             // 2596 quadrant lower left
	"4488",             // 2597 quadrant lower right
	"0044",             // 2598 quadrant upper left
	"00480488",         // 2599 quadrant upper left and lower left and lower right
	"00444488",         // 259A quadrant upper left and lower right
	"00840448",         // 259B quadrant upper left and upper right and lower left
	"00844488",         // 259C quadrant upper left and upper right and lower right
	"4084",             // 259D quadrant upper right
	"40840448",         // 259E quadrant upper right and lower left
	"40840488",         // 259F quadrant upper right and lower left and lower right
};
const char *const eighths[] = {
	"1028",
	"2038",
	"3048",
	"4058",
	"5068",
	"6078", // 1FB70-1FB75 vertical one eighth block-2 to -7
	"0182",
	"0283",
	"0384",
	"0485",
	"0586",
	"0687",             // 1FB76-1FB7B horizontal one eighth block-2 to -7
	"00180788",         // 1FB7C left and lower one eighth block
	"00180081",         // 1FB7D left and upper one eighth block
	"70880081",         // 1FB7E right and upper one eighth block
	"70880788",         // 1FB7F right and lower one eighth block
	"00810788",         // 1FB80 upper and lower one eighth block
	"0081028304850788", // 1FB81 horizontal one eighth block-1358
	"0082",             // 1FB82 upper one quarter block
	"0083",             // 1FB83 upper three eighths block
	"0085",             // 1FB84 upper five eighths block
	"0086",             // 1FB85 upper three quarters block
	"0087",             // 1FB86 upper seven eighths block
	"6088",             // 1FB87 right one quarter block
	"5088",             // 1FB88 right three eighths block
	"3088",             // 1FB89 right five eighths block
	"2088",             // 1FB8A right three quarters block
	"1088",             // 1FB8B right seven eighths block
};

// A span [a, b) of pixels along one axis.
struct Span {
	int a, b;
};

// The cell drawn into.
struct Cell {
	int w, h;
	unsigned char *rows;
	int stride;

	// Ink at pixel (x, y) of the cell.
	void set(int x, int y) const { rows[y * stride + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8)); }
	// Ink in columns [x0, x1) of rows [y0, y1), cut to the cell.
	void fill(int x0, int y0, int x1, int y1) const
	{
		x0 = std::max(x0, 0), y0 = std::max(y0, 0);
		x1 = std::min(x1, w), y1 = std::min(y1, h);
		for (int y = y0; y < y1; y++)
			for (int x = x0; x < x1; x++)
				set(x, y);
	}
	// The light weight across columns (of a vertical line) or rows.
	int lightwide() const { return std::max(1, (w + 4) / 8); }
	int lighthigh() const { return std::max(1, (h + 8) / 16); }
};

// A line of t pixels centred across n.
Span centred(int n, int t)
{
	t = std::min(t, n);
	int a = (n - t) / 2;
	return {a, a + t};
}

// The strokes across n of a line of weight wt whose light weight is l:
// the two of a double line, which share what the cell lacks, or the one of
// another line twice.
using Strokes = std::array<Span, 2>;
Strokes strokes(int n, int l, int wt)
{
	if (wt != twin) {
		Span s = centred(n, wt == heavy ? 2 * l : l);
		return {s, s};
	}
	Span o = centred(n, 3 * l);
	return {Span{o.a, o.a + l}, Span{o.b - l, o.b}};
}

// Arm d of a box character of arms a: its strokes, from the edge to the
// line that it meets.
void arm(const Cell &c, const std::array<int, 4> &a, int d)
{
	int wt = a[static_cast<size_t>(d)];
	if (wt == none)
		return;
	bool across = d == left || d == right; // a horizontal arm
	bool low = d == left || d == up;       // from column or row 0
	int along = across ? c.w : c.h, wide = across ? c.h : c.w;
	int lalong = across ? c.lightwide() : c.lighthigh();
	int lwide = across ? c.lighthigh() : c.lightwide();
	// The lines that it meets, before (above, or left of) and after it.
	int before = a[across ? up : left], after = a[across ? down : right];
	bool opposite = a[static_cast<size_t>((d + 2) % 4)] != none;
	// A stroke, with the arm met on its side (before it or after it).
	auto stroke = [&](Span own, int side) {
		Span core;
		if (before == twin || after == twin) {
			Strokes met = strokes(along, lalong, twin);
			core = {met[0].a, met[1].b};
			// A double stroke turns at the near stroke of a double
			// arm on its side; a single line stops at the near
			// stroke of a double line passing through.
			bool near = wt == twin ? side == twin : before == twin && after == twin && !opposite;
			if (near)
				core = low ? met[0] : met[1];
		} else {
			core = strokes(along, lalong, std::max({before, after, static_cast<int>(light)}))[0];
		}
		Span run = low ? Span{0, core.b} : Span{core.a, along};
		if (across)
			c.fill(run.a, own.a, run.b, own.b);
		else
			c.fill(own.a, run.a, own.b, run.b);
	};
	Strokes own = strokes(wide, lwide, wt);
	stroke(own[0], before);
	stroke(own[1], after);
}

// A straight line of weight wt (light or heavy) cut into `dashes` dashes.
void dashed(const Cell &c, bool across, int wt, int dashes)
{
	int along = across ? c.w : c.h;
	Span own = strokes(across ? c.h : c.w, across ? c.lighthigh() : c.lightwide(), wt)[0];
	int gap = std::max(1, (along + 2 * dashes) / (4 * dashes));
	for (int k = 0; k < dashes; k++) {
		int from = (k * along + dashes - 1) / dashes;
		int to = ((k + 1) * along + dashes - 1) / dashes;
		// A part too short for its gap keeps a pixel of dash.
		int end = std::max(from + 1, to - gap);
		if (across)
			c.fill(from, own.a, end, own.b);
		else
			c.fill(own.a, from, own.b, end);
	}
}

int nearest(double v)
{
	return static_cast<int>(std::floor(v + 0.5));
}

// Ink along a curve given at the centres of pixels: for each row y from
// y0 to y1 (in either order) a run of the vertical line's width around
// column x(y), and for each column one of the horizontal line's height
// around row y(x), so that it is joined where it is steep and where it is
// flat.  xof and yof map a row to its column and a column to its row.
template <typename X, typename Y> void curve(const Cell &c, int ylo, int yhi, X xof, int xlo, int xhi, Y yof)
{
	int lw = c.lightwide(), lh = c.lighthigh();
	for (int y = ylo; y <= yhi; y++) {
		int x = nearest(xof(y) - (lw - 1) / 2.0);
		c.fill(x, y, x + lw, y + 1);
	}
	for (int x = xlo; x <= xhi; x++) {
		int y = nearest(yof(x) - (lh - 1) / 2.0);
		c.fill(x, y, x + 1, y + lh);
	}
}

// A fraction that is 0 where its denominator is.
double part(double n, double d)
{
	return d > 0 ? n / d : 0;
}

// The diagonal from the top left corner pixel to the bottom right one, or
// (rising) from the bottom left to the top right.
void diagonal(const Cell &c, bool rising)
{
	double xs = c.w - 1, ys = c.h - 1;
	auto flip = [rising](double v, double n) { return rising ? n - v : v; };
	int lastx = c.w - 1, lasty = c.h - 1;
	curve(
		c, 0, lasty, [&](int y) { return flip(xs * part(y, ys), xs); }, 0, lastx,
		[&](int x) { return flip(ys * part(x, xs), ys); });
}

// The quarter ellipse between the middles of the edges of arms a, centred
// on the corner pixel between them.
void arc(const Cell &c, const std::array<int, 4> &a)
{
	bool toright = a[right] != none, todown = a[down] != none;
	Span v = centred(c.w, c.lightwide()), hz = centred(c.h, c.lighthigh());
	double cx = v.a + (v.b - v.a - 1) / 2.0, cy = hz.a + (hz.b - hz.a - 1) / 2.0;
	double ex = toright ? c.w - 1 : 0, ey = todown ? c.h - 1 : 0;
	// Too small to bend (a radius of 0), it is the corner.
	double rx = std::fabs(ex - cx), ry = std::fabs(ey - cy);
	double sx = toright ? 1 : -1, sy = todown ? 1 : -1;
	auto root = [](double t) { return std::sqrt(std::max(0.0, 1 - t * t)); };
	int y0 = static_cast<int>(std::ceil(std::min(cy, ey))), y1 = static_cast<int>(std::max(cy, ey));
	int x0 = static_cast<int>(std::ceil(std::min(cx, ex))), x1 = static_cast<int>(std::max(cx, ex));
	curve(
		c, y0, y1, [&](int y) { return ex - sx * rx * root(part(y - ey, ry)); }, x0, x1,
		[&](int x) { return ey - sy * ry * root(part(x - ex, rx)); });
}

// Boundary k of the eighths across n (see boxes.h).
int eighth(int k, int n)
{
	if (k == 0 || k == 8)
		return k == 0 ? 0 : n;
	int at = k <= 4 ? (k * n + 3) / 8 : n - ((8 - k) * n + 3) / 8;
	return n < 2 ? at : std::clamp(at, 1, n - 1);
}

// The rectangles of a block, in eighths.
void rectangles(const Cell &c, const char *r)
{
	for (; *r; r += 4)
		c.fill(eighth(r[0] - '0', c.w), eighth(r[1] - '0', c.h), eighth(r[2] - '0', c.w),
		       eighth(r[3] - '0', c.h));
}

// Light, medium and dark shade: ink on one pixel in 4, 2 in 4, 3 in 4.
void shade(const Cell &c, int level)
{
	for (int y = 0; y < c.h; y++)
		for (int x = 0; x < c.w; x++) {
			int at = (x + 2 * y) % 4;
			bool ink = level == 1 ? at == 0 : level == 2 ? (x + y) % 2 == 0 : at != 2;
			if (ink)
				c.set(x, y);
		}
}

// Sextant n (0-59) of U+1FB00: the cells of a 2 x 3 grid in the bits of
// its number plus one, bit 0 the top left cell, bit 1 the top right, on to
// bit 5 the bottom right, counting over the left and the right half
// (bits 0, 2, 4 and 1, 3, 5), which are blocks of their own.
void sextant(const Cell &c, int n)
{
	int bits = n + 1;
	if (bits >= 0x15)
		bits++;
	if (bits >= 0x2a)
		bits++;
	const int xs[] = {0, c.w / 2, c.w}, ys[] = {0, (c.h + 1) / 3, (2 * c.h + 1) / 3, c.h};
	for (int i = 0; bits >> i; i++)
		if (bits >> i & 1)
			c.fill(xs[i % 2], ys[i / 2], xs[i % 2 + 1], ys[i / 2 + 1]);
}

void line(const Cell &c, const char *code)
{
	std::array<int, 4> a{};
	for (int d = left; d <= down; d++)
		a[static_cast<size_t>(d)] = code[d] == 'l'   ? light
					    : code[d] == 'h' ? heavy
					    : code[d] == 'd' ? twin
							     : none;
	char how = code[4];
	if (how >= '2' && how <= '4')
		dashed(c, a[left] != none, a[left] != none ? a[left] : a[up], how - '0');
	else if (how == 'a')
		arc(c, a);
	else if (how == '/' || how == '\\' || how == 'x') {
		if (how != '\\')
			diagonal(c, true);
		if (how != '/')
			diagonal(c, false);
	} else
		for (int d = left; d <= down; d++)
			arm(c, a, d);
}

} // namespace

bool drawable(long ch)
{
	return (ch >= 0x2500 && ch <= 0x259f) || (ch >= 0x1fb00 && ch <= 0x1fb3b) || (ch >= 0x1fb70 && ch <= 0x1fb8b);
}

bool drawbox(long ch, int width, int height, unsigned char *rows)
{
	if (!drawable(ch) || width < 1 || width > maxwidth || height < 1 || height > maxrows)
		return false;
	Cell c{width, height, rows, (width + 7) / 8};
	std::fill(rows, rows + height * c.stride, 0);
	if (ch < 0x2580)
		line(c, lines[ch - 0x2500]);
	else if (ch >= 0x2591 && ch <= 0x2593)
		shade(c, static_cast<int>(ch - 0x2590));
	else if (ch < 0x25a0)
		rectangles(c, blocks[ch - 0x2580]);
	else if (ch < 0x1fb70)
		sextant(c, static_cast<int>(ch - 0x1fb00));
	else
		rectangles(c, eighths[ch - 0x1fb70]);
	return true;
}

} // namespace rawfont
