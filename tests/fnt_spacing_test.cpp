// A Windows font is proportional where its header gives no pixel width.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

TEST(FntSpacing, FromTheHeader)
{
	const std::string note = "a proportional font, in a fixed cell of its widest glyph";
	struct {
		std::string font;
		std::vector<std::string> args;
		bool proportional;
	} cases[] = {
		{"/usr/share/wine/fonts/courer.fon", {}, false},
		{"/usr/share/wine/fonts/sserife.fon", {"-s", "13"}, true},
	};
	std::string dir = maketempdir();
	for (auto &c : cases) {
		SCOPED_TRACE(c.font);
		// A missing font ends the whole test, so the rows after it are not run either.
		NEED(c.font);
		c.args.push_back(c.font);
		Result r = runrawfont(dir, c.args);
		ASSERT_EQ(r.status, 0) << r.err;
		// Checked both ways: the note must appear for the proportional font and be absent for the
		// fixed one.
		EXPECT_EQ(r.err.find(note) != std::string::npos, c.proportional) << r.err;
	}
}

} // namespace
