#pragma once
// Geometry, colours, fonts and the painting interface.

#include <Core/Core.h>
#include <algorithm>

namespace Upp {

struct Size {
	int cx = 0, cy = 0;
	Size() = default;
	Size(int cx, int cy) : cx(cx), cy(cy) {}
	friend bool operator==(Size a, Size b) { return a.cx == b.cx && a.cy == b.cy; }
	friend bool operator!=(Size a, Size b) { return !(a == b); }
};

struct Point {
	int x = 0, y = 0;
	Point() = default;
	Point(int x, int y) : x(x), y(y) {}
	friend bool  operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
	friend bool  operator!=(Point a, Point b) { return !(a == b); }
	friend Point operator+(Point a, Point b)  { return Point(a.x + b.x, a.y + b.y); }
	friend Point operator-(Point a, Point b)  { return Point(a.x - b.x, a.y - b.y); }
};

// Right and bottom are exclusive.
struct Rect {
	int left = 0, top = 0, right = 0, bottom = 0;
	Rect() = default;
	Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
	Rect(Point p, Size sz) : Rect(p.x, p.y, p.x + sz.cx, p.y + sz.cy) {}
	Rect(Size sz) : Rect(0, 0, sz.cx, sz.cy) {}

	int   Width() const    { return right - left; }
	int   Height() const   { return bottom - top; }
	Size  GetSize() const  { return Size(Width(), Height()); }
	Point TopLeft() const  { return Point(left, top); }
	bool  IsEmpty() const  { return right <= left || bottom <= top; }
	bool  Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
	Rect  Offseted(Point p) const { return Rect(left + p.x, top + p.y, right + p.x, bottom + p.y); }
	Rect  Intersected(const Rect& r) const;
	Rect  Unioned(const Rect& r) const;   // an empty operand is ignored

	friend bool operator==(const Rect& a, const Rect& b)
	{ return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom; }
	friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

inline Rect RectC(int x, int y, int cx, int cy) { return Rect(x, y, x + cx, y + cy); }

struct Color {
	byte r = 0, g = 0, b = 0;
	Color() = default;
	Color(int r, int g, int b) : r((byte)r), g((byte)g), b((byte)b) {}
	friend bool operator==(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

inline Color White()        { return Color(255, 255, 255); }
inline Color SColorFace()   { return Color(240, 240, 240); }  // dialog background
inline Color SColorShadow() { return Color(160, 160, 160); }  // thin frames
inline Color SColorText()   { return Color(0, 0, 0); }
inline Color SColorDisabled() { return Color(160, 160, 160); }
inline Color SColorHighlight()     { return Color(0, 120, 215); }
inline Color SColorHighlightText() { return Color(255, 255, 255); }
inline Color DialogBackground()    { return SColorFace(); }

enum { ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTER = 3 };

// A font: the standard face at the standard height unless set otherwise, with style flags.
class Font {
public:
	enum { BOLD = 0x8000 };

	Font() = default;
	Font& Bold(bool b = true)   { flags = b ? flags | BOLD : flags & ~BOLD; return *this; }
	bool  IsBold() const        { return flags & BOLD; }
	dword GetFlags() const      { return flags; }

	// Metrics in pixels, from the platform.
	int   GetHeight() const;    // line height: ascent + descent
	int   GetAscent() const;

	friend bool operator==(Font a, Font b) { return a.flags == b.flags; }

private:
	dword flags = 0;
};

Font StdFont();
Size GetTextSize(const char* text, Font font);   // width of the text, height of the font's line
inline Size GetTextSize(const String& text, Font font) { return GetTextSize(text.Begin(), font); }

// Metrics for a back end with nothing to measure with (unit tests run without a display):
// fixed, so that results stay deterministic. A null text is empty.
constexpr int FALLBACK_FONT_HEIGHT = 15, FALLBACK_FONT_ASCENT = 12, FALLBACK_CHAR_WIDTH = 7;
Size GetFallbackTextSize(const char* text);      // FALLBACK_CHAR_WIDTH per code point

// What everything paints on. Coordinates are relative to the current offset; Clipoff pushes
// a clip rectangle and moves the origin to its top-left corner, End pops it.
class Draw {
public:
	virtual ~Draw() {}

	virtual void DrawRect(const Rect& r, Color c) = 0;
	virtual void DrawText(int x, int y, const char* text, Font font, Color ink) = 0;  // y: top of the line
	virtual void Clipoff(const Rect& r) = 0;
	virtual void End() = 0;

	void DrawRect(int x, int y, int cx, int cy, Color c) { DrawRect(RectC(x, y, cx, cy), c); }
	void DrawFrame(const Rect& r, Color c);   // one pixel inside r
};

}
