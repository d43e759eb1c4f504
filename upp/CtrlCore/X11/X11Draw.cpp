// Colours, the standard faces and their metrics, and painting into a window's pixmap.

#include "X11Backend.h"
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace Upp {
namespace X11 {

static unsigned long ScaleToMask(int value, unsigned long mask)
{
	if(!mask)
		return 0;
	int shift = 0;
	while(!((mask >> shift) & 1))
		shift++;
	unsigned long max = mask >> shift;
	return ((value * max + 127) / 255) << shift;
}

unsigned long PixelOf(Color c)
{
	return ScaleToMask(c.r, visual->red_mask) | ScaleToMask(c.g, visual->green_mask) |
	       ScaleToMask(c.b, visual->blue_mask);
}

XftColor XftColorOf(Color c)
{
	XftColor x;
	x.pixel = PixelOf(c);
	x.color.red = (unsigned short)(c.r * 257);
	x.color.green = (unsigned short)(c.g * 257);
	x.color.blue = (unsigned short)(c.b * 257);
	x.color.alpha = 0xffff;
	return x;
}

// One per face, regular and bold: opened once, with the widths of the texts measured so far.
struct Face {
	XftFont* font = nullptr;
	bool     tried = false;   // a face that cannot be had is not looked for again
	std::unordered_map<std::string, int> widths;
};

static Face faces[2];

enum { MAX_CACHED_WIDTHS = 1024 };   // texts are few; the bound only guards against growth

// The screen's resolution for point sizes: the Xft.dpi resource where set, else 96.
static double GetScreenDpi()
{
	const char* resource = XGetDefault(display, "Xft", "dpi");
	double dpi = resource ? atof(resource) : 0;
	return dpi > 0 ? dpi : 96;
}

XftFont* GetFace(bool bold)
{
	Face& face = faces[bold];
	if(!face.tried && display) {
		face.tried = true;
		face.font = XftFontOpen(display, screen,
		                        FC_FAMILY, FcTypeString, "sans-serif",
		                        FC_SIZE, FcTypeDouble, 9.0,
		                        FC_DPI, FcTypeDouble, GetScreenDpi(),
		                        FC_WEIGHT, FcTypeInteger, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR,
		                        (char*)nullptr);
	}
	return face.font;
}

void CloseFaces()
{
	for(Face& face : faces) {
		if(face.font)
			XftFontClose(display, face.font);
		face = Face();
	}
}

// Xft's UTF-8 functions stop at a malformed sequence, so such text is re-encoded first.
String ValidUtf8(const char* text)
{
	return IsValidUtf8(text, text + strlen(text)) ? String(text) : ToUtf8(FromUtf8(text));
}

// Without a display (unit tests run without one) or without any font, metrics are fixed so
// that results stay deterministic: a line 15 pixels high with the baseline 12 pixels below
// its top, and 7 pixels per code point.
enum { FALLBACK_HEIGHT = 15, FALLBACK_ASCENT = 12, FALLBACK_CHAR_WIDTH = 7 };

static int GetTextWidth(const char* text, bool bold)
{
	XftFont* font = GetFace(bold);
	if(!font)
		return FALLBACK_CHAR_WIDTH * FromUtf8(text).GetLength();
	auto& widths = faces[bold].widths;
	auto known = widths.find(text);
	if(known != widths.end())
		return known->second;
	String valid = ValidUtf8(text);
	XGlyphInfo extents;
	XftTextExtentsUtf8(display, font, (const FcChar8*)valid.Begin(), valid.GetLength(), &extents);
	if(widths.size() >= MAX_CACHED_WIDTHS)
		widths.clear();
	widths.emplace(text, extents.xOff);
	return extents.xOff;
}

}

using namespace X11;

int Backend::GetFontHeight(Font f)
{
	XftFont* font = GetFace(f.IsBold());
	return font ? font->ascent + font->descent : FALLBACK_HEIGHT;
}

int Backend::GetFontAscent(Font f)
{
	XftFont* font = GetFace(f.IsBold());
	return font ? font->ascent : FALLBACK_ASCENT;
}

Size Backend::GetTextSize(const char* text, Font font)
{
	return Size(GetTextWidth(text ? text : "", font.IsBold()), font.GetHeight());
}

namespace X11 {

void PaintDraw::Begin(Drawable target_, XftDraw* xft_, const Rect& clip)
{
	target = target_;
	xft = xft_;
	states.assign(1, State { clip, Point() });
	ApplyClip();
}

void PaintDraw::ApplyClip()
{
	if(!target)
		return;
	const Rect& c = states.back().clip;
	XRectangle r = { (short)c.left, (short)c.top, (unsigned short)c.Width(), (unsigned short)c.Height() };
	int count = c.IsEmpty() ? 0 : 1;
	XSetClipRectangles(display, fill_gc, 0, 0, &r, count, Unsorted);
	XftDrawSetClipRectangles(xft, 0, 0, &r, count);
}

void PaintDraw::DrawRect(const Rect& r, Color c)
{
	const State& s = states.back();
	// Clipped here as well, so that coordinates stay within the protocol's 16 bits.
	Rect fill = r.Offseted(s.offset).Intersected(s.clip);
	if(!target || fill.IsEmpty())
		return;
	XSetForeground(display, fill_gc, PixelOf(c));
	XFillRectangle(display, target, fill_gc, fill.left, fill.top, fill.Width(), fill.Height());
}

void PaintDraw::DrawText(int x, int y, const char* text, Font font, Color ink)
{
	const State& s = states.back();
	XftFont* face = GetFace(font.IsBold());
	x += s.offset.x;
	y += s.offset.y;
	if(!target || !face || !text || x >= s.clip.right ||
	   y >= s.clip.bottom || y + face->ascent + face->descent <= s.clip.top)
		return;
	String valid = ValidUtf8(text);
	XftColor color = XftColorOf(ink);
	XftDrawStringUtf8(xft, &color, face, x, y + face->ascent, (const FcChar8*)valid.Begin(), valid.GetLength());
}

void PaintDraw::Clipoff(const Rect& r)
{
	const State& s = states.back();
	Rect moved = r.Offseted(s.offset);
	states.push_back(State { moved.Intersected(s.clip), moved.TopLeft() });
	ApplyClip();
}

void PaintDraw::End()
{
	if(states.size() > 1) {
		states.pop_back();
		ApplyClip();
	}
}

}
}
