// Which part of an X11 desktop a window is placed in: monitors, work area and pointer.
#include <gtest/gtest.h>   // before the X11 headers, whose macros clash with it
#include <CtrlCore/X11/X11Backend.h>

using namespace Upp;
using Upp::X11::Monitor;

namespace {

const Rect SCREEN(0, 0, 2560, 1024);

struct Case {
	const char*          what;
	std::vector<Monitor> monitors;
	Rect                 work;
	std::optional<Point> pointer;
	Rect                 expected;
};

// Two monitors side by side, the right one primary; a panel of 40 pixels along the top of both.
const std::vector<Monitor> SIDE_BY_SIDE = { { Rect(0, 0, 1280, 800), false }, { Rect(1280, 0, 2560, 1024), true } };
const Rect                 PANEL_ON_TOP(0, 40, 2560, 1024);

const Case cases[] = {
	{ "the monitor holding the pointer, less the panel", SIDE_BY_SIDE, PANEL_ON_TOP, Point(100, 500), Rect(0, 40, 1280, 800) },
	{ "the other monitor holding the pointer", SIDE_BY_SIDE, PANEL_ON_TOP, Point(2000, 900), Rect(1280, 40, 2560, 1024) },
	{ "the seam belongs to the right-hand monitor", SIDE_BY_SIDE, PANEL_ON_TOP, Point(1280, 10), Rect(1280, 40, 2560, 1024) },
	{ "a pointer on no monitor: the primary one", SIDE_BY_SIDE, PANEL_ON_TOP, Point(100, 900), Rect(1280, 40, 2560, 1024) },
	{ "a pointer on another screen: the primary one", SIDE_BY_SIDE, PANEL_ON_TOP, std::nullopt, Rect(1280, 40, 2560, 1024) },
	{ "no primary monitor: the first", { { Rect(0, 0, 1280, 1024), false }, { Rect(1280, 0, 2560, 1024), false } },
	  PANEL_ON_TOP, std::nullopt, Rect(0, 40, 1280, 1024) },
	{ "no work area: the whole monitor", SIDE_BY_SIDE, Rect(), Point(100, 500), Rect(0, 0, 1280, 800) },
	{ "a work area that misses the monitor: the whole monitor", SIDE_BY_SIDE, Rect(0, 0, 1280, 800), Point(2000, 500),
	  Rect(1280, 0, 2560, 1024) },
	{ "monitors stacked, the lower one holding the pointer", { { Rect(0, 0, 1920, 1080), true }, { Rect(320, 1080, 1600, 2104), false } },
	  Rect(0, 0, 1920, 2080), Point(500, 1500), Rect(320, 1080, 1600, 2080) },
	{ "one monitor", { { Rect(0, 0, 2560, 1024), true } }, PANEL_ON_TOP, Point(5, 5), PANEL_ON_TOP },
	{ "no monitors: the work area", {}, PANEL_ON_TOP, Point(5, 5), PANEL_ON_TOP },
	{ "neither: the screen", {}, Rect(), Point(5, 5), SCREEN },
};

TEST(Placement, OneMonitorWithinTheWorkArea)
{
	for(const Case& c : cases) {
		Rect r = X11::PlacementArea(c.monitors, c.work, SCREEN, c.pointer);
		EXPECT_EQ(r, c.expected) << c.what << ": got " << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
	}
}

}
