/*
 * Rectangle intersection and union, text measurement with fixed fallback metrics, and a frame
 * drawn as four one-pixel strips.
 */
#include "Draw.h"

namespace Upp {

Rect Rect::Intersected(const Rect& r) const
{
	// Without overlap the result has right <= left or bottom <= top, so it is empty.
	return Rect(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right), std::min(bottom, r.bottom));
}

Rect Rect::Unioned(const Rect& r) const
{
	if(r.IsEmpty())
		return *this;
	if(IsEmpty())
		return r;
	return Rect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right), std::max(bottom, r.bottom));
}

Size GetFallbackTextSize(const char* text)
{
	WString units = FromUtf8(text ? text : "");
	int code_points = 0;
	for(int i = 0; i < units.GetLength(); i++)
		code_points += units[i] < 0xDC00 || units[i] > 0xDFFF;   // a UTF-16 pair counts once
	return Size(FALLBACK_CHAR_WIDTH * code_points, FALLBACK_FONT_HEIGHT);
}

void Draw::DrawFrame(const Rect& r, Color c)
{
	DrawRect(Rect(r.left, r.top, r.right, r.top + 1), c);
	DrawRect(Rect(r.left, r.bottom - 1, r.right, r.bottom), c);
	// The side strips skip the top and bottom rows, so no corner pixel is drawn twice.
	DrawRect(Rect(r.left, r.top + 1, r.left + 1, r.bottom - 1), c);
	DrawRect(Rect(r.right - 1, r.top + 1, r.right, r.bottom - 1), c);
}

}
