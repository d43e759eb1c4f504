// What the fault and load scripts need done on the display that xdotool cannot do:
//   xtool grab keyboard|both         another client takes the input: prints "grabbed" once it
//                                    has it and keeps it until ended
//   xtool free                       status 0 when no other client holds the pointer or the
//                                    keyboard (it grabs both and lets go at once)
//   xtool popup                      prints "x y width height" of the open pop-up; status 1 for none
//   xtool send-click X Y             a left click sent (XSendEvent) to the window at X, Y, which
//                                    reaches it even while another client holds the pointer
//   xtool random WINDOW SEED COUNT   COUNT random input events over the program's window WINDOW
//                                    and its pop-ups, through XTest

#include "random_user.h"

#include <X11/Xatom.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

Display* dpy;
bool     request_failed;

int RecordError(Display*, XErrorEvent*)
{
	request_failed = true;
	return 0;
}

int Grab(const char* what)
{
	bool pointer = !strcmp(what, "both");
	if(!pointer && strcmp(what, "keyboard"))
		return 2;
	Window root = DefaultRootWindow(dpy);
	// The window manager may hold a grab for a moment: try for up to two seconds.
	bool have_pointer = !pointer, have_keyboard = false;
	for(int attempt = 0; attempt < 200 && !(have_pointer && have_keyboard); attempt++) {
		if(!have_pointer)
			have_pointer = XGrabPointer(dpy, root, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
			                            GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
		if(!have_keyboard)
			have_keyboard = XGrabKeyboard(dpy, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
		if(!(have_pointer && have_keyboard))
			usleep(10000);
	}
	if(!(have_pointer && have_keyboard)) {
		fprintf(stderr, "xtool: could not grab the %s\n", have_keyboard ? "pointer" : "keyboard");
		return 1;
	}
	XSync(dpy, False);
	printf("grabbed\n");
	fflush(stdout);
	for(;;) {
		XEvent event;
		XNextEvent(dpy, &event);   // the input the grab takes from everyone else
	}
}

int Free()
{
	Window root = DefaultRootWindow(dpy);
	bool pointer = XGrabPointer(dpy, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
	                            CurrentTime) == GrabSuccess;
	bool keyboard = XGrabKeyboard(dpy, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
	XUngrabPointer(dpy, CurrentTime);
	XUngrabKeyboard(dpy, CurrentTime);
	XSync(dpy, False);
	return pointer && keyboard ? 0 : 1;
}

bool HasAtom(Window w, const char* property, const char* value)
{
	Atom type;
	int format;
	unsigned long count, after;
	unsigned char* data = nullptr;
	bool found = false;
	if(XGetWindowProperty(dpy, w, XInternAtom(dpy, property, False), 0, 16, False, XA_ATOM, &type, &format,
	                      &count, &after, &data) == Success && data && format == 32) {
		Atom wanted = XInternAtom(dpy, value, False);
		for(unsigned long i = 0; i < count; i++)
			found |= ((Atom*)data)[i] == wanted;
	}
	if(data)
		XFree(data);
	return found;
}

// The program's open pop-up: a viewable override-redirect window typed as a combo list
// (the window manager keeps override-redirect windows of its own).
ScreenArea FindPopup()
{
	Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
	unsigned int count = 0;
	ScreenArea popup;
	if(!XQueryTree(dpy, root, &root, &parent, &children, &count))
		return popup;
	for(unsigned int i = 0; i < count && popup.IsEmpty(); i++) {
		XWindowAttributes a;
		request_failed = false;
		if(!XGetWindowAttributes(dpy, children[i], &a) || request_failed || !a.override_redirect ||
		   a.map_state != IsViewable || !HasAtom(children[i], "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_COMBO"))
			continue;
		popup = { a.x, a.y, a.width, a.height };
	}
	if(children)
		XFree(children);
	return popup;
}

int PrintPopup()
{
	ScreenArea popup = FindPopup();
	if(popup.IsEmpty())
		return 1;
	printf("%d %d %d %d\n", popup.x, popup.y, popup.cx, popup.cy);
	return 0;
}

int SendClick(int x, int y)
{
	Window root = DefaultRootWindow(dpy), w = root, child;
	int wx = x, wy = y;
	while(XTranslateCoordinates(dpy, root, w, x, y, &wx, &wy, &child) && child != None)
		w = child;
	for(bool press : { true, false }) {
		XEvent e = {};
		e.xbutton.type = press ? ButtonPress : ButtonRelease;
		e.xbutton.window = w;
		e.xbutton.root = root;
		e.xbutton.x = wx;
		e.xbutton.y = wy;
		e.xbutton.x_root = x;
		e.xbutton.y_root = y;
		e.xbutton.state = press ? 0 : Button1Mask;
		e.xbutton.button = Button1;
		e.xbutton.same_screen = True;
		XSendEvent(dpy, w, False, press ? ButtonPressMask : ButtonReleaseMask, &e);
		XSync(dpy, False);
	}
	return 0;
}

// The window and its lists on the screen now, the lists from the layout's design units
// (the window is 436 x 140 of them); false once the window is gone.
bool LookAt(Window w, ScreenView& view)
{
	XWindowAttributes a;
	int x, y;
	Window child;
	request_failed = false;
	if(!XGetWindowAttributes(dpy, w, &a) ||
	   !XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child) || request_failed)
		return false;
	auto design = [&](int l, int t, int cx, int cy) {
		return ScreenArea{ x + l * a.width / 436, y + t * a.height / 140, cx * a.width / 436, cy * a.height / 140 };
	};
	view.window = { x, y, a.width, a.height };
	view.lists = { design(112, 16, 204, 20), design(112, 48, 204, 19) };
	view.popup = FindPopup();
	return true;
}

int RandomInput(Window w, unsigned seed, int count)
{
	ScreenView start;
	if(!LookAt(w, start)) {
		fprintf(stderr, "xtool: no window 0x%lx\n", w);
		return 1;
	}
	bool gone = false;
	RandomUser user(dpy, seed, [&] {
		usleep(2000);   // a moment for the program between actions; the next one is aimed at what is seen afresh
		ScreenView view = start;
		gone |= !LookAt(w, view);
		return view;
	});
	for(int i = 0; i < count && !gone; i++)
		user.Act();
	if(gone) {
		fprintf(stderr, "xtool: the window went away during random input\n");
		return 1;
	}
	for(int kind = 0; kind < RandomUser::KIND_COUNT; kind++)
		printf("%s%d %s", kind ? ", " : "", user.count[kind], RandomUser::Name(kind));
	printf("\n");
	return 0;
}

int Usage()
{
	fprintf(stderr, "usage: xtool grab keyboard|both | free | popup | send-click X Y | random WINDOW SEED COUNT\n");
	return 2;
}

}

int main(int argc, char** argv)
{
	if(argc < 2)
		return Usage();
	dpy = XOpenDisplay(nullptr);
	if(!dpy) {
		fprintf(stderr, "xtool: cannot open the display\n");
		return 1;
	}
	XSetErrorHandler(RecordError);
	std::string command = argv[1];
	int status = 2;
	if(command == "grab" && argc == 3)
		status = Grab(argv[2]);
	else if(command == "free" && argc == 2)
		status = Free();
	else if(command == "popup" && argc == 2)
		status = PrintPopup();
	else if(command == "send-click" && argc == 4)
		status = SendClick(atoi(argv[2]), atoi(argv[3]));
	else if(command == "random" && argc == 5)
		status = RandomInput(strtoul(argv[2], nullptr, 0), strtoul(argv[3], nullptr, 0), atoi(argv[4]));
	if(status == 2)
		Usage();
	XCloseDisplay(dpy);
	return status;
}
