// The tests' readers of the fonts of small screens, pinned to the
// libraries themselves: each reference font of the oracle folders (made by
// each library's own converter, or shipped by the library) read by our
// reader must give, exactly, the dump of what the library's own drawing
// code drew from it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>

#include "libfonts/libfonts.h"

namespace {

const std::string oracles = ORACLES;

// The rows of a folder's cases.tsv, past its heading, split at tabs.
std::vector<std::vector<std::string>> cases(const std::string &folder)
{
	std::istringstream in(libfonts::slurp(oracles + "/" + folder + "/cases.tsv"));
	std::vector<std::vector<std::string>> out;
	std::string line;
	std::getline(in, line);
	while (std::getline(in, line)) {
		std::vector<std::string> cols;
		std::istringstream l(line);
		for (std::string c; std::getline(l, c, '\t');)
			cols.push_back(c);
		out.push_back(cols);
	}
	return out;
}

// Where two dumps part: the line number and both lines.
std::string firstdiff(const std::string &got, const std::string &want)
{
	std::istringstream g(got), w(want);
	std::string a, b;
	for (int n = 1;; n++) {
		bool more = static_cast<bool>(std::getline(g, a)), wmore = static_cast<bool>(std::getline(w, b));
		if (!more && !wmore)
			return "same";
		if (a != b || more != wmore)
			return "line " + std::to_string(n) + ": got \"" + (more ? a : "(end)") +
			       "\", the library drew \"" + (wmore ? b : "(end)") + "\"";
	}
}

#define NEED_ORACLES()                                                                                                 \
	do {                                                                                                           \
		if (access(oracles.c_str(), R_OK) != 0)                                                                \
			GTEST_SKIP() << "no oracle folder at " << oracles << ": the readers are not pinned";           \
	} while (0)

template <class Read> void pin(const std::string &folder, const std::string &font, const std::string &want, Read read)
{
	SCOPED_TRACE(folder + "/" + font);
	try {
		std::string got = libfonts::dump(read(libfonts::slurp(oracles + "/" + folder + "/" + font)));
		EXPECT_TRUE(got == libfonts::slurp(oracles + "/" + folder + "/" + want))
			<< firstdiff(got, libfonts::slurp(oracles + "/" + folder + "/" + want));
	} catch (const std::exception &e) {
		ADD_FAILURE() << e.what();
	}
}

TEST(LibFontReaders, GfxAsTheLibraryDrawsIt)
{
	NEED_ORACLES();
	for (const auto &c : cases("adafruit-gfx"))
		pin("adafruit-gfx", c.at(0), c.at(1), libfonts::readgfx);
}

TEST(LibFontReaders, U8g2AndU8x8AsTheLibraryDrawsThem)
{
	NEED_ORACLES();
	for (const auto &c : cases("u8g2")) {
		if (c.at(2) == "u8g2draw")
			pin("u8g2", c.at(0), c.at(1), libfonts::readu8g2);
		else
			pin("u8g2", c.at(0), c.at(1), libfonts::readu8x8);
	}
}

TEST(LibFontReaders, LvglCAndBinaryAsTheLibraryDrawsThem)
{
	NEED_ORACLES();
	for (const auto &c : cases("lvgl")) {
		pin("lvgl", c.at(0), c.at(2), [](const std::string &s) { return libfonts::readlvglc(s); });
		const std::string name = c.at(1);
		pin("lvgl", name, c.at(3), [&](const std::string &s) { return libfonts::readlvglbin(s, name); });
	}
}

} // namespace
