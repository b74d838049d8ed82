// Writes the seeds of every fuzz target: small fonts of every format,
// made by the tests' own fixture code.
//   fuzz_seeds DIR   makes DIR/psf, DIR/hex, ... one file a seed
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../tests/fixtures.h"

namespace {

std::string root;

void put(const std::string &target, const std::string &name, const std::string &data)
{
	std::string d = root + "/" + target;
	mkdir(d.c_str(), 0755);
	FILE *f = fopen((d + "/" + name).c_str(), "wb");
	if (!f || fwrite(data.data(), 1, data.size(), f) != data.size() || fclose(f) != 0) {
		perror(name.c_str());
		exit(1);
	}
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2) {
		fputs("usage: fuzz_seeds DIR\n", stderr);
		return 2;
	}
	root = argv[1];
	mkdir(root.c_str(), 0755);
	const std::string text = "height 3\nglyphs 128\n; a comment\nglyph 41\n#......#\n.#....#.\n..####..\n\r\nglyph 7f\n########\n"
				 "........\n#.#.#.#.\n";
	const std::vector<std::pair<std::string, std::string>> fonts = {
		{"psf1", psf1(4, 256, true)},     {"psf1-512", psf1(2, 512, true)}, {"psf1-plain", psf1(3, 256, false)},
		{"psf2", psf2(6, 5, true)},       {"psf2-wide", psf2(12, 3, true)}, {"bdf", bdf()},
		{"hex", hexfont()},               {"text", text},
		{"ttf", ttf(1000, {{'A', 100, 0, 500, 700, 600}, {'g', 100, -200, 400, 500, 600}})},
		{"ttf-huge", ttf(16, {{'A', 0, -16000, 16000, 16000, 2}})},
	};
	for (const auto &f : fonts) {
		std::string kind = f.first.substr(0, 3);
		if (kind == "bdf" || kind == "ttf")
			kind = "freetype";
		else if (kind != "psf")
			kind = f.first;
		put(kind, f.first, f.second);
		put("gzip", f.first + ".gz", gz(f.second));
		// convert: four option bytes, then the font, raw and gzipped
		for (const char *opts : {"\x00\x02\x00\x00", "\x00\x82\x0c\x05", "\x00\x03\x1b\x09", "\x00\x01\x5e\x23"})
			put("convert", f.first + "-" + std::to_string(static_cast<unsigned char>(opts[2])),
			    std::string(opts, 4) + f.second);
		put("convert", f.first + ".gz", std::string("\x00\x00\x18\x00", 4) + gz(f.second));
	}
	put("gzip", "two-members.gz", gz("first ") + gz("second"));
	put("raw", "rows8", "\x07" + std::string(256 * 8, '\x3c'));
	put("raw", "rows1", std::string("\x00", 1) + std::string(128, '\x81'));
	put("convert", "raw", "\x87\x00\x00\x00" + std::string(256 * 8, '\x42'));
	return 0;
}
