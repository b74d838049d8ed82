// PSF1 and PSF2 console fonts, with their Unicode tables.  Every length
// and offset in the header is checked against the bytes held before use.
#include <algorithm>
#include <memory>

#include "../psflayout.h"
#include "readers.h"

namespace rawfont {

namespace {

unsigned byte(const std::string &d, size_t i)
{
	return static_cast<unsigned char>(d[i]);
}

uint32_t le32(const std::string &d, size_t i)
{
	return byte(d, i) | byte(d, i + 1) << 8 | byte(d, i + 2) << 16 | static_cast<uint32_t>(byte(d, i + 3)) << 24;
}

// What the header says: where the glyphs are and how they are laid out.
struct Header {
	bool psf1 = false;
	size_t count = 0, glyphbytes = 0, at = 0;
	int width = 0, height = 0;
	bool table = false;
};

Header psf1header(const std::string &d)
{
	if (d.size() < psf::psf1header)
		fail("PSF1 header cut short");
	Header h;
	h.psf1 = true;
	// Mode bits: 0x01 512 glyphs, 0x02 a Unicode table, 0x04 a table with
	// sequences; kbd knows no others, and neither does rawfont.
	unsigned mode = byte(d, psf::psf1mode);
	if (mode & ~psf::modes)
		fail("PSF1 mode " + hexcode(mode) +
		     " has bits above 0x07: only 0x01 (512 glyphs), 0x02 and 0x04 (a Unicode table) are PSF1's");
	h.count = mode & psf::mode512 ? psf::psf1more : psf::psf1glyphs;
	h.table = mode & (psf::modetable | psf::modeseqs);
	h.width = psf::psf1width;
	h.height = static_cast<int>(byte(d, psf::psf1height));
	h.glyphbytes = static_cast<size_t>(h.height);
	h.at = psf::psf1header;
	return h;
}

Header psf2header(const std::string &d)
{
	if (d.size() < psf::psf2header)
		fail("PSF2 header cut short");
	uint32_t version = le32(d, psf::version);
	if (version != psf::psf2version)
		fail("PSF2 version " + std::to_string(version) + ": only version 0 is PSF2's");
	uint32_t headersize = le32(d, psf::headersize), flags = le32(d, psf::flags), length = le32(d, psf::length),
		 charsize = le32(d, psf::charsize), h = le32(d, psf::height), w = le32(d, psf::width);
	if (headersize < psf::psf2header)
		fail("PSF2 header size " + std::to_string(headersize) + " is less than the header's 32 bytes");
	if (headersize > d.size())
		fail("PSF2 header size " + std::to_string(headersize) + " lies outside the file");
	if (w == 0 || h == 0 || w > maxside || h > maxside)
		fail("PSF2 glyphs of " + std::to_string(w) + "x" + std::to_string(h) + " pixels");
	if (uint64_t(charsize) != uint64_t(h) * ((w + 7) / 8))
		fail("PSF2 glyph size " + std::to_string(charsize) + " is not height " + std::to_string(h) + " x " +
		     std::to_string((w + 7) / 8) + " bytes a row");
	Header r;
	r.count = length;
	r.table = flags & psf::hastable;
	r.width = static_cast<int>(w);
	r.height = static_cast<int>(h);
	r.glyphbytes = charsize;
	r.at = headersize;
	return r;
}

// Decodes one UTF-8 character at d[i], moving i past it; broken UTF-8
// (a stray continuation, a short or overlong form, a surrogate, past
// U+10FFFF) is refused.
uint32_t utf8at(const std::string &d, size_t &i, size_t glyph)
{
	auto broken = [glyph]() { fail("broken UTF-8 in the Unicode table, at glyph " + std::to_string(glyph)); };
	unsigned b = byte(d, i++);
	int more = b < 0x80                ? 0
		   : b >= 0xc2 && b < 0xe0 ? 1
		   : b >= 0xe0 && b < 0xf0 ? 2
		   : b >= 0xf0 && b < 0xf5 ? 3
					   : -1;
	if (more < 0)
		broken();
	uint32_t c = more ? b & (0x3fu >> more) : b;
	for (int k = 0; k < more; k++) {
		if (i >= d.size() || (byte(d, i) & 0xc0) != 0x80)
			broken();
		c = c << 6 | (byte(d, i++) & 0x3f);
	}
	if ((more == 2 && c < 0x800) || (more == 3 && c < 0x10000) || c > 0x10ffff || (c >= 0xd800 && c < 0xe000))
		broken();
	return c;
}

// The next entry of glyph g's part of the table at d[i]: a character,
// or one of the marks below.
constexpr uint32_t endglyph = 0xffffffff, startseq = 0xfffffffe;

uint32_t entry(const std::string &d, size_t &i, bool psf1, size_t g)
{
	if (i + (psf1 ? 2 : 1) > d.size())
		fail("Unicode table cut short at glyph " + std::to_string(g));
	if (psf1) {
		uint32_t c = byte(d, i) | byte(d, i + 1) << 8;
		i += 2;
		return c == psf::psf1endglyph ? endglyph : c == psf::psf1startseq ? startseq : c;
	}
	char b = d[i];
	if (b == psf::psf2endglyph || b == psf::psf2startseq) {
		i++;
		return b == psf::psf2endglyph ? endglyph : startseq;
	}
	return utf8at(d, i, g);
}

// The table as read.  Each character and its glyph, and each glyph's own
// characters, one after another in glyph order: glyph g's are
// own[start[g]] up to start[g + 1].  (The table lies in at most maxinput
// bytes, so its counts fit 32 bits; so do the glyphs, a PSF2 counting
// them in 32.)  The sequences, by glyph in glyph order: few fonts have any.
struct Table {
	std::vector<std::pair<uint32_t, uint32_t>> chars;
	std::vector<uint32_t> own, start;
	std::vector<std::pair<uint32_t, std::vector<uint32_t>>> seqs;
};

// The table from d[i]: for each glyph, its characters, then sequences
// each begun by 0xFFFE (PSF1) or 0xFE (PSF2), then 0xFFFF or 0xFF.  A
// PSF1's 16-bit entry may be a surrogate, which is no character (nor
// could a PSF2 or a BDF hold it): it is left out, with a note, and so is
// a sequence that holds one.
void parsetable(const std::string &d, size_t i, const Header &h, Table &t, Font &f)
{
	t.start.assign(h.count + 1, 0);
	t.own.reserve(std::min<size_t>(d.size() - std::min(i, d.size()), 1u << 20) / 2);
	t.chars.reserve(t.own.capacity());
	std::vector<size_t> surrogates; // the glyphs that list one
	for (size_t g = 0; g < h.count; g++) {
		bool seq = false;
		t.start[g] = static_cast<uint32_t>(t.own.size());
		for (uint32_t c; (c = entry(d, i, h.psf1, g)) != endglyph;) {
			if (c == startseq) {
				seq = true;
				t.seqs.emplace_back(static_cast<uint32_t>(g), std::vector<uint32_t>());
				continue;
			}
			if (!ischar(c))
				surrogates.push_back(g);
			if (seq) { // one with a surrogate is dropped below
				t.seqs.back().second.push_back(c);
			} else if (ischar(c)) {
				t.chars.emplace_back(c, static_cast<uint32_t>(g));
				t.own.push_back(c);
			}
		}
	}
	t.start[h.count] = static_cast<uint32_t>(t.own.size());
	if (surrogates.empty())
		return;
	auto broken = [](const auto &e) {
		return std::any_of(e.second.begin(), e.second.end(), [](uint32_t c) { return !ischar(c); });
	};
	t.seqs.erase(std::remove_if(t.seqs.begin(), t.seqs.end(), broken), t.seqs.end());
	f.notes.push_back(std::to_string(surrogates.size()) + (surrogates.size() == 1 ? " entry" : " entries") +
			  " of the Unicode table in " + rawfont::surrogates +
			  " (surrogates, no characters) left out, from glyph " + std::to_string(surrogates[0]));
}

// The table from d[i], as the font's maps.  A character maps to the first
// glyph that lists it on its own.
void readtable(const std::string &d, size_t i, const Header &h, Font &f)
{
	auto t = std::make_shared<Table>();
	parsetable(d, i, h, *t, f);
	// Sorted by character (the first glyph first, then one entry a
	// character) when a character is first asked for: -c font needs none.
	auto sorted = std::make_shared<bool>(false);
	f.bychar = [t, sorted](uint32_t c) {
		auto &chars = t->chars;
		if (!*sorted) {
			std::stable_sort(chars.begin(), chars.end(),
					 [](const auto &a, const auto &b) { return a.first < b.first; });
			chars.erase(std::unique(chars.begin(), chars.end(),
						[](const auto &a, const auto &b) { return a.first == b.first; }),
				    chars.end());
			*sorted = true;
		}
		auto it = std::lower_bound(chars.begin(), chars.end(), c,
					   [](const auto &e, uint32_t v) { return e.first < v; });
		return it == chars.end() || it->first != c ? noglyph : static_cast<long>(it->second);
	};
	f.charof = [t](long g) {
		uint32_t at = t->start[static_cast<size_t>(g)];
		return at == t->start[static_cast<size_t>(g) + 1] ? -1L : static_cast<long>(t->own[at]);
	};
	f.charsof = [t](long g) {
		return std::vector<uint32_t>(t->own.begin() + t->start[static_cast<size_t>(g)],
					     t->own.begin() + t->start[static_cast<size_t>(g) + 1]);
	};
	// A sequence left empty (0xFFFE then the glyph's end) is no sequence.
	f.sequencesof = [t](long g) {
		std::vector<std::vector<uint32_t>> v;
		auto it = std::lower_bound(t->seqs.begin(), t->seqs.end(), g,
					   [](const auto &e, long at) { return static_cast<long>(e.first) < at; });
		for (; it != t->seqs.end() && it->first == g; ++it)
			if (!it->second.empty())
				v.push_back(it->second);
		return v;
	};
}

} // namespace

bool ispsf(const std::string &d)
{
	return starts(d, psf1magic) || starts(d, psf2magic);
}

Font readpsf(const std::string &d)
{
	Header h = starts(d, psf1magic) ? psf1header(d) : psf2header(d);
	Font f;
	f.format = h.psf1 ? "PSF1" : "PSF2";
	f.defaultpage = "font";
	if (h.height == 0)
		fail(f.format + " glyphs of height 0");
	if (h.count == 0)
		fail(f.format + " font of no glyphs");
	uint64_t need = uint64_t(h.at) + uint64_t(h.count) * h.glyphbytes;
	if (need > d.size())
		fail(f.format + " glyphs cut short: " + std::to_string(h.count) + " glyphs of " +
		     std::to_string(h.glyphbytes) + " bytes need " + std::to_string(need) + ", the file has " +
		     std::to_string(d.size()));
	f.width = h.width;
	f.height = h.height;
	f.ascent = h.height;
	f.glyphs = static_cast<long>(h.count);
	// Glyphs are packed when they are asked for: a large font of which
	// 256 glyphs are written costs no more than those 256.
	auto bytes = std::make_shared<const std::string>(d, 0, static_cast<size_t>(need));
	f.load = [bytes, h](long i, Glyph &g) {
		rowglyph(*bytes, h.at + static_cast<size_t>(i) * h.glyphbytes, h.width, h.height, g);
	};
	f.bitmap = reinterpret_cast<const unsigned char *>(bytes->data()) + h.at;
	size_t count = h.count;
	f.bycode = [count](uint32_t n) { return n < count ? static_cast<long>(n) : noglyph; };
	if (h.table)
		readtable(d, static_cast<size_t>(need), h, f);
	else
		f.nochars = "has no Unicode table";
	return f;
}

} // namespace rawfont
