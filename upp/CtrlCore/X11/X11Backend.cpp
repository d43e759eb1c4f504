// The X11 back end: the connection, top-level windows and pop-ups, input, the event loop and
// the off-screen pixmaps that painting goes to.

#include "X11Backend.h"
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <poll.h>
#include <unistd.h>

namespace Upp {
namespace X11 {

Display* display;
int      screen;
Window   root;
Visual*  visual;
Colormap colormap;
int      depth;
GC       fill_gc;
Atoms    atoms;

static GC     copy_gc;        // pixmap to window, never clipped
static String program_name;   // for the lost-connection message, taken while all is well

static const struct {
	const char* name;
	Atom Atoms::*atom;
} atom_names[] = {
	{ "WM_PROTOCOLS", &Atoms::WM_PROTOCOLS },
	{ "WM_DELETE_WINDOW", &Atoms::WM_DELETE_WINDOW },
	{ "_NET_WM_NAME", &Atoms::NET_WM_NAME },
	{ "UTF8_STRING", &Atoms::UTF8_STRING },
	{ "_NET_WM_PID", &Atoms::NET_WM_PID },
	{ "_NET_WM_WINDOW_TYPE", &Atoms::NET_WM_WINDOW_TYPE },
	{ "_NET_WM_WINDOW_TYPE_NORMAL", &Atoms::NET_WM_WINDOW_TYPE_NORMAL },
	{ "_NET_WM_WINDOW_TYPE_COMBO", &Atoms::NET_WM_WINDOW_TYPE_COMBO },
	{ "_MOTIF_WM_HINTS", &Atoms::MOTIF_WM_HINTS },
	{ "_NET_WORKAREA", &Atoms::NET_WORKAREA },
	{ "_NET_CURRENT_DESKTOP", &Atoms::NET_CURRENT_DESKTOP },
	{ "_NET_SUPPORTED", &Atoms::NET_SUPPORTED },
	{ "_NET_SUPPORTING_WM_CHECK", &Atoms::NET_SUPPORTING_WM_CHECK },
	{ "_NET_REQUEST_FRAME_EXTENTS", &Atoms::NET_REQUEST_FRAME_EXTENTS },
	{ "_NET_FRAME_EXTENTS", &Atoms::NET_FRAME_EXTENTS },
};

static void InternAtoms()
{
	const int count = sizeof(atom_names) / sizeof(atom_names[0]);
	char* names[count];
	Atom  values[count];
	for(int i = 0; i < count; i++)
		names[i] = const_cast<char*>(atom_names[i].name);
	XInternAtoms(display, names, count, False, values);
	for(int i = 0; i < count; i++)
		atoms.*atom_names[i].atom = values[i];
}

// A failed request (a window already gone, a refused grab) is kept for a debugger and never
// fatal; the handler may make no request of its own. Between TrapErrors and UntrapErrors the
// first error of a request made in between is kept for the trap too.
static XErrorEvent   last_error;
static bool          trapping;
static unsigned long trap_serial;     // the first request under the trap
static unsigned char trapped_error;   // Success while none came

static int RecordError(Display*, XErrorEvent* error)
{
	last_error = *error;
	if(trapping && error->serial >= trap_serial && trapped_error == Success)
		trapped_error = error->error_code;
	return 0;
}

static void TrapErrors()
{
	trapping = true;
	trap_serial = NextRequest(display);
	trapped_error = Success;
}

// Waits for the server's answer to every request since TrapErrors; true when none failed.
static bool UntrapErrors()
{
	XSync(display, False);
	trapping = false;
	return trapped_error == Success;
}

// Without the server there is nothing left to do; exiting at once never hangs.
static int LoseConnection(Display*)
{
	fprintf(stderr, "%s: lost the connection to the X server\n", program_name.Begin());
	_exit(1);
}

struct WindowRecord {
	bool     popup = false;
	Window   owner = None;      // a pop-up's top-level window
	bool     shown = false;     // mapped at least once
	Size     size;              // of the client area
	Pixmap   pixmap = None;     // what was painted, at pixmap_size
	XftDraw* xft = nullptr;
	Size     pixmap_size;
	bool     painted = false;   // the pixmap holds a complete image
	Rect     dirty;             // waiting for a PAINT
	Rect     paint_area;        // of the paint in progress
};

static std::map<Window, WindowRecord> windows;
static std::deque<Backend::Event>     translated;   // events not handed out yet
static Window                         grab_window = None;
static PaintDraw                      paint_draw;

static WindowRecord* Find(Window w)
{
	auto q = windows.find(w);
	return q == windows.end() ? nullptr : &q->second;
}

static void FreeSurface(WindowRecord& r)
{
	if(r.xft)
		XftDrawDestroy(r.xft);
	if(r.pixmap)
		XFreePixmap(display, r.pixmap);
	r.xft = nullptr;
	r.pixmap = None;
	r.painted = false;
}

static void CreateSurface(Window w, WindowRecord& r)
{
	FreeSurface(r);
	r.pixmap = XCreatePixmap(display, w, r.size.cx, r.size.cy, depth);
	r.xft = XftDrawCreate(display, r.pixmap, visual, colormap);
	r.pixmap_size = r.size;
}

// A window's surface follows its size. Without one the window cannot show anything, so a
// pixmap the server refuses ends the program.
static void EnsureSurface(Window w, WindowRecord& r)
{
	if(r.pixmap && r.pixmap_size == r.size)
		return;
	TrapErrors();
	CreateSurface(w, r);
	if(!UntrapErrors()) {
		char reason[128];
		XGetErrorText(display, trapped_error, reason, sizeof(reason));
		fprintf(stderr, "%s: cannot create the picture of a window: %s\n", program_name.Begin(), reason);
		Backend::Stop();
		exit(1);
	}
}

static void CopyToWindow(Window w, const WindowRecord& r, const Rect& area)
{
	Rect a = area.Intersected(Rect(r.pixmap_size));
	if(r.pixmap && !a.IsEmpty())
		XCopyArea(display, r.pixmap, w, copy_gc, a.left, a.top, a.Width(), a.Height(), a.left, a.top);
}

static void AddDirty(WindowRecord& r, const Rect& area)
{
	r.dirty = r.dirty.Unioned(area.Intersected(Rect(r.size)));
}

static void Resized(WindowRecord& r, Size size)
{
	if(size == r.size)
		return;
	r.size = size;
	r.painted = false;
	AddDirty(r, Rect(size));
}

// X refuses windows of no size.
static Size WindowSize(const Rect& r)
{
	return Size(std::max(r.Width(), 1), std::max(r.Height(), 1));
}

static void SetAtomProperty(Window w, Atom property, Atom value)
{
	XChangeProperty(display, w, property, XA_ATOM, 32, PropModeReplace, (const unsigned char*)&value, 1);
}

// WM_NAME takes an ASCII title as it is (type STRING). Any other goes through Xlib's
// conversion to compound text, whose first use loads the X locale tables (about 2 million
// instructions and 200 KiB at start-up), so only such a title pays for it.
static void SetNames(Window w, const String& title)
{
	String name = ValidUtf8(title);
	if(std::all_of(name.Begin(), name.End(), [](char c) { return (byte)c < 0x80; }))
		XChangeProperty(display, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
		                (const unsigned char*)name.Begin(), name.GetLength());
	else {
		char* list[] = { const_cast<char*>(name.Begin()) };
		XTextProperty text;
		if(Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) >= Success) {
			XSetWMName(display, w, &text);
			XFree(text.value);
		}
	}
	XChangeProperty(display, w, atoms.NET_WM_NAME, atoms.UTF8_STRING, 8, PropModeReplace,
	                (const unsigned char*)name.Begin(), name.GetLength());
}

// Fixed size: minimum = maximum. Static gravity puts the client area itself at the position,
// since the rectangles of the layer are client areas. USPosition beside PPosition: most window
// managers place a new window by their own rule unless the position counts as the user's, and
// the layer has already centred the window where it belongs.
static void SetSizeHints(Window w, const Rect& client)
{
	Size size = WindowSize(client);
	XSizeHints hints = {};
	hints.flags = PMinSize | PMaxSize | PPosition | USPosition | PWinGravity;
	hints.x = client.left;
	hints.y = client.top;
	hints.width = hints.min_width = hints.max_width = size.cx;
	hints.height = hints.min_height = hints.max_height = size.cy;
	hints.win_gravity = StaticGravity;
	XSetWMNormalHints(display, w, &hints);
}

// Motif window manager hints: move and close only, a border, title and window menu. No other
// hint a client sets takes the minimize and maximize boxes away; window managers that ignore
// this one still cannot resize the window, as the size hints fix its size.
static void SetMotifHints(Window w)
{
	enum {
		MWM_HINTS_FUNCTIONS = 1, MWM_HINTS_DECORATIONS = 2,
		MWM_FUNC_MOVE = 4, MWM_FUNC_CLOSE = 32,
		MWM_DECOR_BORDER = 2, MWM_DECOR_TITLE = 8, MWM_DECOR_MENU = 16,
	};
	long hints[5] = {
		MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS,
		MWM_FUNC_MOVE | MWM_FUNC_CLOSE,
		MWM_DECOR_BORDER | MWM_DECOR_TITLE | MWM_DECOR_MENU,
		0, 0,
	};
	XChangeProperty(display, w, atoms.MOTIF_WM_HINTS, atoms.MOTIF_WM_HINTS, 32, PropModeReplace,
	                (const unsigned char*)hints, 5);
}

// WM_CLASS from the program's file name: "quimbrel", "Quimbrel".
static void SetClassHint(Window w)
{
	String instance = GetExeTitle();
	std::string class_name = instance.ToStd();
	if(!class_name.empty() && class_name[0] >= 'a' && class_name[0] <= 'z')
		class_name[0] += 'A' - 'a';
	XClassHint hint;
	hint.res_name = const_cast<char*>(instance.Begin());
	hint.res_class = const_cast<char*>(class_name.c_str());
	XSetClassHint(display, w, &hint);
}

// _NET_WM_PID, and WM_CLIENT_MACHINE that gives the pid its meaning.
static void SetProcessHints(Window w)
{
	char host[256] = "";
	gethostname(host, sizeof(host) - 1);
	char* list[] = { host };
	XTextProperty text;
	if(XStringListToTextProperty(list, 1, &text)) {
		XSetWMClientMachine(display, w, &text);
		XFree(text.value);
	}
	long pid = getpid();
	XChangeProperty(display, w, atoms.NET_WM_PID, XA_CARDINAL, 32, PropModeReplace, (const unsigned char*)&pid, 1);
}

static const long COMMON_EVENTS = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                  KeyPressMask | FocusChangeMask | StructureNotifyMask;

// A pop-up also hears of its pointer grab ending (crossing events of the ungrab mode).
static const long POPUP_EVENTS = COMMON_EVENTS | EnterWindowMask | LeaveWindowMask;

bool WaitForEvent(Bool (*match)(Display*, XEvent*, XPointer), XPointer argument, int timeout_ms)
{
	using namespace std::chrono;
	const auto deadline = steady_clock::now() + milliseconds(timeout_ms);
	XEvent event;
	while(!XCheckIfEvent(display, &event, match, argument)) {
		auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
		if(left <= 0)
			return false;
		pollfd connection = { ConnectionNumber(display), POLLIN, 0 };
		poll(&connection, 1, (int)left);
	}
	return true;
}

static Bool IsMapNotify(Display*, XEvent* e, XPointer window)
{
	return e->type == MapNotify && e->xany.window == *(Window*)window;
}

// An override-redirect window maps at once; the wait for it is bounded all the same.
static void WaitMapped(Window w)
{
	WaitForEvent(IsMapNotify, (XPointer)&w, 500);
}

static Backend::Event MakeEvent(Backend::Event::Kind kind, Window w)
{
	Backend::Event e;
	e.kind = kind;
	e.window = w;
	return e;
}

// The pop-up's grab ends once: later notices of the same ending are not reported again.
static void GrabBroken()
{
	translated.push_back(MakeEvent(Backend::Event::CANCEL_MODE, grab_window));
	grab_window = None;
}

static bool IsFocusOurs()
{
	Window focus;
	int revert;
	XGetInputFocus(display, &focus, &revert);
	return Find(focus);
}

static void OnFocusOut(Window w, const WindowRecord& r, const XFocusChangeEvent& f)
{
	if(r.popup) {
		if(w == grab_window && f.mode == NotifyUngrab)
			GrabBroken();
		return;
	}
	// The owner losing the focus to another client (while a grab is held, the window manager
	// moving it is of the while-grabbed mode) cancels its open pop-ups.
	if((f.mode != NotifyNormal && f.mode != NotifyWhileGrabbed) ||
	   f.detail == NotifyInferior || f.detail == NotifyPointer || IsFocusOurs())
		return;
	for(const auto& popup : windows)
		if(popup.second.popup && popup.second.shown && popup.second.owner == w)
			translated.push_back(MakeEvent(Backend::Event::CANCEL_MODE, popup.first));
}

static dword NamedKey(KeySym k)
{
	static const struct {
		KeySym keysym;
		dword  key;
	} named[] = {
		{ XK_Return, K_ENTER }, { XK_KP_Enter, K_ENTER }, { XK_Escape, K_ESCAPE },
		{ XK_Tab, K_TAB }, { XK_ISO_Left_Tab, K_TAB }, { XK_KP_Tab, K_TAB }, { XK_BackSpace, K_BACKSPACE },
		{ XK_Up, K_UP }, { XK_KP_Up, K_UP }, { XK_Down, K_DOWN }, { XK_KP_Down, K_DOWN },
		{ XK_Left, K_LEFT }, { XK_KP_Left, K_LEFT }, { XK_Right, K_RIGHT }, { XK_KP_Right, K_RIGHT },
		{ XK_Home, K_HOME }, { XK_KP_Home, K_HOME }, { XK_End, K_END }, { XK_KP_End, K_END },
		{ XK_Page_Up, K_PAGEUP }, { XK_KP_Page_Up, K_PAGEUP },
		{ XK_Page_Down, K_PAGEDOWN }, { XK_KP_Page_Down, K_PAGEDOWN },
		{ XK_F4, K_F4 },
	};
	for(const auto& n : named)
		if(n.keysym == k)
			return n.key;
	return 0;
}

// The character a key types, 0 for none (modifier keys among them).
static dword KeyCharacter(KeySym k)
{
	if((k >= 0x20 && k <= 0x7e) || (k >= 0xa0 && k <= 0xff))
		return (dword)k;                      // Latin-1 keysyms are their code points
	if(k >= 0x1000100 && k <= 0x110ffff)
		return (dword)(k - 0x1000000);        // Unicode keysyms
	if(k == XK_KP_Space || k == XK_KP_Equal || (k >= XK_KP_Multiply && k <= XK_KP_9))
		return (dword)(k - 0xff80);           // keypad characters are their ASCII code + 0xFF80
	return 0;
}

static void OnKeyPress(Window w, XKeyEvent& xkey)
{
	KeySym keysym;
	char text[16];
	XLookupString(&xkey, text, sizeof(text), &keysym, nullptr);
	dword flags = 0;
	if(xkey.state & ShiftMask)
		flags |= K_SHIFT;
	if(xkey.state & ControlMask)
		flags |= K_CTRL;
	if(xkey.state & Mod1Mask)
		flags |= K_ALT;
	dword key = NamedKey(keysym);
	if(!key) {
		key = KeyCharacter(keysym);
		flags &= ~K_SHIFT;   // a character already shows its shift
	}
	if(!key)
		return;
	Backend::Event e = MakeEvent(Backend::Event::KEY, w);
	e.key = key | flags;
	translated.push_back(e);
}

static void OnButton(Window w, const XButtonEvent& xbutton)
{
	Backend::Event e = MakeEvent(Backend::Event::MOUSE_DOWN, w);
	e.pos = Point(xbutton.x, xbutton.y);
	bool press = xbutton.type == ButtonPress;
	if(xbutton.button >= Button1 && xbutton.button <= Button3) {
		e.kind = press ? Backend::Event::MOUSE_DOWN : Backend::Event::MOUSE_UP;
		e.button = xbutton.button;
	}
	else if(press && (xbutton.button == Button4 || xbutton.button == Button5)) {
		e.kind = Backend::Event::WHEEL;
		e.wheel = xbutton.button == Button4 ? 120 : -120;
	}
	else
		return;
	translated.push_back(e);
}

// Only the last of a run of motions over the same window counts.
static void OnMotion(Window w, XEvent& event)
{
	XEvent next;
	while(XEventsQueued(display, QueuedAfterReading) > 0) {
		XPeekEvent(display, &next);
		if(next.type != MotionNotify || next.xmotion.window != w)
			break;
		XNextEvent(display, &event);
	}
	Backend::Event e = MakeEvent(Backend::Event::MOUSE_MOVE, w);
	e.pos = Point(event.xmotion.x, event.xmotion.y);
	translated.push_back(e);
}

// Destroyed by another client: the surface goes (the pixmap is still ours) with no request on
// the dead window, and the layer hears of it as of a close request, or of a pop-up's cancel.
static void Destroyed(Window w)
{
	auto q = windows.find(w);
	bool popup = q->second.popup;
	FreeSurface(q->second);
	windows.erase(q);
	if(w == grab_window)
		grab_window = None;   // the server ended the grab with the window
	translated.push_back(MakeEvent(popup ? Backend::Event::CANCEL_MODE : Backend::Event::CLOSE_REQUEST, w));
}

static void Translate(XEvent& event)
{
	if(event.type == MappingNotify) {
		XRefreshKeyboardMapping(&event.xmapping);
		return;
	}
	Window w = event.xany.window;
	WindowRecord* r = Find(w);
	if(!r)
		return;
	switch(event.type) {
	case Expose: {
		// A painted image is copied straight back; otherwise the area waits for a PAINT.
		Rect area = RectC(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
		if(r->painted)
			CopyToWindow(w, *r, area);
		else
			AddDirty(*r, area);
		break;
	}
	case ConfigureNotify: {
		// A size not asked for here (the window manager's full screen, another client's
		// resize) is taken on by the layer, which lays out and paints the whole of it.
		Size size(event.xconfigure.width, event.xconfigure.height);
		if(size == r->size)
			break;
		Resized(*r, size);
		Backend::Event e = MakeEvent(Backend::Event::RESIZE, w);
		e.area = Rect(size);
		translated.push_back(e);
		break;
	}
	case DestroyNotify:
		Destroyed(w);
		break;
	case ClientMessage:
		if(event.xclient.message_type == atoms.WM_PROTOCOLS && event.xclient.format == 32 &&
		   (Atom)event.xclient.data.l[0] == atoms.WM_DELETE_WINDOW)
			translated.push_back(MakeEvent(Backend::Event::CLOSE_REQUEST, w));
		break;
	case ButtonPress:
	case ButtonRelease:
		OnButton(w, event.xbutton);
		break;
	case MotionNotify:
		OnMotion(w, event);
		break;
	case KeyPress:
		OnKeyPress(w, event.xkey);
		break;
	case FocusOut:
		OnFocusOut(w, *r, event.xfocus);
		break;
	case EnterNotify:
	case LeaveNotify:
		if(w == grab_window && event.xcrossing.mode == NotifyUngrab)
			GrabBroken();
		break;
	}
}

// One PAINT per window with a dirty area, for windows on the screen.
static bool TakePaint(Backend::Event& e)
{
	for(auto& window : windows) {
		WindowRecord& r = window.second;
		if(r.shown && !r.dirty.IsEmpty()) {
			e = MakeEvent(Backend::Event::PAINT, window.first);
			e.area = r.dirty;
			r.dirty = Rect();
			return true;
		}
	}
	return false;
}

// Gives a new window its surface, then waits for the server's answer to the whole creation:
// a window or pixmap the server refused is undone and reported as no window.
static Backend::Handle FinishCreation(Window w)
{
	WindowRecord& r = windows[w];
	CreateSurface(w, r);
	if(UntrapErrors())
		return w;
	FreeSurface(r);
	XDestroyWindow(display, w);
	windows.erase(w);
	return 0;
}

}

using namespace X11;

void Ctrl::InitX11()
{
	String error;
	if(!Backend::Start(error)) {
		fprintf(stderr, "%s: %s\n", GetExeTitle().Begin(), error.Begin());
		exit(1);
	}
}

void Ctrl::ExitX11()
{
	Backend::Stop();
}

namespace Backend {

bool Start(String& error)
{
	if(display)
		return true;
	OpenStandardDescriptors();
	UseEnvironmentCtype();
	program_name = GetExeTitle();
	// A write to a server that has just died, during the handshake too, must reach the I/O
	// error handler, not kill us silently.
	signal(SIGPIPE, SIG_IGN);
	XSetErrorHandler(RecordError);
	XSetIOErrorHandler(LoseConnection);
	display = XOpenDisplay(nullptr);
	if(!display) {
		const char* name = getenv("DISPLAY");
		error = String("cannot open display '") + (name && *name ? name : "(unset)") + "'";
		return false;
	}
	screen = DefaultScreen(display);
	root = RootWindow(display, screen);
	visual = DefaultVisual(display, screen);
	colormap = DefaultColormap(display, screen);
	depth = DefaultDepth(display, screen);
	InternAtoms();
	XGCValues values;
	values.graphics_exposures = False;
	fill_gc = XCreateGC(display, root, GCGraphicsExposures, &values);
	copy_gc = XCreateGC(display, root, GCGraphicsExposures, &values);
	return true;
}

void Stop()
{
	if(!display)
		return;
	for(auto& window : windows) {
		FreeSurface(window.second);
		XDestroyWindow(display, window.first);
	}
	windows.clear();
	translated.clear();
	grab_window = None;
	CloseFaces();
	FreeColors();
	XFreeGC(display, fill_gc);
	XFreeGC(display, copy_gc);
	XCloseDisplay(display);
	display = nullptr;
	// Fontconfig's own caches go too, so that a leak check at exit finds nothing; it starts
	// again by itself on next use.
	FcFini();
}

Handle CreateTopWindow(const Rect& client, const String& title)
{
	if(!display)
		return 0;
	Size size = WindowSize(client);
	TrapErrors();
	XSetWindowAttributes a;
	a.background_pixel = PixelOf(SColorFace());
	a.event_mask = COMMON_EVENTS;
	Window w = XCreateWindow(display, root, client.left, client.top, size.cx, size.cy, 0, CopyFromParent,
	                         InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
	SetNames(w, title);
	SetClassHint(w);
	SetProcessHints(w);
	SetAtomProperty(w, atoms.NET_WM_WINDOW_TYPE, atoms.NET_WM_WINDOW_TYPE_NORMAL);
	SetMotifHints(w);
	XSetWMProtocols(display, w, &atoms.WM_DELETE_WINDOW, 1);
	XWMHints hints = {};
	hints.flags = InputHint | StateHint;
	hints.input = True;
	hints.initial_state = NormalState;
	XSetWMHints(display, w, &hints);
	// The frame the window manager will add, asked for with the hints that shape it in place,
	// is laid evenly around the requested client area: a centred client area gives a centred window.
	Rect frame = RequestFrameExtents(w, COMMON_EVENTS);
	Rect placed = client.Offseted(Point((frame.left - frame.right) / 2, (frame.top - frame.bottom) / 2));
	SetSizeHints(w, placed);
	if(placed != client)
		XMoveWindow(display, w, placed.left, placed.top);
	windows[w].size = size;
	return FinishCreation(w);
}

Handle CreatePopUp(const Rect& rect, Handle owner)
{
	if(!display)
		return 0;
	Size size = WindowSize(rect);
	TrapErrors();
	XSetWindowAttributes a;
	a.background_pixel = PixelOf(White());
	a.override_redirect = True;
	a.save_under = True;
	a.event_mask = POPUP_EVENTS;
	Window w = XCreateWindow(display, root, rect.left, rect.top, size.cx, size.cy, 0, CopyFromParent,
	                         InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect | CWSaveUnder | CWEventMask, &a);
	SetAtomProperty(w, atoms.NET_WM_WINDOW_TYPE, atoms.NET_WM_WINDOW_TYPE_COMBO);
	if(owner)
		XSetTransientForHint(display, w, (Window)owner);
	WindowRecord& r = windows[w];
	r.popup = true;
	r.owner = (Window)owner;
	r.size = size;
	return FinishCreation(w);
}

void DestroyWindow(Handle h)
{
	Window w = (Window)h;
	auto q = windows.find(w);
	if(q == windows.end())
		return;
	if(w == grab_window)
		ReleaseInput();
	FreeSurface(q->second);
	XDestroyWindow(display, w);
	XFlush(display);   // gone from the screen before whatever the caller does next
	windows.erase(q);
	for(auto e = translated.begin(); e != translated.end();)
		e = e->window == h ? translated.erase(e) : e + 1;
}

void ShowWindow(Handle h)
{
	WindowRecord* r = Find((Window)h);
	if(!r)
		return;
	if(r->shown)
		return;
	r->shown = true;
	if(r->popup) {
		// Raised over everything, and viewable before GrabInput asks for the grab.
		XMapRaised(display, (Window)h);
		WaitMapped((Window)h);
	}
	else
		XMapWindow(display, (Window)h);
	AddDirty(*r, Rect(r->size));
}

void MoveWindow(Handle h, const Rect& client)
{
	WindowRecord* r = Find((Window)h);
	if(!r)
		return;
	Size size = WindowSize(client);
	if(!r->popup)
		SetSizeHints((Window)h, client);
	XMoveResizeWindow(display, (Window)h, client.left, client.top, size.cx, size.cy);
	Resized(*r, size);
}

void SetTitle(Handle h, const String& title)
{
	if(Find((Window)h))
		SetNames((Window)h, title);
}

Rect GetClientScreenRect(Handle h)
{
	WindowRecord* r = Find((Window)h);
	if(!r)
		return Rect();
	int x = 0, y = 0;
	Window child;
	XTranslateCoordinates(display, (Window)h, root, 0, 0, &x, &y, &child);
	return Rect(Point(x, y), r->size);
}

void Invalidate(Handle h, const Rect& r)
{
	if(WindowRecord* record = Find((Window)h))
		AddDirty(*record, r);
}

bool GrabInput(Handle h)
{
	Window w = (Window)h;
	if(!Find(w))
		return false;
	// Another client may hold a grab for a moment (a menu closing, a key held): retry briefly.
	enum { ATTEMPTS = 20, PAUSE_US = 5000 };
	bool pointer = false, keyboard = false;
	for(int attempt = 0; attempt < ATTEMPTS; attempt++) {
		if(!pointer)
			pointer = XGrabPointer(display, w, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
			                       GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
		if(!keyboard)
			keyboard = XGrabKeyboard(display, w, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
		if(pointer && keyboard) {
			grab_window = w;
			return true;
		}
		usleep(PAUSE_US);
	}
	if(pointer)
		XUngrabPointer(display, CurrentTime);
	if(keyboard)
		XUngrabKeyboard(display, CurrentTime);
	XFlush(display);
	return false;
}

void ReleaseInput()
{
	if(!display)
		return;
	grab_window = None;   // the ungrab's own notices are no broken grab
	XUngrabPointer(display, CurrentTime);
	XUngrabKeyboard(display, CurrentTime);
	XFlush(display);
}

bool PeekEvent(Event& e)
{
	if(!display)
		return false;
	while(translated.empty() && XPending(display) > 0) {
		XEvent event;
		XNextEvent(display, &event);
		Translate(event);
	}
	if(translated.empty())
		return TakePaint(e);   // the X queue is empty here: a repaint shows the final state
	e = translated.front();
	translated.pop_front();
	return true;
}

void WaitEvent(Event& e)
{
	while(!PeekEvent(e)) {
		XEvent event;
		XNextEvent(display, &event);
		Translate(event);
	}
}

Draw& BeginPaint(Handle h, const Rect& area)
{
	WindowRecord* r = Find((Window)h);
	if(!r) {
		paint_draw.Begin(None, nullptr, Rect());
		return paint_draw;
	}
	EnsureSurface((Window)h, *r);
	r->paint_area = area.Intersected(Rect(r->size));
	paint_draw.Begin(r->pixmap, r->xft, r->paint_area);
	return paint_draw;
}

void EndPaint(Handle h)
{
	WindowRecord* r = Find((Window)h);
	if(!r)
		return;
	CopyToWindow((Window)h, *r, r->paint_area);
	if(r->paint_area == Rect(r->size))
		r->painted = true;
	XFlush(display);
}

}
}
