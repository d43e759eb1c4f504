#pragma once
// What the in-process tests that open the real window on the test display share.

#include <app/Quimbrel.h>
#include <CtrlCore/X11/X11Backend.h>
#include <unistd.h>

// The window with its X window at hand.
struct TestWindow : Quimbrel {
	using Ctrl::GetHandle;
	Window XWindow() const { return (Window)GetHandle(); }
};

// Until the program has handled everything sent to it: its requests answered and every
// event that came in with them handled.
inline void Settle()
{
	do
		XSync(Upp::X11::display, False);
	while(Upp::Ctrl::ProcessEvents());
}

// Settles, then waits until nothing more has come for a while: the window manager answers
// in its own time (placing, focusing), after the program's requests are done.
inline void WaitUntilQuiet()
{
	for(int quiet = 0, i = 0; quiet < 5 && i < 500; i++) {
		Settle();
		usleep(10000);
		quiet = Upp::Ctrl::ProcessEvents() ? 0 : quiet + 1;
	}
}

// Opens the window and waits until the window manager has mapped and placed it.
inline void OpenAndWaitForMap(TestWindow& w, Display* dpy)
{
	w.Open();
	for(int i = 0; i < 200; i++) {
		XWindowAttributes a;
		if(XGetWindowAttributes(dpy, w.XWindow(), &a) && a.map_state == IsViewable)
			break;
		usleep(10000);
		Settle();
	}
	Settle();
	XSetInputFocus(dpy, w.XWindow(), RevertToParent, CurrentTime);
	XSync(dpy, False);
	WaitUntilQuiet();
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
