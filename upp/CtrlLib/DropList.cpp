#include "CtrlLib.h"

namespace Upp {

DropList::DropList()
{
	WantFocus();
	list.WhenSelect = callback(this, &DropList::Select);
	list.WhenCancel = callback(this, &DropList::Cancel);
}

DropList& DropList::Add(const Value& key, const Value& v)
{
	keys.Add(key);
	values.Add(v);
	if(keys.GetCount() == 1)
		Refresh();   // the drop button becomes active
	return *this;
}

int DropList::FindKey(const Value& key) const
{
	for(int i = 0; i < keys.GetCount(); i++)
		if(keys[i] == key)
			return i;
	return -1;
}

void DropList::SetData(const Value& data)
{
	value = data;
	SetModify();
	Refresh();
}

void DropList::Drop()
{
	if(keys.IsEmpty() || IsDropped())
		return;
	list.Clear();
	for(const Value& v : values)
		list.AddRow(v.ToString());
	list.SetCursor(GetIndex());
	list.PopUp(this, GetScreenRect(), 16);
}

// With no entry highlighted the value stays; the action runs all the same.
void DropList::Select()
{
	int i = list.GetCursor();
	if(i >= 0 && i < keys.GetCount())
		value = keys[i];
	Refresh();
	UpdateAction();
}

void DropList::Cancel()
{
	Refresh();
}

// From no choice (-1) a step either way lands on the first entry.
void DropList::Change(int step)
{
	if(keys.IsEmpty())
		return;
	int i = std::max(0, std::min(GetIndex() + step, keys.GetCount() - 1));
	if(keys[i] == value)
		return;
	value = keys[i];
	Refresh();
	UpdateAction();
}

Rect DropList::GetDropButtonRect() const
{
	Size sz = GetSize();
	return Rect(sz.cx - sz.cy, 0, sz.cx, sz.cy);
}

void DropList::Paint(Draw& w)
{
	Size sz = GetSize();
	Rect button = GetDropButtonRect();
	w.DrawRect(Rect(sz), White());
	int i = GetIndex();
	if(i >= 0) {
		Font font = StdFont();
		w.Clipoff(Rect(1, 1, button.left, sz.cy - 1));
		w.DrawText(3, (sz.cy - 2 - font.GetHeight()) / 2, values[i].ToString(), font, SColorText());
		w.End();
	}
	w.DrawRect(button, SColorFace());
	w.DrawFrame(button, SColorShadow());
	// A down arrow: rows of shrinking width, centred in the button.
	Color ink = keys.IsEmpty() ? SColorDisabled() : SColorText();
	int half = std::max(2, button.Width() / 5);
	int cx = (button.left + button.right) / 2;
	int top = (sz.cy - half) / 2;
	for(int row = 0; row < half; row++)
		w.DrawRect(Rect(cx - half + row, top + row, cx + half - row, top + row + 1), ink);
	w.DrawFrame(Rect(sz), SColorShadow());
}

void DropList::LeftDown(Point, dword)
{
	Drop();
}

// A negative delta is a turn towards the user: the next entry.
void DropList::MouseWheel(Point, int zdelta, dword)
{
	Change(zdelta < 0 ? 1 : -1);
}

}
