#pragma once
// The stand-in framework's CtrlCore package: the widget tree, placement and layout zoom,
// event dispatch, top-level windows, pop-ups and the layout machinery.

#include <Draw/Draw.h>
#include "Backend.h"

namespace Upp {

enum { IDOK = 1, IDCANCEL = 2, IDEXIT = 3 };

class Ctrl {
public:
	Ctrl();
	virtual ~Ctrl();
	Ctrl(const Ctrl&) = delete;
	Ctrl& operator=(const Ctrl&) = delete;

	// Tree
	void   AddChild(Ctrl* child);       // the last child
	void   RemoveChild(Ctrl* child);
	Ctrl*  GetParent() const            { return parent; }
	int    GetChildCount() const        { return children.GetCount(); }
	Ctrl*  GetChild(int i) const        { return children[i]; }
	Ctrl*  GetTopCtrl();
	Ctrl&  LayoutId(const char* id)     { layout_id = id; return *this; }
	String GetLayoutId() const          { return layout_id; }

	// Placement, in pixels of the parent's client area. The Z forms take design units.
	Ctrl&  LeftPos(int l, int w)        { horz = { LogPos::BEGIN, l, w }; return Moved(); }
	Ctrl&  TopPos(int t, int h)         { vert = { LogPos::BEGIN, t, h }; return Moved(); }
	Ctrl&  HSizePos(int l, int r)       { horz = { LogPos::SIZE, l, r }; return Moved(); }
	Ctrl&  VSizePos(int t, int b)       { vert = { LogPos::SIZE, t, b }; return Moved(); }
	Ctrl&  LeftPosZ(int l, int w)       { return LeftPos(HorzLayoutZoom(l), HorzLayoutZoom(w)); }
	Ctrl&  TopPosZ(int t, int h)        { return TopPos(VertLayoutZoom(t), VertLayoutZoom(h)); }
	Ctrl&  HSizePosZ(int l = 0, int r = 0) { return HSizePos(HorzLayoutZoom(l), HorzLayoutZoom(r)); }
	Ctrl&  VSizePosZ(int t = 0, int b = 0) { return VSizePos(VertLayoutZoom(t), VertLayoutZoom(b)); }
	Ctrl&  SetRect(const Rect& r);      // for a top-level window: its client area on the screen
	Rect   GetRect() const;             // in the parent's client area (screen for a top-level one)
	Size   GetSize() const              { return GetRect().GetSize(); }
	Rect   GetScreenRect() const;       // where the widget is on the screen now
	Size   AddFrameSize(Size sz) const  { return sz; }   // no frame adds anything

	// Layout zoom: design units to pixels, by the size of "OK Cancel Exit Retry" in the
	// standard font against 99 x 13, never below 1.
	static int  HorzLayoutZoom(int cx);
	static int  VertLayoutZoom(int cy);
	static Size LayoutZoom(int cx, int cy) { return Size(HorzLayoutZoom(cx), VertLayoutZoom(cy)); }
	static Size GetZoomMeasure();                   // the measured size, measured once
	static void SetZoomMeasure(Size measured);      // for tests: stands in for the measurement

	// The focus setting a layout gives a widget. No widget of this program wants the focus,
	// so the layer keeps no keyboard focus: keys reach only an open pop-up.
	Ctrl&  WantFocus(bool b = true)     { want_focus = b; return *this; }
	Ctrl&  NoWantFocus()                { return WantFocus(false); }
	bool   IsWantFocus() const          { return want_focus; }

	// State
	bool   IsOpen() const;              // shown on the screen, itself or through its top window
	bool   IsModified() const           { return modified; }
	void   SetModify()                  { modified = true; }
	virtual Value GetData() const       { return Value(); }
	virtual void  SetData(const Value&) {}
	virtual bool  Accept();             // asks the children
	void   Refresh();                   // repaint later in the event loop

	// Actions
	Callback WhenAction;
	void   Update();                    // marks the widget modified and runs Updated
	void   UpdateAction();              // Update, then WhenAction
	virtual void Updated()              {}

