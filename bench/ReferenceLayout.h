#pragma once
// The main window as the reference programs draw it: the program's layout in design units,
// scaled the way the framework scales it, each number on its own by the measured size of
// "OK Cancel Exit Retry" in the standard font against 99 x 13, never below 1.
// Plain C++ so that the Xlib and the Win32 reference share it.

#include <algorithm>

namespace reference {

const char ZOOM_SAMPLE[] = "OK Cancel Exit Retry";

struct Box {
	int left, top, right, bottom;   // right and bottom exclusive
	int Width() const  { return right - left; }
	int Height() const { return bottom - top; }
};

// A label: vertically centred in its box, at the box's left or right edge.
struct Label {
	const char* text;
	bool        right_aligned;
	Box         box;
};

// A drop-down list with no choice yet: a white field in a thin frame, a square drop button
// at the right with its own frame and a down arrow of `arrow_rows` rows of shrinking width.
struct List {
	Box box;
	Box Button() const { return { box.right - box.Height(), box.top, box.right, box.bottom }; }
	int ArrowRows() const { return std::max(2, Button().Width() / 5); }
};

struct Layout {
	int   width, height;   // of the client area
	Label labels[4];
	List  lists[2];
};

inline Layout MakeLayout(int measured_cx, int measured_cy)
{
	const int zx = std::max(measured_cx, 99), zy = std::max(measured_cy, 13);
	auto x = [&](int units) { return units * zx / 99; };
	auto y = [&](int units) { return units * zy / 13; };
	const int width = x(436), height = y(140);
	// Left/top position and size, or (the "size" forms) distances from both edges.
	auto pos = [&](int l, int w, int t, int h) { return Box { x(l), y(t), x(l) + x(w), y(t) + y(h) }; };
	auto sized_v = [&](int l, int w, int t, int b) { return Box { x(l), y(t), x(l) + x(w), height - y(b) }; };
	auto sized_hv = [&](int l, int r, int t, int b) { return Box { x(l), y(t), width - x(r), height - y(b) }; };
	return Layout {
		width, height,
		{
			{ " of your ancestor", false, sized_hv(316, 24, 16, 105) },
			{ " of the same ancestor", false, sized_v(316, 112, 48, 73) },
			{ "and your relative is a ", true, pos(4, 108, 48, 19) },
			{ "If you are the ", true, sized_v(28, 84, 16, 105) },
		},
		{ { pos(112, 204, 16, 20) }, { pos(112, 204, 48, 19) } },
	};
}

// The colours of the classic dialog look.
struct Rgb { int r, g, b; };
const Rgb FACE = { 240, 240, 240 }, FRAME = { 160, 160, 160 }, WHITE = { 255, 255, 255 }, INK = { 0, 0, 0 };

}
