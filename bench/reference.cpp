// The floor of the start-up benchmark: the program's window done with bare Xlib and Xft.
// Same client size, texts, places and list boxes; exits on a close request.

#include "ReferenceLayout.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace reference;

// Opened once in main; every helper here draws or measures on it.
static Display* display;
// The screen's default visual, whose channel masks Pixel reads.
static Visual*  visual;

// The pixel value of a colour on the default TrueColor visual, computed without a request.
static unsigned long Channel(int value, unsigned long mask)
{
	int shift = 0;
	// Finds the lowest set bit of the mask. For a zero mask the loop stops at once and the channel
	// adds 0.
	while(mask && !((mask >> shift) & 1))
		shift++;
	unsigned long max = mask >> shift;
	// Scales 0–255 to the channel's range, rounded. For mask 0xf800 the shift is 11 and max is 31,
	// so 240 gives (7440 + 127) / 255 = 29.
	return ((value * max + 127) / 255) << shift;
}

static unsigned long Pixel(Rgb c)
{
	return Channel(c.r, visual->red_mask) | Channel(c.g, visual->green_mask) | Channel(c.b, visual->blue_mask);
}

// The standard font: sans-serif at 9 points for the Xft.dpi resource, else 96 dpi.
static XftFont* OpenStandardFont()
{
	// Reads Xft.dpi from the resource database; an absent or non-positive value falls back to 96.
	const char* resource = XGetDefault(display, "Xft", "dpi");
	double dpi = resource ? atof(resource) : 0;
	return XftFontOpen(display, DefaultScreen(display),
	                   FC_FAMILY, FcTypeString, "sans-serif",
	                   FC_SIZE, FcTypeDouble, 9.0,
	                   FC_DPI, FcTypeDouble, dpi > 0 ? dpi : 96.0,
	                   FC_WEIGHT, FcTypeInteger, FC_WEIGHT_REGULAR,
	                   (char*)nullptr);
}

static int TextWidth(XftFont* font, const char* text)
{
	XGlyphInfo extents;
	XftTextExtentsUtf8(display, font, (const FcChar8*)text, (int)strlen(text), &extents);
	// xOff is the advance width, where the next text would start, and not the extent of the ink.
	return extents.xOff;
}

static void Fill(Window w, GC gc, const Box& b, unsigned long pixel)
{
	XSetForeground(display, gc, pixel);
	XFillRectangle(display, w, gc, b.left, b.top, b.Width(), b.Height());
}

static void Frame(Window w, GC gc, const Box& b, unsigned long pixel)
{
	XSetForeground(display, gc, pixel);
	// XDrawRectangle covers width + 1 by height + 1 pixels, so the -1 keeps the outline inside the
	// exclusive box.
	XDrawRectangle(display, w, gc, b.left, b.top, b.Width() - 1, b.Height() - 1);
}

// Texts first, the white list fields last: a painted field means a painted window.
static void Paint(Window w, GC gc, XftDraw* draw, XftFont* font, const Layout& layout)
{
	XftColor ink;
	ink.pixel = Pixel(INK);
	// Xft draws with the render colour, here opaque black; pixel carries the same colour for the
	// visual.
	ink.color = { 0, 0, 0, 0xffff };
	// The same measure MakeLayout was given for its vertical zoom.
	int line = font->ascent + font->descent;
	for(const Label& l : layout.labels) {
		int x = l.right_aligned ? l.box.right - TextWidth(font, l.text) : l.box.left;
		// Centres a line in the box and then moves down to the baseline. With a box height of 19
		// and a line of 15, the baseline is at top + 2 + ascent.
		int y = l.box.top + (l.box.Height() - line) / 2 + font->ascent;
		XftDrawStringUtf8(draw, &ink, font, x, y, (const FcChar8*)l.text, (int)strlen(l.text));
	}
	for(const List& list : layout.lists) {
		Box button = list.Button();
		Fill(w, gc, list.box, Pixel(WHITE));
		// The button is painted over the right end of the white field.
		Fill(w, gc, button, Pixel(FACE));
		Frame(w, gc, button, Pixel(FRAME));
		int half = list.ArrowRows();
		int cx = (button.left + button.right) / 2;
		int top = list.box.top + (list.box.Height() - half) / 2;
		for(int row = 0; row < half; row++)
			Fill(w, gc, { cx - half + row, top + row, cx + half - row, top + row + 1 }, Pixel(INK));
		// The outer frame comes last so it lies over the button's edges.
		Frame(w, gc, list.box, Pixel(FRAME));
	}
	// Sends the queued drawing to the server now.
	XFlush(display);
}

