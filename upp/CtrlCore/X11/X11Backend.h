#pragma once
// What the files of the X11 back end share: the connection, its atoms, colours, the standard
// faces and the off-screen painting surface.

#include <CtrlCore/CtrlCore.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <vector>

namespace Upp {
namespace X11 {

// The atoms the back end uses, interned once at start. Each member is named after its atom;
// the leading underscore of the _NET and _MOTIF names is dropped (such names are reserved in C++).
struct Atoms {
	Atom WM_PROTOCOLS, WM_DELETE_WINDOW, NET_WM_NAME, UTF8_STRING, NET_WM_PID,
	     NET_WM_WINDOW_TYPE, NET_WM_WINDOW_TYPE_NORMAL, NET_WM_WINDOW_TYPE_COMBO,
	     MOTIF_WM_HINTS, NET_WORKAREA, NET_CURRENT_DESKTOP;
};

extern Display* display;   // null while the back end is stopped
extern int      screen;
extern Window   root;
extern Visual*  visual;
extern Colormap colormap;
extern int      depth;
extern GC       fill_gc;   // fills of the painting surface, clipped like it
extern Atoms    atoms;

unsigned long PixelOf(Color c);        // for the TrueColor visual
XftColor      XftColorOf(Color c);

XftFont* GetFace(bool bold);           // opened on first use; null without a display or a font
void     CloseFaces();                 // before the display closes
String   ValidUtf8(const char* text);  // malformed sequences replaced by U+FFFD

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
