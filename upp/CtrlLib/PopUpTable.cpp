#include "CtrlLib.h"

namespace Upp {

int PopUpTable::GetLineHeight() const
{
	return StdFont().GetHeight() + 2;
}

void PopUpTable::SetCursor(int i)
{
	i = i < 0 || rows.IsEmpty() ? -1 : std::min(i, rows.GetCount() - 1);
	if(i == cursor)
		return;
	cursor = i;
	ScrollIntoView();
	Refresh();
}

void PopUpTable::ScrollIntoView()
{
	if(cursor < 0 || visible <= 0)
		return;
	if(cursor < top_row)
		top_row = cursor;
	else if(cursor >= top_row + visible)
		top_row = cursor - visible + 1;
}

void PopUpTable::PopUp(Ctrl* owner, const Rect& field, int visible_rows)
{
	int lh = GetLineHeight();
	Rect work = Backend::GetWorkArea(field);   // the field's monitor
	int below = work.bottom - field.bottom;
	int above = field.top - work.top;
	int wanted = std::min(visible_rows, rows.GetCount());
	// Below the field where all wanted rows fit, else on the side with more room.
	bool down = below >= wanted * lh + 2 || below >= above;
	visible = std::max(1, std::min(wanted, ((down ? below : above) - 2) / lh));
	int height = visible * lh + 2;
	top_row = 0;
	ScrollIntoView();
	Rect r(field.left, down ? field.bottom : field.top - height, field.right, down ? field.bottom + height : field.top);
	Ctrl::PopUp(owner, r);
}

int PopUpTable::RowAt(Point p) const
{
	if(!Rect(GetSize()).Contains(p) || p.y < 1)
		return -1;
	int i = top_row + (p.y - 1) / GetLineHeight();
	return i < std::min(rows.GetCount(), top_row + visible) ? i : -1;
}

void PopUpTable::Paint(Draw& w)
{
	Size sz = GetSize();
	w.DrawRect(Rect(sz), White());
	int lh = GetLineHeight();
	Font font = StdFont();
	for(int i = top_row; i < rows.GetCount() && i < top_row + visible; i++) {
		Rect r(1, 1 + (i - top_row) * lh, sz.cx - 1, 1 + (i - top_row + 1) * lh);
		bool hl = i == cursor;
		if(hl)
			w.DrawRect(r, SColorHighlight());
		w.DrawText(r.left + 3, r.top + 1, rows[i], font, hl ? SColorHighlightText() : SColorText());
	}
	w.DrawFrame(Rect(sz), SColorShadow());
}

// A press outside the pop-up never comes here: the dispatch cancels the pop-up for it.
void PopUpTable::LeftDown(Point p, dword)
{
	int i = RowAt(p);
	if(i >= 0)
		SetCursor(i);
}

// A release over an entry chooses it; the release of the press that opened the list lands
// outside the pop-up and is ignored.
void PopUpTable::LeftUp(Point p, dword)
{
	int i = RowAt(p);
	if(i < 0)
		return;
	SetCursor(i);
	Select();
}

void PopUpTable::MouseMove(Point p, dword)
{
	int i = RowAt(p);
	if(i >= 0)
		SetCursor(i);
}

void PopUpTable::MouseWheel(Point, int zdelta, dword)
{
	int top = std::max(0, std::min(top_row + (zdelta < 0 ? 1 : -1), rows.GetCount() - visible));
	if(top != top_row) {
		top_row = top;
		Refresh();
	}
}

bool PopUpTable::Key(dword key, int)
{
	int last = rows.GetCount() - 1;
	switch(key) {
	case K_UP:       SetCursor(std::max(0, cursor - 1)); break;
	case K_DOWN:     SetCursor(std::min(last, cursor + 1)); break;
	case K_PAGEUP:   SetCursor(std::max(0, cursor - std::max(1, visible - 1))); break;
	case K_PAGEDOWN: SetCursor(std::min(last, cursor + std::max(1, visible - 1))); break;
	case K_HOME:     SetCursor(0); break;
	case K_END:      SetCursor(last); break;
	case K_ENTER:
	case K_ALT | K_DOWN:
		Select();
		break;
	case K_ESCAPE:
		Cancel();
		break;
	}
	return true;   // an open pop-up keeps every key from the window below
}

void PopUpTable::CancelMode()
{
	Cancel();
}

// The pop-up is off the screen and the input released before the owner acts on the choice.
void PopUpTable::Select()
{
	Close();
	WhenSelect();
}

void PopUpTable::Cancel()
{
	if(!IsOpen())
		return;
	Close();
	WhenCancel();
}

}
