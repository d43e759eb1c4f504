// Font metrics with no display or device to measure with, as the unit tests run: fixed and the
// same in both back ends, so that layout results are deterministic.
#include <Draw/Draw.h>
#include <gtest/gtest.h>

using namespace Upp;

namespace {

TEST(FallbackMetrics, SevenPixelsPerCodePointOnALineOfFifteen)
{
	const struct {
		const char* text;
		int         width;
	} cases[] = {
		{ nullptr, 0 },
		{ "", 0 },
		{ "OK Cancel Exit Retry", 140 },
		{ "\xc3\xa9t\xc3\xa9", 21 },               // two-byte characters count once
		{ "\xe4\xb8\xad\xf0\x9f\x98\x80", 14 },    // so do three- and four-byte ones
		{ "a\xe9z", 21 },                          // a stray byte shows as one U+FFFD
	};
	for(const auto& c : cases)
		for(bool bold : { false, true })
			EXPECT_EQ(GetTextSize(c.text, Font().Bold(bold)), Size(c.width, 15)) << (c.text ? c.text : "(null)");
	EXPECT_EQ(StdFont().GetHeight(), 15);
	EXPECT_EQ(StdFont().GetAscent(), 12);
}

}
