#include "fixtures.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>

unsigned char rowof(int g, int r)
{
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

} // namespace

std::string psf1(int height, int count, bool table)
{
	std::string s = "\x36\x04";
	s += static_cast<char>((count == 512 ? 1 : 0) | (table ? 2 : 0));
	s += static_cast<char>(height);
	for (int g = 0; g < count; g++)
		for (int r = 0; r < height; r++)
			s += static_cast<char>(rowof(g, r));
	if (!table)
		return s;
	for (int g = 0; g < count; g++) {
		if (count == 512 && g == 300)
			le16(s, 0xe9);
		if (g < 256 && !(count == 512 && 255 - g == 0xe9))
			le16(s, static_cast<unsigned>(255 - g));
		if (g == 250)
			le16(s, 'A');
		if (g == 3) { // "e" and a combining acute, and "é", as sequences
			le16(s, 0xfffe);
			le16(s, 'e');
			le16(s, 0x301);
			le16(s, 0xfffe);
			le16(s, 0xe9);
		}
		le16(s, 0xffff);
	}
	return s;
}

std::string psf2(int width, int height, bool table)
{
	int rowbytes = (width + 7) / 8;
	std::string s = "\x72\xb5\x4a\x86";
	for (unsigned v : {0u, 32u, table ? 1u : 0u, 256u, static_cast<unsigned>(height * rowbytes),
			   static_cast<unsigned>(height), static_cast<unsigned>(width)})
		le32(s, v);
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
		s += '\xff';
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
	return "0041:0000000018242442427E424242420000\n"
	       "0042:00000000FC00420042007C00420042004200FC00000000000000000000000000\n"
	       "00E9:0000FFFF0000000000000000000000000000000000000000000000000000FFFF\n";
}

std::string gz(const std::string &data)
{
	z_stream z{};
	if (deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
		throw std::runtime_error("deflateInit2");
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
	if (!(im.format & PNG_FORMAT_FLAG_COLORMAP)) {
		png_image_free(&im);
		return false;
	}
	im.format = PNG_FORMAT_RGB_COLORMAP;
	png.w = static_cast<int>(im.width);
	png.h = static_cast<int>(im.height);
	png.px.resize(PNG_IMAGE_SIZE(im));
	std::vector<unsigned char> map(PNG_IMAGE_COLORMAP_SIZE(im));
	if (!png_image_finish_read(&im, nullptr, png.px.data(), 0, map.data()))
		return false;
	for (unsigned i = 0; i < im.colormap_entries; i++)
		png.palette.push_back(static_cast<unsigned>(map[3 * i] << 16 | map[3 * i + 1] << 8 | map[3 * i + 2]));
	return true;
}
