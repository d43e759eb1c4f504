#pragma once
// The stand-in framework's CtrlLib package: labels and the drop-down list with its pop-up.

#include <CtrlCore/CtrlCore.h>

namespace Upp {

// Text, font and alignment of a label-like widget.
class LabelBase {
public:
	virtual ~LabelBase() {}

	LabelBase& SetText(const char* text);
	LabelBase& SetFont(Font font);
	LabelBase& SetAlign(int align);
	String     GetText() const          { return text; }
	Font       GetFont() const          { return font; }
	int        GetAlign() const         { return align; }

	// Left, right or centred, vertically centred; `accesskey` (a character of the text) underlined.
	void PaintLabel(Draw& w, const Rect& r, int accesskey = 0) const;

protected:
	virtual void LabelUpdate()          {}

private:
	String text;
	Font   font = StdFont();
	int    align = ALIGN_LEFT;
};

// A transparent, focus-less text.
class StaticText : public Ctrl, public LabelBase {
public:
	StaticText& SetText(const char* text)  { LabelBase::SetText(text); return *this; }
	StaticText& SetFont(Font font)         { LabelBase::SetFont(font); return *this; }
	StaticText& SetAlign(int align)        { LabelBase::SetAlign(align); return *this; }

	void Paint(Draw& w) override;

protected:
	void LabelUpdate() override         { Refresh(); }
};

// A StaticText whose label text may choose an access key with '&' ("&&" shows one '&').
// The window's own texts choose none, but a translation of them may.
class Label : public StaticText {
public:
	Label& SetLabel(const char* text);
	Label& SetText(const char* text);      // shown as written, no access key
	Label& SetFont(Font font)              { StaticText::SetFont(font); return *this; }
	Label& SetAlign(int align)             { StaticText::SetAlign(align); return *this; }
	int    GetAccessKey() const            { return accesskey; }

	void Paint(Draw& w) override;

private:
	int accesskey = 0;
};

// The list of a drop-down list, opened as a pop-up window under (or above) it.
class PopUpTable : public Ctrl {
public:
	Callback WhenSelect;
	Callback WhenCancel;

	void   Clear()                      { rows.Clear(); cursor = -1; }
	void   AddRow(const String& text)   { rows.Add(text); }
	int    GetCount() const             { return rows.GetCount(); }
	void   SetCursor(int i);
	int    GetCursor() const            { return cursor; }
	int    GetLineHeight() const;

	// Opens for `owner` below `field` (screen coordinates), as wide as it, above it where
	// the work area has no room below; shows `visible_rows` at most.
	void   PopUp(Ctrl* owner, const Rect& field, int visible_rows);
	bool   IsPopUp() const              { return IsOpen(); }

	void Paint(Draw& w) override;
	void LeftDown(Point p, dword keyflags) override;
	void LeftUp(Point p, dword keyflags) override;
	void MouseMove(Point p, dword keyflags) override;
	void MouseWheel(Point p, int zdelta, dword keyflags) override;
	bool Key(dword key, int count) override;
	void CancelMode() override;

private:
	Vector<String> rows;
	int cursor = -1;
	int top_row = 0;        // the first row shown
	int visible = 0;        // rows that fit

	int  RowAt(Point p) const;
	void ScrollIntoView();
	void Select();
	void Cancel();
};

// A drop-down list. The closed list takes no keys, as it never holds the focus (the layer
// keeps none); keys reach its open pop-up.
class DropList : public Ctrl {
public:
	DropList();

	DropList& Add(const Value& key, const Value& value);
	int       GetCount() const          { return keys.GetCount(); }
	Value     GetKey(int i) const       { return keys[i]; }
	Value     GetValue(int i) const     { return values[i]; }
	int       FindKey(const Value& key) const;
	int       GetIndex() const          { return FindKey(value); }

	Value GetData() const override      { return value; }
	void  SetData(const Value& data) override;

	void  Drop();                       // opens the pop-up with the current choice highlighted
	void  Select();                     // takes the pop-up's highlighted entry and runs the action
	void  Change(int step);             // moves the choice by `step`, clamped; runs the action on a change
	void  Cancel();                     // the pop-up was cancelled
	bool  IsDropped() const             { return list.IsPopUp(); }
	const PopUpTable& GetPopUp() const  { return list; }
	Rect  GetDropButtonRect() const;

	void Paint(Draw& w) override;
	void LeftDown(Point p, dword keyflags) override;
	void MouseWheel(Point p, int zdelta, dword keyflags) override;

private:
	Vector<Value> keys;
	Vector<Value> values;
	Value         value;
	PopUpTable    list;
};

}
