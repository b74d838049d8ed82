// The gzip layer: every member of a gzip file inflated in turn, under a
// cap on what it unpacks to.
#include <zlib.h>

#include "readers.h"

namespace rawfont {

bool gzipped(const std::string &data)
{
	return starts(data, gzipmagic);
}

// A result past cap is refused before it is unpacked further, so a small
// bomb costs no more than cap.
std::string gunzip(const std::string &data, size_t cap)
{
	z_stream z{};
	if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
		fail("cannot start gunzip");
	std::string out;
	char buf[1 << 16]; // mutants: skip (its size changes no result)
	z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
	z.avail_in = static_cast<uInt>(data.size());
	std::string why;
	int rc = Z_OK; // mutants: skip (as Z_STREAM_END it resets a stream not yet begun, which changes nothing)
	while (why.empty() && (rc != Z_STREAM_END || z.avail_in > 0)) {
		if (rc == Z_STREAM_END && inflateReset(&z) != Z_OK) // another member follows
			break;
		z.next_out = reinterpret_cast<Bytef *>(buf);
		z.avail_out = sizeof buf;
		rc = inflate(&z, Z_NO_FLUSH);
		size_t got = sizeof buf - z.avail_out;
		if (rc != Z_OK && rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && got))
			why = rc == Z_BUF_ERROR ? "compressed data cut short" : "broken compressed data";
		else if (out.size() + got > cap)
			why = std::string("unpacks to more than ") + maxinputtext + ", more than any bitmap font";
		else if (rc == Z_BUF_ERROR && z.avail_in == 0)
			why = "compressed data cut short";
		else
			out.append(buf, got);
	}
	inflateEnd(&z);
	if (!why.empty())
		fail(why);
	return out;
}

} // namespace rawfont
