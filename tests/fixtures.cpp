/*
 * Makes small fonts as byte strings in memory, and reads palette PNGs back into indices and
 * colours. The little-endian and UTF-8 writers serve the PSF makers, the big-endian ones the
 * TrueType maker; each appends to the string it is given, so the order of the calls is the layout
 * of the font. Both PSF makers draw with one row formula, so a test can work out the bytes to
 * expect. Nothing here writes to disk: a caller stores the returned string itself.
 */
#include "fixtures.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "../src/rawfont/psflayout.h"

namespace psf = rawfont::psf;

unsigned char rowof(int g, int r)
{
	// As 7 is odd, glyphs 0 to 255 all differ in any one row. Glyph 65, row 2: 455 + 58 + 1 = 514,
	// kept as the byte 2.
	return static_cast<unsigned char>(g * 7 + r * 29 + 1);
}

namespace {

void le16(std::string &s, unsigned v)
{
	s += static_cast<char>(v & 0xff);
	s += static_cast<char>(v >> 8 & 0xff);
}

void le32(std::string &s, unsigned v)
{
	le16(s, v & 0xffff);
	le16(s, v >> 16);
}

// Takes code points up to U+FFFF, three bytes being the longest form here. U+0141 gives 0xc0 | 5
// and 0x80 | 1: c5 81.
void utf8(std::string &s, unsigned c)
{
	if (c < 0x80) {
		s += static_cast<char>(c);
	} else if (c < 0x800) {
		s += static_cast<char>(0xc0 | c >> 6);
		s += static_cast<char>(0x80 | (c & 0x3f));
	} else {
		s += static_cast<char>(0xe0 | c >> 12);
		s += static_cast<char>(0x80 | (c >> 6 & 0x3f));
		s += static_cast<char>(0x80 | (c & 0x3f));
	}
}

void be16(std::string &s, unsigned v)
{
	s += static_cast<char>(v >> 8 & 0xff);
	s += static_cast<char>(v & 0xff);
}

void be32(std::string &s, unsigned v)
{
	be16(s, v >> 16);
	be16(s, v & 0xffff);
}

} // namespace

std::string psf1(int height, int count, bool table)
{
	std::string s(psf1magic, psf::psf1magiclen);
	s += static_cast<char>((count == psf::psf1more ? psf::mode512 : 0) | (table ? psf::modetable : 0));
	s += static_cast<char>(height);
	for (int g = 0; g < count; g++)
		for (int r = 0; r < height; r++)
			s += static_cast<char>(rowof(g, r));
	if (!table)
		return s;
	for (int g = 0; g < count; g++) {
		if (count == 512 && g == 300)
			le16(s, 0xe9);
		// Past glyph 255 the subtraction would go below zero, so those glyphs list nothing but, at
		// 300, the moved character.
		if (g < 256 && !(count == 512 && 255 - g == 0xe9))
			le16(s, static_cast<unsigned>(255 - g));
		if (g == 250)
			le16(s, 'A');
		if (g == 3) { // "e" and a combining acute, and "é", as sequences
			le16(s, psf::psf1startseq);
			le16(s, 'e');
			le16(s, 0x301);
			le16(s, psf::psf1startseq);
			le16(s, 0xe9);
		}
		// Written even for a glyph without characters, as a reader counts these marks to know
		// whose list it is in.
		le16(s, psf::psf1endglyph);
	}
	return s;
}

std::string psf2(int width, int height, bool table)
{
	int rowbytes = (width + 7) / 8;
	std::string s(psf2magic, psf::psf2magiclen);
	for (unsigned v :
	     {psf::psf2version, static_cast<unsigned>(psf::psf2header), table ? psf::hastable : 0u, 256u,
	      static_cast<unsigned>(height * rowbytes), static_cast<unsigned>(height), static_cast<unsigned>(width)})
		le32(s, v);
	// Only a row's last byte is masked: at width 6, 0xff00 >> 6 is 0x3fc, whose low byte 0xfc
	// keeps the six left pixels.
	for (int g = 0; g < 256; g++)
		for (int r = 0; r < height; r++)
			for (int b = 0; b < rowbytes; b++) // the pixels past the width are clear
				s += static_cast<char>(b + 1 < rowbytes || width % 8 == 0
							       ? rowof(g, r)
							       : rowof(g, r) & (0xff00 >> (width % 8)));
	if (!table)
		return s;
	for (int g = 0; g < 256; g++) {
		utf8(s, 0x100 + static_cast<unsigned>(g));
		if (g == 0x41)
			s += 'A';
		s += psf::psf2endglyph;
	}
	return s;
}

