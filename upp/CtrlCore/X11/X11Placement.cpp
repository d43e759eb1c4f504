// Where windows go on the X11 desktop: the monitors (RandR, else Xinerama), the work area of
// the current desktop, and the frame the window manager puts around a top-level window.

#include "X11Backend.h"
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xinerama.h>
#include <algorithm>

namespace Upp {
namespace X11 {

Rect PlacementArea(const std::vector<Monitor>& monitors, const Rect& work, const Rect& screen,
                   std::optional<Point> at)
{
	if(monitors.empty())
		return work.IsEmpty() ? screen : work;
	const Monitor* chosen = nullptr;
	for(const Monitor& m : monitors)
		if(!chosen && at && m.area.Contains(*at))
			chosen = &m;
	for(const Monitor& m : monitors)
		if(!chosen && m.primary)
			chosen = &m;
	if(!chosen)
		chosen = &monitors[0];
	// A work area that leaves nothing of the monitor (stale, or of another layout) is no guide.
	Rect usable = chosen->area.Intersected(work);
	return usable.IsEmpty() ? chosen->area : usable;
}

// The 32-bit items of a property of `w`; none when it is absent or of another type.
static std::vector<long> GetLongs(Window w, Atom property, Atom type)
{
	std::vector<long> items;
	Atom actual;
	int format;
	unsigned long count, after;
	unsigned char* data = nullptr;
	if(XGetWindowProperty(display, w, property, 0, 1024, False, type, &actual, &format,
	                      &count, &after, &data) == Success && data) {
		if(actual == type && format == 32)
			items.assign((const long*)data, (const long*)data + count);
		XFree(data);
	}
	return items;
}

// The active monitors from RandR 1.5; from Xinerama where the server has no such RandR, its
// first screen taken for the primary one.
static std::vector<Monitor> GetMonitors()
{
	std::vector<Monitor> monitors;
	int event_base, error_base, major = 0, minor = 0;
	if(XRRQueryExtension(display, &event_base, &error_base) && XRRQueryVersion(display, &major, &minor) &&
	   (major > 1 || (major == 1 && minor >= 5))) {
		int count = 0;
		if(XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count)) {
			for(int i = 0; i < count; i++)
				monitors.push_back({ RectC(info[i].x, info[i].y, info[i].width, info[i].height), info[i].primary != 0 });
			XRRFreeMonitors(info);
		}
	}
	else if(XineramaQueryExtension(display, &event_base, &error_base) && XineramaIsActive(display)) {
		int count = 0;
		if(XineramaScreenInfo* info = XineramaQueryScreens(display, &count)) {
			for(int i = 0; i < count; i++)
				monitors.push_back({ RectC(info[i].x_org, info[i].y_org, info[i].width, info[i].height), i == 0 });
			XFree(info);
		}
	}
	return monitors;
}

// _NET_WORKAREA of the current desktop; empty where the window manager publishes none.
static Rect GetDesktopWorkArea()
{
	std::vector<long> desktop = GetLongs(root, atoms.NET_CURRENT_DESKTOP, XA_CARDINAL);
	std::vector<long> area = GetLongs(root, atoms.NET_WORKAREA, XA_CARDINAL);
	unsigned long index = desktop.empty() ? 0 : (unsigned long)desktop[0];
	if(index >= area.size() / 4)
		return Rect();
	return RectC((int)area[4 * index], (int)area[4 * index + 1], (int)area[4 * index + 2], (int)area[4 * index + 3]);
}

static std::optional<Point> GetPointer()
{
	Window root_of_pointer, child;
	int x, y, wx, wy;
	unsigned mask;
	if(!XQueryPointer(display, root, &root_of_pointer, &child, &x, &y, &wx, &wy, &mask))
		return std::nullopt;   // on another screen
	return Point(x, y);
}

// Whether a window manager runs now and says it supports every one of `hints`: the check
// window named on the root must name itself, or the root's _NET_SUPPORTED is a dead one's.
static bool WindowManagerSupports(std::initializer_list<Atom> hints)
{
	std::vector<long> check = GetLongs(root, atoms.NET_SUPPORTING_WM_CHECK, XA_WINDOW);
	if(check.empty() || GetLongs((Window)check[0], atoms.NET_SUPPORTING_WM_CHECK, XA_WINDOW) != check)
		return false;
	std::vector<long> supported = GetLongs(root, atoms.NET_SUPPORTED, XA_ATOM);
	for(Atom hint : hints)
		if(std::find(supported.begin(), supported.end(), (long)hint) == supported.end())
			return false;
	return true;
}

static Bool IsFrameExtentsNotice(Display*, XEvent* e, XPointer window)
{
	return e->type == PropertyNotify && e->xproperty.window == *(Window*)window &&
	       e->xproperty.atom == atoms.NET_FRAME_EXTENTS;
}

Rect RequestFrameExtents(Window w, long event_mask)
{
	if(!WindowManagerSupports({ atoms.NET_REQUEST_FRAME_EXTENTS, atoms.NET_FRAME_EXTENTS }))
		return Rect();
	XSelectInput(display, w, event_mask | PropertyChangeMask);
	XEvent request = {};
	request.xclient.type = ClientMessage;
	request.xclient.window = w;
	request.xclient.message_type = atoms.NET_REQUEST_FRAME_EXTENTS;
	request.xclient.format = 32;
	XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
	// The answer is the property set on the window; a window manager that never sets it costs
	// half a second, and the window is then placed as if it had no frame.
	WaitForEvent(IsFrameExtentsNotice, (XPointer)&w, 500);
	XSelectInput(display, w, event_mask);
	std::vector<long> extents = GetLongs(w, atoms.NET_FRAME_EXTENTS, XA_CARDINAL);
	if(extents.size() < 4)
		return Rect();
	return Rect((int)extents[0], (int)extents[2], (int)extents[1], (int)extents[3]);
}

}

using namespace X11;

Rect Backend::GetWorkArea(const Rect& near)
{
	if(!display)
		return Rect();
	Rect screen_rect(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
	std::vector<Monitor> monitors = GetMonitors();
	std::optional<Point> at;
	if(!near.IsEmpty())
		at = Point((near.left + near.right) / 2, (near.top + near.bottom) / 2);
	else if(monitors.size() > 1)   // the pointer decides only among several (a round trip saved)
		at = GetPointer();
	return PlacementArea(monitors, GetDesktopWorkArea(), screen_rect, at);
}

}
