/*
 * Holds a label's text, font and alignment, calling LabelUpdate after each change, and paints the
 * text centred vertically in a rectangle. The first character whose upper case equals the access
 * key gets a one-pixel underline. Label turns '&' markup into shown text plus access key, while
 * its SetText shows text literally and clears the key.
 */
#include "CtrlLib.h"

#include <cctype>

namespace Upp {

LabelBase& LabelBase::SetText(const char* t)
{
	text = t;
	LabelUpdate();
	return *this;
}

LabelBase& LabelBase::SetFont(Font f)
{
	font = f;
	LabelUpdate();
	return *this;
}

LabelBase& LabelBase::SetAlign(int a)
{
	align = a;
	LabelUpdate();
	return *this;
}

void LabelBase::PaintLabel(Draw& w, const Rect& r, int accesskey) const
{
	if(text.IsEmpty())
		return;
	Size tsz = GetTextSize(text, font);
	// Right alignment ends the text at r.right; centring a 40-pixel text in a 100-pixel rectangle
	// at left 0 gives x = 30.
	int x = align == ALIGN_RIGHT ? r.right - tsz.cx : align == ALIGN_CENTER ? r.left + (r.Width() - tsz.cx) / 2 : r.left;
	int y = r.top + (r.Height() - tsz.cy) / 2;
	w.DrawText(x, y, text, font, SColorText());
	if(accesskey) {
		int i = 0;
		while(i < text.GetLength() && toupper(text[i]) != accesskey)
			i++;
		if(i < text.GetLength()) {
			// The underline spans that character alone, from the width of the text before it to
			// the width including it, one pixel below the ascent line.
			int from = GetTextSize(text.Mid(0, i), font).cx;
			int to = GetTextSize(text.Mid(0, i + 1), font).cx;
			w.DrawRect(Rect(x + from, y + font.GetAscent() + 1, x + to, y + font.GetAscent() + 2), SColorText());
		}
	}
}

void StaticText::Paint(Draw& w)
{
	PaintLabel(w, Rect(GetSize()));
}

// '&' makes the next character the access key and is not shown; "&&" shows one '&'.
Label& Label::SetLabel(const char* label)
{
	String shown;
	int key = 0;
	for(const char* s = label; *s; s++) {
		// A trailing '&' with nothing after it falls to the last branch and is shown.
		if(*s == '&' && s[1] == '&')
			shown.Cat(*++s);
		else if(*s == '&' && s[1]) {
			// Only the first marked character becomes the key; later marks are just dropped.
			if(!key)
				key = toupper((unsigned char)s[1]);
		}
		else
			shown.Cat(*s);
	}
	accesskey = key;
	StaticText::SetText(shown);
	return *this;
}

Label& Label::SetText(const char* text)
{
	accesskey = 0;
	StaticText::SetText(text);
	return *this;
}

void Label::Paint(Draw& w)
{
	PaintLabel(w, Rect(GetSize()), accesskey);
}

}