// Glyphs: "A" (65) 5x6 on the baseline; "g" (103) 4x5 one column in and
// two rows below the baseline; "B" (66) 3x3 starting 5 rows above the
// baseline, which pokes 2 rows out of the top of the cell; "L" (76) 3x2
// one column left of the origin, poking out at the left.
std::string bdf()
{
	return "STARTFONT 2.1\n"
	       "FONT -test-fixture-medium-r-normal--8-80-75-75-c-60-iso10646-1\n"
	       "SIZE 8 75 75\n"
	       "FONTBOUNDINGBOX 6 8 0 -2\n"
	       "STARTPROPERTIES 4\n"
	       "FONT_ASCENT 6\nFONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
	       "ENDPROPERTIES\n"
	       "CHARS 4\n"
	       "STARTCHAR A\nENCODING 65\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 5 6 0 0\nBITMAP\n"
	       "20\n50\n88\nF8\n88\n88\nENDCHAR\n"
	       "STARTCHAR g\nENCODING 103\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 4 5 1 -2\nBITMAP\n"
	       "70\n90\n70\n10\n60\nENDCHAR\n"
	       "STARTCHAR B\nENCODING 66\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 3 3 0 5\nBITMAP\n"
	       "E0\nA0\nE0\nENDCHAR\n"
	       "STARTCHAR L\nENCODING 76\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 3 2 -1 0\nBITMAP\n"
	       "E0\nE0\nENDCHAR\n"
	       "ENDFONT\n";
}

std::string hexfont()
{
	// The width follows from the number of digits: over 16 rows, 32 digits make 8 pixels and 64
	// make 16.
	return "0041:0000000018242442427E424242420000\n"
	       "0042:00000000FC00420042007C00420042004200FC00000000000000000000000000\n"
	       "00E9:0000FFFF0000000000000000000000000000000000000000000000000000FFFF\n";
}

// The least that FreeType takes as TrueType: head, hhea, maxp, hmtx,
// loca, glyf and a format 4 cmap, with glyph 0 the empty .notdef.
std::string ttf(int em, const std::vector<TtfGlyph> &glyphs, unsigned hinting, bool monospaced)
{
	// Negative values go in as 16-bit two's complement: -200 becomes 0xff38.
	auto u = [](int v) { return static_cast<unsigned>(v) & 0xffff; };
	unsigned n = static_cast<unsigned>(glyphs.size()) + 1;
	int asc = em * 4 / 5, desc = -(em / 5), advmax = 0;
	std::string glyf, loca, hmtx;
	be16(loca, 0);
	be16(hmtx, u(em / 2));
	be16(hmtx, 0);
	// Two equal offsets give glyph 0 a length of zero, the mark of an empty outline.
	be16(loca, 0);
	for (const TtfGlyph &g : glyphs) {
		advmax = std::max(advmax, g.advance);
		be16(glyf, 1); // one contour
		for (int v : {g.x0, g.y0, g.x1, g.y1})
			be16(glyf, u(v));
		be16(glyf, 3);          // its last point
		be16(glyf, 0);          // no instructions
		glyf.append(4, '\x01'); // four points on the curve, 16-bit deltas
		// Points are steps from the one before; with the y steps below, the path is (x0, y0), (x0,
		// y1), (x1, y1), (x1, y0).
		for (int dx : {g.x0, 0, g.x1 - g.x0, 0})
			be16(glyf, u(dx));
		for (int dy : {g.y0, g.y1 - g.y0, 0, g.y0 - g.y1})
			be16(glyf, u(dy));
		// Short offsets count pairs of bytes and mark where this glyph ends. An outline takes 34
		// bytes, so two glyphs give 0, 0, 17, 34.
		be16(loca, static_cast<unsigned>(glyf.size() / 2));
		be16(hmtx, u(g.advance));
		be16(hmtx, u(g.x0));
	}
	std::string head, hhea, maxp, cmap;
	be32(head, 0x10000);
	be32(head, 0x10000);
	be32(head, 0);
	be32(head, 0x5f0f3cf5);
	be16(head, 0);
	be16(head, u(em));
	head.append(16, '\0'); // created, modified
	for (int v : {0, desc, advmax, asc})
		be16(head, u(v));
	for (int v : {0, 8, 2, 0, 0}) // style, smallest size, direction, short loca, format
		be16(head, u(v));
	be32(hhea, 0x10000);
	for (int v : {asc, desc, 0, advmax, 0, 0, advmax, 1, 0, 0, 0, 0, 0, 0, 0})
		be16(hhea, u(v));
	be16(hhea, n);
	be32(maxp, 0x10000);
	be16(maxp, n);
	const unsigned h = hinting;
	for (unsigned v : {4u, 1u, 0u, 0u, 2u, h, h, h, 0u, h, 0u, 0u, 0u})
		be16(maxp, v);
	// cmap: one segment a character, then the closing one at 0xffff
	unsigned segs = n;
	std::string end, start, delta, range;
	for (unsigned i = 0; i + 1 < n; i++) {
		be16(end, glyphs[i].ch);
		be16(start, glyphs[i].ch);
		// The reader adds this to the character modulo 65536: 'A' as glyph 1 stores 0xffc0, and
		// 0x41 + 0xffc0 wraps to 1. The segments are searched by their end codes and not sorted
		// here, so the caller must list the glyphs by ascending character.
		be16(delta, (i + 1 - glyphs[i].ch) & 0xffff);
		be16(range, 0);
	}
	be16(end, 0xffff);
	be16(start, 0xffff);
	// 0xffff + 1 wraps to 0, so the closing segment leads to .notdef.
	be16(delta, 1);
	be16(range, 0);
	unsigned search = 1, select = 0;
	// Finds the largest power of two not above segs: 3 segments give search 2 and select 1,
	// written below as 6, 4, 1, 2.
	while (search * 2 <= segs) {
		search *= 2;
		select++;
	}
	be16(cmap, 0);
	be16(cmap, 1);
	be16(cmap, 3);
	be16(cmap, 1);
	be32(cmap, 12);
	be16(cmap, 4);
	be16(cmap, 16 + segs * 8);
	be16(cmap, 0);
	for (unsigned v : {segs * 2, search * 2, select, segs * 2 - search * 2})
		be16(cmap, v);
	cmap += end;
	be16(cmap, 0);
	cmap += start + delta + range;
	// the tables in the order of their tags
	// post, version 3 (no glyph names), for a monospaced face only
	std::string post;
	be32(post, 0x30000);
	post.append(8, '\0'); // italic angle, underline
	be32(post, 1);        // fixed pitch
	post.append(16, '\0');
	std::vector<std::pair<const char *, std::string *>> tables = {{"cmap", &cmap}, {"glyf", &glyf}, {"head", &head},
								      {"hhea", &hhea}, {"hmtx", &hmtx}, {"loca", &loca},
								      {"maxp", &maxp}};
	// "post" sorts after "maxp", so adding it last keeps the order of the tags.
	if (monospaced)
		tables.push_back({"post", &post});
	std::string font, data;
	be32(font, 0x10000);
	// 16 times the largest power of two not above the table count: 7 tables give 64, 2, 48 and 8
	// give 128, 3, 0. Adding a table means working these out again.
	unsigned k = static_cast<unsigned>(tables.size()), tablerange = monospaced ? 128 : 64;
	be16(font, k);
	for (unsigned v : {tablerange, monospaced ? 3u : 2u, 16 * k - tablerange})
		be16(font, v);
	// Offsets count from the start of the font, past the header and the records: with 7 tables the
	// first lies at 124.
	size_t at = 12 + 16 * tables.size();
	for (const auto &t : tables) {
		font += t.first;
		be32(font, 0);
		be32(font, static_cast<unsigned>(at + data.size()));
		be32(font, static_cast<unsigned>(t.second->size()));
		data += *t.second;
		// Pads after the true length is recorded; the outer % 4 adds nothing to a size that is
		// already a multiple of four.
		data.append((4 - data.size() % 4) % 4, '\0');
	}
	return font + data;
}

