#pragma once
// What the in-process tests that open the real window on the test display share.

#include <app/Quimbrel.h>
#include <CtrlCore/X11/X11Backend.h>
#include <X11/Xatom.h>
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

// Settles until `state` holds, for 10 s at most; false if it never did. For what other
// clients (the window manager) do in their own time.
template <class State>
bool SettleUntil(State state)
{
	for(int waited_ms = 0; waited_ms < 10000; waited_ms += 5) {
		Settle();
		if(state())
			return true;
		usleep(5000);
	}
	return false;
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

// The window the window manager marks active, None if there is none.
inline Window ActiveWindow(Display* dpy)
{
	std::vector<long> active = WindowProperty<long>(dpy, DefaultRootWindow(dpy), "_NET_ACTIVE_WINDOW", XA_WINDOW);
	return active.size() == 1 ? (Window)active[0] : None;
}

// The window is where it thinks it is: the server's client area is its screen rectangle.
inline bool PlacedAsItThinks(TestWindow& w, Display* dpy)
{
	XWindowAttributes a;
	int x, y;
	Window child;
	return XGetWindowAttributes(dpy, w.XWindow(), &a) && a.map_state == IsViewable &&
	       XTranslateCoordinates(dpy, w.XWindow(), a.root, 0, 0, &x, &y, &child) &&
	       Upp::RectC(x, y, a.width, a.height) == w.GetScreenRect();
}

// Opens the window and waits until the window manager has mapped, placed and activated it,
// and the window knows where it was put: from then on input goes straight to it.
inline bool OpenAndWaitForMap(TestWindow& w, Display* dpy)
{
	w.Open();
	return SettleUntil([&] { return PlacedAsItThinks(w, dpy) && ActiveWindow(dpy) == w.XWindow(); });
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
