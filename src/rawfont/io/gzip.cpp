// The gzip layer: every member of a gzip file inflated in turn, under a
// cap on what it unpacks to.
#include <zlib.h>

#include <algorithm>

#include "../../shared.h"
#include "input.h"

namespace rawfont {

bool gzipped(const std::string &data)
{
	return data.compare(0, sizeof gzipmagic - 1, gzipmagic) == 0;
}

// A result past cap is refused before it is unpacked further, so a small
// bomb costs no more than cap.  Each member is inflated straight into the
// result, first sized from the last member's own length (its trailer's
// ISIZE, trusted no further than the most that deflate packs into the
// input's bytes) and the 258 bytes of room that inflate's fast loop
// wants, and with Z_FINISH, which spares inflate its window when the
// member fits.
std::string gunzip(const std::string &data, size_t cap)
{
	z_stream z{};
	if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
		fail("cannot start gunzip");
	// The hint sizes the first room alone: any hint gives the same result.
	size_t hint = 0;
	if (data.size() >= 18) {
		const unsigned char *t = reinterpret_cast<const unsigned char *>(data.data()) + data.size() - 4;
		hint = size_t{t[0]} | size_t{t[1]} << 8 | size_t{t[2]} << 16 | size_t{t[3]} << 24;
	}
	// deflate packs at most 1032 bytes into one; a hint past that is a lie.
	hint = std::min({hint, data.size() * 1032, cap});
	std::string out(hint + 258 + 1, '\0');
	size_t have = 0;
	z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
	z.avail_in = static_cast<uInt>(data.size());
	std::string why;
	int rc = Z_OK;
	while (why.empty() && (rc != Z_STREAM_END || z.avail_in > 0)) {
		if (rc == Z_STREAM_END && inflateReset(&z) != Z_OK) // another member follows
			break;
		if (have == out.size())
			out.resize(std::min(out.size() * 2, cap + 1));
		z.next_out = reinterpret_cast<Bytef *>(&out[have]);
		z.avail_out = static_cast<uInt>(out.size() - have);
		rc = inflate(&z, Z_FINISH);
		have = out.size() - z.avail_out;
		// Z_FINISH makes a member not yet whole Z_BUF_ERROR: for want of
		// room, which the next turn gives, or of input.
		if (rc == Z_BUF_ERROR && z.avail_out == 0)
			rc = Z_OK;
		if (rc != Z_OK && rc != Z_STREAM_END)
			why = rc == Z_BUF_ERROR ? "compressed data cut short" : "broken compressed data";
		else if (have > cap)
			why = std::string("unpacks to more than ") + maxinputtext + ", more than any bitmap font";
	}
	inflateEnd(&z);
	if (!why.empty())
		fail(why);
	out.resize(have);
	return out;
}

} // namespace rawfont
