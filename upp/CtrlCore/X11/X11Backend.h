#pragma once
// What the files of the X11 back end share: the connection, its atoms, colours, the standard
// faces and the off-screen painting surface.

#include <CtrlCore/CtrlCore.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <optional>
#include <vector>

namespace Upp {
namespace X11 {

// The atoms the back end uses, interned once at start. Each member is named after its atom;
// the leading underscore of the _NET and _MOTIF names is dropped (such names are reserved in C++).
struct Atoms {
	Atom WM_PROTOCOLS, WM_DELETE_WINDOW, NET_WM_NAME, UTF8_STRING, NET_WM_PID,
	     NET_WM_WINDOW_TYPE, NET_WM_WINDOW_TYPE_NORMAL, NET_WM_WINDOW_TYPE_COMBO,
	     MOTIF_WM_HINTS, NET_WORKAREA, NET_CURRENT_DESKTOP,
	     NET_SUPPORTED, NET_SUPPORTING_WM_CHECK, NET_REQUEST_FRAME_EXTENTS, NET_FRAME_EXTENTS;
};

extern Display* display;   // null while the back end is stopped
extern int      screen;
extern Window   root;
extern Visual*  visual;
extern Colormap colormap;
extern int      depth;
extern GC       fill_gc;   // fills of the painting surface, clipped like it
extern Atoms    atoms;

const XftColor& XftColorOf(Color c);   // allocated from the colormap on first use
unsigned long   PixelOf(Color c);
void            FreeColors();          // before the display closes

XftFont* GetFace(bool bold);           // the standard face, opened on first use; null without a display or a font
void     CloseFaces();                 // with the fallback faces, before the display closes
String   ValidUtf8(const char* text);  // malformed sequences replaced by U+FFFD

// Placement (X11Placement.cpp). A window is placed on one monitor: the one holding `at`, else
// the primary one, else the first; of it, the part the work area covers. Without monitors the
// work area serves, without either the screen.
struct Monitor {
	Rect area;
	bool primary = false;
};
Rect PlacementArea(const std::vector<Monitor>& monitors, const Rect& work, const Rect& screen,
                   std::optional<Point> at);
// The frame (left, top, right, bottom) the window manager will put around `w`, which selects
// `event_mask`; zero where no window manager says.
Rect RequestFrameExtents(Window w, long event_mask);

// Takes from the connection the first event `match` accepts, waiting at most `timeout_ms`
// for it; other events stay queued. False when none came in time.
bool WaitForEvent(Bool (*match)(Display*, XEvent*, XPointer), XPointer argument, int timeout_ms);

String   GetExeTitle();                // the program's file name, for messages and WM_CLASS
void     UseEnvironmentCtype();        // LC_CTYPE from the environment unless the program set one
void     OpenStandardDescriptors();    // 0-2 on /dev/null where closed: no connection takes them

// Paints into a window's pixmap: offset and clip follow Clipoff and End, and the clip is kept
// in the fill GC and the XftDraw alike.
class PaintDraw : public Draw {
public:
	void Begin(Drawable target, XftDraw* xft, const Rect& clip);   // target None: paints nothing

	void DrawRect(const Rect& r, Color c) override;
	void DrawText(int x, int y, const char* text, Font font, Color ink) override;
	void Clipoff(const Rect& r) override;
	void End() override;

	using Draw::DrawRect;

private:
	struct State {
		Rect  clip;     // in the pixmap's coordinates
		Point offset;
	};
	Drawable           target = None;
	XftDraw*           xft = nullptr;
	std::vector<State> states;

	void ApplyClip();
};

}
}
