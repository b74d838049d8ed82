// onoff's own listing, read back: an empty line and a header before each
// glyph ("\t\t\t\t' chr$(xx)") or each scan row ("\t\t\t\t' scanrow N"),
// and under it a data line a row: "\t\tbyte\t%" and 8 binary digits, or
// "\t\tword\t%" and 16 (a pair "1" and the pixel's bit for each pixel),
// then "\t' " and the picture, 8 characters of "#" and ".".  The value is
// the row mirrored: its bit 0 the leftmost pixel, as the picture shows.
// A listing of onoff -s N shows each row moved N columns right, blank in
// its first N; read so, each row is moved back.
#include "lines.h"

namespace rawfont {

namespace {

constexpr char glyphhead[] = "\t\t\t\t' chr$(", scanhead[] = "\t\t\t\t' scanrow ";
constexpr size_t glyphheadlen = sizeof glyphhead - 1, scanheadlen = sizeof scanhead - 1;

// The listing as it is read: its headers in order, a block of rows under
// each, every block as long as the first.
struct Listing {
	Lines in;
	bool scanrows = false;
	int kind = 0;                                   // 8: byte lines, 16: word lines; 0 before the first
	int blocks = 0;                                 // headers read
	int rows = 0;                                   // rows under the last header
	int perblock = 0;                               // rows under every header, once the first is whole
	int blockline = 0;                              // the line of the last header
	int shift = 0;                                  // the columns onoff moved each row right (-s)
	std::vector<std::vector<unsigned char>> data{}; // each block's rows, as the file stored them

	void endblock()
	{
		if (!blocks)
			return;
		if (!rows)
			failat(blockline, "a header without rows");
		if (blocks == 1)
			perblock = rows;
		else if (rows != perblock)
			failat(blockline, "a block of " + std::to_string(rows) + " rows, not " +
						  std::to_string(perblock) + " as the first");
	}
	void header(const std::string &line)
	{
		endblock();
		bool scan = line.compare(0, scanheadlen, scanhead) == 0;
		if (blocks && scan != scanrows)
			in.bad("a " + std::string(scan ? "scan row" : "glyph") + " header in a listing by " +
			       (scanrows ? "scan row" : "glyph"));
		scanrows = scan;
		std::string want = scan ? std::string(scanhead) + std::to_string(blocks)
					: std::string(glyphhead) + hexnum(static_cast<unsigned long>(blocks), 2) + ")";
		if (line != want)
			in.bad("the header must be '" + want.substr(6) + "' here");
		if (blocks >= (scan ? maxrows : 256))
			in.bad(scan ? "more than " + std::to_string(maxrows) + " scan rows" : "more than 256 glyphs");
		blocks++;
		rows = 0;
		blockline = in.n;
		data.emplace_back();
	}
	void row(const std::string &line)
	{
		if (!blocks)
			in.bad("a data line before any header");
		int k = line.compare(0, 8, "\t\tbyte\t%") == 0 ? 8 : line.compare(0, 8, "\t\tword\t%") == 0 ? 16 : 0;
		if (!k)
			in.bad("not a header or a data line of byte or word");
		if (kind && k != kind)
			in.bad(std::string("a ") + (k == 8 ? "byte" : "word") + " line in a listing of " +
			       (kind == 8 ? "byte" : "word") + " lines");
		kind = k;
		if (line.size() != 8 + static_cast<size_t>(k) + 3 + 8 ||
		    line.compare(8 + static_cast<size_t>(k), 3, "\t' ") != 0)
			in.bad("a data line is the directive, %, " + std::to_string(k) +
			       " binary digits, a tab, ' and a picture of 8 pixels");
		unsigned t = 0;
		for (size_t i = 0; i < 8; i++) {
			const char *d = &line[8 + (k == 16 ? 2 * i : i)];
			if (k == 16 && d[0] != '1')
				in.bad("a pixel's pair of digits must begin with 1");
			if (d[k == 16] != '0' && d[k == 16] != '1')
				in.bad("not a binary digit: '" + std::string(1, d[k == 16]) + "'");
			t = t << 1 | static_cast<unsigned>(d[k == 16] - '0');
		}
		std::string picture = line.substr(8 + static_cast<size_t>(k) + 3);
		for (int c = 0; c < 8; c++) {
			char p = picture[static_cast<size_t>(c)];
			if (p != '#' && p != '.')
				in.bad("a picture is of # and . alone");
			if ((p == '#') != (t >> c & 1))
				in.bad("the picture '" + picture + "' is not the value's (its pixel " +
				       std::to_string(c) + ")");
		}
		if (t & ((1u << shift) - 1))
			in.bad("ink in the first " + std::to_string(shift) + (shift == 1 ? " column" : " columns") +
			       ": the listing was not made with onoff -s " + std::to_string(shift));
		unsigned v = 0; // the row as the file stored it: the value mirrored, moved back left
		for (int c = 0; c < 8; c++)
			v |= (t >> c & 1) << (7 - c);
		v = v << shift & 0xff;
		if (rows >= (scanrows ? 256 : maxrows))
			in.bad(scanrows ? "a scan row of more than 256 glyphs"
					: "a glyph of more than " + std::to_string(maxrows) + " rows");
		data.back().push_back(static_cast<unsigned char>(v));
		rows++;
	}
};

bool isheader(const std::string &line)
{
	return line.compare(0, glyphheadlen, glyphhead) == 0 || line.compare(0, scanheadlen, scanhead) == 0;
}

} // namespace

bool islisting(const std::string &d)
{
	Lines in{d};
	std::string line;
	while (in.next(line))
		if (!line.empty())
			return line == std::string(glyphhead) + "00)" || line == std::string(scanhead) + "0";
	return false;
}

Font readlisting(const std::string &d)
{
	return readlisting(d, 0);
}

Font readlisting(const std::string &d, int shifted)
{
	if (shifted >= 8)
		refuse("--shifted " + std::to_string(shifted) + ": onoff -s " + std::to_string(shifted) +
		       " clears every row: nothing is left to move back");
	Listing l{Lines{d}};
	l.shift = shifted;
	std::string line;
	while (l.in.next(line)) {
		if (line.empty())
			continue;
		if (isheader(line))
			l.header(line);
		else
			l.row(line);
	}
	l.endblock();
	int glyphs = l.scanrows ? l.perblock : l.blocks, height = l.scanrows ? l.blocks : l.perblock;
	if (glyphs != 128 && glyphs != 256)
		fail("a listing of " + std::to_string(glyphs) + " glyphs, not 128 or 256");
	std::string raw(static_cast<size_t>(glyphs) * static_cast<size_t>(height), '\0');
	for (int g = 0; g < glyphs; g++)
		for (int r = 0; r < height; r++)
			raw[static_cast<size_t>(g * height + r)] =
				static_cast<char>(l.scanrows ? l.data[static_cast<size_t>(r)][static_cast<size_t>(g)]
							     : l.data[static_cast<size_t>(g)][static_cast<size_t>(r)]);
	Font f = readraw(raw, height, 8);
	f.format = "onoff listing";
	return f;
}

} // namespace rawfont