	// Input and painting, overridden by widgets. Points are in the widget's own coordinates.
	virtual void Paint(Draw& w);
	virtual void LeftDown(Point p, dword keyflags);
	virtual void LeftUp(Point p, dword keyflags);
	virtual void MouseMove(Point p, dword keyflags);
	virtual void MouseWheel(Point p, int zdelta, dword keyflags);
	virtual bool Key(dword key, int count);
	virtual void CancelMode()           {}   // a pop-up lost its grab or activation
	virtual void CloseRequest()         {}   // a top-level window was asked to close

	// Top-level windows and pop-ups
	void   PopUp(Ctrl* owner, const Rect& screen_rect);  // opens as a pop-up with the input grabbed
	void   Close();                     // removes a top-level window or pop-up from the screen
	static void CloseTopCtrls();

	// The event loop
	static bool ProcessEvent();         // handles one pending event; false when none is pending
	static bool ProcessEvents();        // handles every pending event; false when there was none
	static void EventLoop(Ctrl* until_closed = nullptr);
	static void EndSession();

	// Start and stop of each back end; only the one linked in is defined.
	static void InitX11();
	static void ExitX11();
	static void InitWin32(void* hinstance);
	static void ExitWin32();

	// The widget under a point of the client area; `p` becomes a point of that widget.
	Ctrl*  ChildFromPoint(Point& p);

protected:
	Backend::Handle GetHandle() const   { return handle; }
	bool   OpenTop(const Rect& screen_rect, const String& title, bool popup, Ctrl* owner);  // false: not created
	void   PaintTree(Draw& w);
	static void DispatchEvent(const Backend::Event& e);
	virtual bool IsInModalLoop() const  { return false; }

private:
	struct LogPos {
		enum { BEGIN, SIZE };
		int type = BEGIN, a = 0, b = 0;
	};

	Ctrl*            parent = nullptr;
	Vector<Ctrl*>    children;
	String           layout_id;
	LogPos           horz, vert;
	Rect             top_rect;           // a top-level window's client area on the screen
	Backend::Handle  handle = 0;
	bool             want_focus = false;
	bool             modified = false;

	static Ctrl*     mouse_ctrl;         // the widget that got the left button press
	static Ctrl*     grab_popup;         // the open pop-up that takes all input
	static bool      ending;             // the session ends or a window was refused: every loop stops

	Ctrl&  Moved()                      { Refresh(); return *this; }
	static Ctrl* FindTop(Backend::Handle h);
	static void  Unregister(Ctrl* c);

};

class TopWindow : public Ctrl {
public:
	TopWindow();
	~TopWindow() override;

	Callback WhenClose;                 // run on a close request; bound to Close

	TopWindow& Title(const char* text);
	String     GetTitle() const         { return title; }
	TopWindow& SetMinSize(Size sz)      { min_size = sz; return *this; }
	Size       GetMinSize() const       { return min_size; }

	void  Open();                       // shows the window, centred in the work area when at the origin
	int   Run(bool appmodal = false);   // opens and runs the modal loop until it is broken
	void  Break(int exitcode = IDEXIT);
	bool  AcceptBreak(int exitcode);
	void  Close();                      // accepts and ends the loop when running, else closes
	bool  InLoop() const                { return in_loop; }

	void  Paint(Draw& w) override;
	void  CloseRequest() override       { WhenClose(); }

protected:
	bool  IsInModalLoop() const override { return in_loop; }

private:
	String title;
	Size   min_size = Size(80, 20);
	bool   in_loop = false;
	int    exit_code = 0;
};

// Applying a layout to a window: its items, then size, minimum size and rectangle at the origin.
template <class T>
void CtrlLayout(T& ctrl)
{
	InitLayout(ctrl, ctrl, ctrl, ctrl);
	Size sz = ctrl.AddFrameSize(T::GetLayoutSize());
	ctrl.SetMinSize(sz);
	ctrl.SetRect(Rect(0, 0, sz.cx, sz.cy));
}

template <class T>
void CtrlLayout(T& ctrl, const char* title)
{
	CtrlLayout(ctrl);
	ctrl.Title(title);
}

}
