// PSF1 and PSF2 console fonts, as setfont loads them, with a Unicode
// table: each glyph's characters, then its sequences (each begun by
// 0xFFFE in PSF1, 0xFE in PSF2), then 0xFFFF or 0xFF.
#include "../psflayout.h"
#include "fonts.h"

namespace rawfont {

namespace {

void le16(std::string &s, uint32_t v)
{
	s += static_cast<char>(v & 0xff);
	s += static_cast<char>(v >> 8 & 0xff);
}

void le32(std::string &s, uint32_t v)
{
	le16(s, v & 0xffff);
	le16(s, v >> 16);
}

// A character PSF1's 16-bit table can hold: not past U+FFFF, nor one of
// its two marks.
bool bmp(long ch)
{
	return ch >= 0 && ch < psf::psf1startseq;
}

// The header: PSF1's mode (512 glyphs, a table; its sequences need no bit
// of their own, and kbd refuses a mode past 5), or PSF2's fields.
std::string header(const Cells &c, bool psf1, bool table, int w, size_t rb)
{
	if (psf1) {
		std::string s(psf1magic, psf::psf1magiclen);
		s += static_cast<char>((c.count == psf::psf1more ? psf::mode512 : 0) | (table ? psf::modetable : 0));
		s += static_cast<char>(c.height);
		return s;
	}
	std::string s(psf2magic, psf::psf2magiclen);
	le32(s, psf::psf2version);
	le32(s, psf::psf2header);
	le32(s, table ? psf::hastable : 0);
	le32(s, static_cast<uint32_t>(c.count));
	le32(s, static_cast<uint32_t>(rb * static_cast<size_t>(c.height)));
	le32(s, static_cast<uint32_t>(c.height));
	le32(s, static_cast<uint32_t>(w));
	return s;
}

// The Unicode table, each glyph's characters and sequences, to s: the
// characters listed, and those PSF1 cannot hold, left out (with a
// sequence that holds one).
struct Listed {
	long listed = 0, dropped = 0;
};
Listed unicodetable(const Cells &c, bool psf1, const std::vector<std::vector<long>> &lists, std::string &s)
{
	Listed l;
	auto put = [&](long ch) {
		if (psf1 && !bmp(ch))
			return false;
		if (psf1)
			le16(s, static_cast<uint32_t>(ch));
		else
			s += utf8(static_cast<uint32_t>(ch));
		return true;
	};
	for (size_t n = 0; n < lists.size(); n++) {
		for (long ch : lists[n]) {
			bool kept = put(ch);
			l.listed += kept;
			l.dropped += !kept;
		}
		for (const std::vector<uint32_t> &seq :
		     n < c.sequences.size() ? c.sequences[n] : std::vector<std::vector<uint32_t>>{}) {
			bool all = true;
			for (uint32_t ch : seq)
				all = all && (!psf1 || bmp(ch));
			if (!all)
				continue;
			if (psf1)
				le16(s, psf::psf1startseq);
			else
				s += psf::psf2startseq;
			for (uint32_t ch : seq)
				put(ch);
		}
		if (psf1)
			le16(s, psf::psf1endglyph);
		else
			s += psf::psf2endglyph;
	}
	return l;
}

} // namespace

FontFile psffont(const Cells &c, PsfKind kind)
{
	int w = glyphwidth(c);
	bool fits1 = w == psf::psf1width && (c.count == psf::psf1glyphs || c.count == psf::psf1more);
	if (kind == PsfKind::psf1 && !fits1)
		refuse("a PSF1 font holds 256 or 512 glyphs 8 pixels wide; these are " + std::to_string(c.count) +
		       " glyphs " + std::to_string(w) + " wide (--to psf2 holds them)");
	bool psf1 = kind == PsfKind::psf1 || (kind == PsfKind::any && fits1);
	std::vector<std::vector<long>> lists = charlists(c);
	bool table = false;
	for (size_t n = 0; n < lists.size(); n++)
		table = table || !lists[n].empty() || (n < c.sequences.size() && !c.sequences[n].empty());

	FontFile out;
	std::string &s = out.data;
	size_t rb = static_cast<size_t>((w + 7) / 8);
	s = header(c, psf1, table, w, rb);
	for (int n = 0; n < c.count; n++)
		for (int y = 0; y < c.height; y++) {
			uint32_t r = c.row(n, y);
			for (size_t k = 0; k < rb; k++)
				s += static_cast<char>(r >> (24 - 8 * k) & 0xff);
		}
	Listed l = table ? unicodetable(c, psf1, lists, s) : Listed{};
	out.what = std::string(psf1 ? "PSF1" : "PSF2") + " font of " + counted(c.count, "glyph") + ", " +
		   std::to_string(w) + "x" + std::to_string(c.height) +
		   (table ? ", with a Unicode table of " + counted(l.listed, "character")
			  : ", without a Unicode table (no glyph's character is known: -c PAGE gives them)");
	if (l.dropped)
		out.notes.push_back(counted(l.dropped, "character") +
				    " past U+FFFD left out of the PSF1 table (--to psf2 keeps them)");
	out.next = "load it with: setfont FILE";
	return out;
}

} // namespace rawfont