std::string gz(const std::string &data)
{
	z_stream z{};
	// The 16 added to the window bits asks for a gzip header and trailer instead of zlib's own.
	if (deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
		throw std::runtime_error("deflateInit2");
	// Room for the whole result, so that a single call with Z_FINISH can end the stream.
	std::string out(deflateBound(&z, data.size()) + 64, '\0');
	z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
	z.avail_in = static_cast<uInt>(data.size());
	z.next_out = reinterpret_cast<Bytef *>(&out[0]);
	z.avail_out = static_cast<uInt>(out.size());
	if (deflate(&z, Z_FINISH) != Z_STREAM_END)
		throw std::runtime_error("deflate");
	out.resize(z.total_out);
	deflateEnd(&z);
	return out;
}

bool readpng(const std::string &path, Png &png)
{
	png_image im{};
	im.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&im, path.c_str()))
		return false;
	// A PNG without a palette is refused, not reduced to one. The read is never finished on this
	// path, so the image is freed by hand.
	if (!(im.format & PNG_FORMAT_FLAG_COLORMAP)) {
		png_image_free(&im);
		return false;
	}
	// Set before the sizes below, which the macros work out from it: one byte a pixel, three a
	// colour.
	im.format = PNG_FORMAT_RGB_COLORMAP;
	png.w = static_cast<int>(im.width);
	png.h = static_cast<int>(im.height);
	png.px.resize(PNG_IMAGE_SIZE(im));
	std::vector<unsigned char> map(PNG_IMAGE_COLORMAP_SIZE(im));
	// A row stride of 0 leaves no gaps between rows, as Png::rgb needs for y * w + x.
	if (!png_image_finish_read(&im, nullptr, png.px.data(), 0, map.data()))
		return false;
	// Colours are appended, so png must come in with an empty palette. Bytes 12 34 56 become
	// 0x123456.
	for (unsigned i = 0; i < im.colormap_entries; i++)
		png.palette.push_back(static_cast<unsigned>(map[3 * i] << 16 | map[3 * i + 1] << 8 | map[3 * i + 2]));
	return true;
}