int main()
{
	display = XOpenDisplay(nullptr);
	if(!display) {
		fprintf(stderr, "reference: cannot open the display\n");
		return 1;
	}
	int screen = DefaultScreen(display);
	visual = DefaultVisual(display, screen);
	XftFont* font = OpenStandardFont();
	if(!font) {
		fprintf(stderr, "reference: no sans-serif font\n");
		return 1;
	}
	// Passes the sample's advance width and the line height as the two zoom measures.
	Layout layout = MakeLayout(TextWidth(font, ZOOM_SAMPLE), font->ascent + font->descent);

	XSetWindowAttributes a;
	// The server clears the window to the face colour, so no white shows until Paint runs.
	a.background_pixel = Pixel(FACE);
	a.event_mask = ExposureMask | StructureNotifyMask;
	int x = (DisplayWidth(display, screen) - layout.width) / 2;
	int y = (DisplayHeight(display, screen) - layout.height) / 2;
	Window w = XCreateWindow(display, RootWindow(display, screen), x, y, layout.width, layout.height, 0,
	                         CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
	const char* title = "Quimbrel-reference";
	char* names[] = { (char*)"WM_PROTOCOLS", (char*)"WM_DELETE_WINDOW", (char*)"_NET_WM_NAME", (char*)"UTF8_STRING" };
	Atom atoms[4];
	// Fetches all four atoms in one round trip.
	XInternAtoms(display, names, 4, False, atoms);
	XStoreName(display, w, title);
	// Sets the UTF-8 title alongside the WM_NAME that XStoreName sets.
	XChangeProperty(display, w, atoms[2], atoms[3], 8, PropModeReplace, (const unsigned char*)title, (int)strlen(title));
	// Advertises WM_DELETE_WINDOW, so a close arrives as a ClientMessage that the loop below
	// handles.
	XSetWMProtocols(display, w, &atoms[1], 1);
	XSizeHints hints = {};
	// Equal minimum and maximum sizes tell the window manager the size is fixed.
	hints.flags = PPosition | PMinSize | PMaxSize;
	hints.x = x;
	hints.y = y;
	hints.width = hints.min_width = hints.max_width = layout.width;
	hints.height = hints.min_height = hints.max_height = layout.height;
	XSetWMNormalHints(display, w, &hints);
	GC gc = XCreateGC(display, w, 0, nullptr);
	XftDraw* draw = XftDrawCreate(display, w, visual, DefaultColormap(display, screen));
	XMapWindow(display, w);

	for(;;) {
		XEvent e;
		XNextEvent(display, &e);
		// A count of 0 marks the last Expose of a series, so the window is painted once per
		// series.
		if(e.type == Expose && e.xexpose.count == 0)
			Paint(w, gc, draw, font, layout);
		else if(e.type == ClientMessage && e.xclient.message_type == atoms[0] &&
		        (Atom)e.xclient.data.l[0] == atoms[1])
			break;
	}
	// Frees everything, then closes the display.
	XftDrawDestroy(draw);
	XftFontClose(display, font);
	XFreeGC(display, gc);
	XDestroyWindow(display, w);
	XCloseDisplay(display);
	return 0;
}
