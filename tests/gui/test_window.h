#pragma once
// What the in-process tests that open the real window on the test display share.

#include <app/Quimbrel.h>
#include <CtrlCore/X11/X11Backend.h>
#include <X11/Xatom.h>
#include <chrono>
#include <string>
#include <unistd.h>
#include <vector>

// The window with its X window at hand.
struct TestWindow : Quimbrel {
	using Ctrl::GetHandle;
	Window XWindow() const { return (Window)GetHandle(); }
};

// Until the program has handled everything sent to it and painted: its requests answered,
// every event that came in with them handled and no area left waiting for a paint.
inline void Settle()
{
	do
		XSync(Upp::X11::display, False);
	while(Upp::Ctrl::ProcessEvents());
}

// Settles until `state` holds, for 30 s at most; false if it never did. For what other
// clients (the window manager) do in their own time.
template <class State>
bool SettleUntil(State state)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	for(;;) {
		Settle();
		if(state())
			return true;
		if(std::chrono::steady_clock::now() > deadline)
			return false;
		usleep(5000);
	}
}

// The items of a window property of that type, as Xlib hands them: char for format 8, long
// for format 32; none if it is missing or of another format.
template <class Item>
std::vector<Item> WindowProperty(Display* dpy, Window w, const char* name, Atom type)
{
	const int item_format = sizeof(Item) == sizeof(long) ? 32 : 8 * sizeof(Item);
	Atom actual;
	int format;
	unsigned long n, after;
	unsigned char* data = nullptr;
	std::vector<Item> items;
	if(XGetWindowProperty(dpy, w, XInternAtom(dpy, name, False), 0, 1024, False, type, &actual, &format, &n,
	                      &after, &data) == Success && data && format == item_format)
		items.assign((Item*)data, (Item*)data + n);
	XFree(data);
	return items;
}

// The window is where it thinks it is: the server's client area is its screen rectangle,
// mapped. `seen` says what the server and the window have.
inline bool PlacedAsItThinks(TestWindow& w, Display* dpy, std::string* seen = nullptr)
{
	XWindowAttributes a = {};
	int x = 0, y = 0;
	Window child;
	bool known = XGetWindowAttributes(dpy, w.XWindow(), &a) &&
	             XTranslateCoordinates(dpy, w.XWindow(), a.root, 0, 0, &x, &y, &child);
	Upp::Rect thinks = w.GetScreenRect();
	if(seen)
		*seen = "map state " + std::to_string(a.map_state) + ", on the server " + std::to_string(x) + "," +
		        std::to_string(y) + " " + std::to_string(a.width) + "x" + std::to_string(a.height) +
		        ", the window thinks " + std::to_string(thinks.left) + "," + std::to_string(thinks.top) + " " +
		        std::to_string(thinks.Width()) + "x" + std::to_string(thinks.Height());
	return known && a.map_state == IsViewable && Upp::RectC(x, y, a.width, a.height) == thinks;
}

// Opens the window and waits until the window manager has mapped and placed it and the
// window knows where it was put, then gives it the keyboard focus: from then on input goes
// straight to it. Says what did not come, and what was seen; empty when all did.
inline std::string OpenAndWaitForMap(TestWindow& w, Display* dpy)
{
	w.Open();
	std::string seen;
	if(!SettleUntil([&] { return PlacedAsItThinks(w, dpy, &seen); }))
		return "the window manager did not map the window where the window thinks it is: " + seen;
	// Until the focus stays: a window manager that is still starting may move it elsewhere.
	Window focus = None;
	bool focused = SettleUntil([&] {
		int revert;
		XGetInputFocus(dpy, &focus, &revert);
		if(focus == w.XWindow())
			return true;
		XSetInputFocus(dpy, w.XWindow(), RevertToParent, CurrentTime);
		return false;
	});
	return focused ? "" : "the window did not keep the keyboard focus: it is on window " + std::to_string(focus);
}

// A close request, as a window manager sends it.
inline void SendCloseRequest(Display* dpy, Window w)
{
	XEvent e = {};
	e.xclient.type = ClientMessage;
	e.xclient.window = w;
	e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
	e.xclient.format = 32;
	e.xclient.data.l[0] = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
	e.xclient.data.l[1] = CurrentTime;
	XSendEvent(dpy, w, False, NoEventMask, &e);
	XSync(dpy, False);
}
