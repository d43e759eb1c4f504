#include "CtrlCore.h"
#include <Core/File.h>

#include <cstdio>

namespace Upp {

Ctrl* Ctrl::mouse_ctrl;
Ctrl* Ctrl::grab_popup;
bool  Ctrl::ending;

// The top-level windows and pop-ups that are open on the screen.
static Vector<Ctrl*>& OpenTopCtrls()
{
	static Vector<Ctrl*> list;
	return list;
}

static Size zoom_measure;   // (0, 0) until measured or set

Ctrl::Ctrl() {}

Ctrl::~Ctrl()
{
	Close();
	if(parent)
		parent->RemoveChild(this);
	for(Ctrl* c : children)
		c->parent = nullptr;
	if(mouse_ctrl == this)
		mouse_ctrl = nullptr;
}

void Ctrl::AddChild(Ctrl* child)
{
	if(child->parent)
		child->parent->RemoveChild(child);
	child->parent = this;
	children.Add(child);
	child->Refresh();
}

void Ctrl::RemoveChild(Ctrl* child)
{
	for(int i = 0; i < children.GetCount(); i++)
		if(children[i] == child) {
			child->Refresh();
			children.Remove(i);
			child->parent = nullptr;
			return;
		}
}

Ctrl* Ctrl::GetTopCtrl()
{
	Ctrl* c = this;
	while(c->parent)
		c = c->parent;
	return c;
}

Ctrl& Ctrl::SetRect(const Rect& r)
{
	if(parent) {
		horz = { LogPos::BEGIN, r.left, r.Width() };
		vert = { LogPos::BEGIN, r.top, r.Height() };
		return Moved();
	}
	top_rect = r;
	if(handle)
		Backend::MoveWindow(handle, r);
	return *this;
}

Rect Ctrl::GetRect() const
{
	if(!parent)
		return top_rect;
	Size psz = parent->GetSize();
	auto place = [](const LogPos& pos, int extent, int& begin, int& end) {
		begin = pos.a;
		end = pos.type == LogPos::BEGIN ? pos.a + pos.b : std::max(pos.a, extent - pos.b);
	};
	Rect r;
	place(horz, psz.cx, r.left, r.right);
	place(vert, psz.cy, r.top, r.bottom);
	return r;
}

Rect Ctrl::GetScreenRect() const
{
	if(!parent)
		return handle ? Backend::GetClientScreenRect(handle) : top_rect;
	return GetRect().Offseted(parent->GetScreenRect().TopLeft());
}

Size Ctrl::GetZoomMeasure()
{
	if(zoom_measure.cx <= 0)
		zoom_measure = GetTextSize("OK Cancel Exit Retry", StdFont());
	return zoom_measure;
}

void Ctrl::SetZoomMeasure(Size measured)
{
	zoom_measure = measured;
}

// Each number is scaled on its own: product first, then the division drops the fraction.
int Ctrl::HorzLayoutZoom(int cx)
{
	return cx * std::max(GetZoomMeasure().cx, 99) / 99;
}

int Ctrl::VertLayoutZoom(int cy)
{
	return cy * std::max(GetZoomMeasure().cy, 13) / 13;
}

bool Ctrl::IsOpen() const
{
	const Ctrl* c = this;
	while(c->parent)
		c = c->parent;
	return c->handle != 0;
}

bool Ctrl::Accept()
{
	for(Ctrl* c : children)
		if(!c->Accept())
			return false;
	return true;
}

void Ctrl::Refresh()
{
	Ctrl* top = this;
	Point offset(0, 0);
	while(top->parent) {
		offset = offset + top->GetRect().TopLeft();
		top = top->parent;
	}
	if(top->handle)
		Backend::Invalidate(top->handle, Rect(offset, GetSize()));
}

void Ctrl::Update()
{
	SetModify();
	Updated();
}

void Ctrl::UpdateAction()
{
	Update();
	WhenAction();
}

void Ctrl::Paint(Draw&) {}
void Ctrl::LeftDown(Point, dword) {}
void Ctrl::LeftUp(Point, dword) {}
void Ctrl::MouseMove(Point, dword) {}
void Ctrl::MouseWheel(Point, int, dword) {}
bool Ctrl::Key(dword, int) { return false; }

void Ctrl::PaintTree(Draw& w)
{
	Paint(w);
	for(Ctrl* c : children) {
		w.Clipoff(c->GetRect());
		c->PaintTree(w);
		w.End();
	}
}

Ctrl* Ctrl::ChildFromPoint(Point& p)
{
	for(int i = children.GetCount() - 1; i >= 0; i--) {
		Rect r = children[i]->GetRect();
		if(r.Contains(p)) {
			p = p - r.TopLeft();
			return children[i]->ChildFromPoint(p);
		}
	}
	return this;
}

// A window the system refused cannot be worked around: every loop stops and the run ends with
// status 1, saying why. The control stays closed.
bool Ctrl::OpenTop(const Rect& screen_rect, const String& title, bool popup, Ctrl* owner)
{
	Backend::Handle h = popup ? Backend::CreatePopUp(screen_rect, owner ? owner->GetTopCtrl()->handle : 0)
	                          : Backend::CreateTopWindow(screen_rect, title);
	if(!h) {
		fprintf(stderr, "%s: cannot create a window\n", (const char*)GetFileName(Backend::GetExeFilePath()));
		SetExitCode(1);
		ending = true;
		return false;
	}
	top_rect = screen_rect;
	handle = h;
	OpenTopCtrls().Add(this);
	Backend::ShowWindow(handle);
	return true;
}

void Ctrl::PopUp(Ctrl* owner, const Rect& screen_rect)
{
	Close();
	if(!OpenTop(screen_rect, String(), true, owner))
		return;
	Backend::GrabInput(handle);   // without the grab the pop-up still works; clicks elsewhere cancel it
	grab_popup = this;
}

void Ctrl::Close()
{
	if(!handle)
		return;
	if(grab_popup == this) {
		Backend::ReleaseInput();
		grab_popup = nullptr;
	}
	Backend::DestroyWindow(handle);
	handle = 0;
	Unregister(this);
}

void Ctrl::Unregister(Ctrl* c)
{
	Vector<Ctrl*>& list = OpenTopCtrls();
	for(int i = 0; i < list.GetCount(); i++)
		if(list[i] == c) {
			list.Remove(i);
			break;
		}
	for(Ctrl* m = mouse_ctrl; m; m = m->parent)
		if(m == c)
			mouse_ctrl = nullptr;
}

void Ctrl::CloseTopCtrls()
{
	Vector<Ctrl*>& list = OpenTopCtrls();
	while(!list.IsEmpty())
		list.Top()->Close();
}

Ctrl* Ctrl::FindTop(Backend::Handle h)
{
	for(Ctrl* c : OpenTopCtrls())
		if(c->handle == h)
			return c;
	return nullptr;
}

void Ctrl::DispatchEvent(const Backend::Event& e)
{
	typedef Backend::Event E;
	Ctrl* top = FindTop(e.window);
	switch(e.kind) {
	case E::PAINT:
		if(top) {
			Draw& w = Backend::BeginPaint(top->handle, e.area);
			top->PaintTree(w);
			Backend::EndPaint(top->handle);
		}
		return;
	case E::CLOSE_REQUEST:
		if(grab_popup)
			grab_popup->CancelMode();
		if(top)
			top->CloseRequest();
		return;
	case E::END_SESSION:
		EndSession();
		return;
	case E::RESIZE:
		// The children follow their position rules in the new size, and all of it is painted.
		if(top) {
			top->top_rect = Rect(top->top_rect.TopLeft(), e.area.GetSize());
			top->Refresh();
		}
		return;
	case E::CANCEL_MODE:
		if(top)
			top->CancelMode();
		return;
	case E::KEY:
		// No widget holds the focus, so keys matter only to an open pop-up.
		if(grab_popup)
			grab_popup->Key(e.key, 1);
		return;
	default:
		break;
	}
	// Mouse input. While a pop-up is open, a press of any button outside it cancels it and is
	// used up, and no other input reaches another window.
	if(grab_popup) {
		if(e.kind == E::MOUSE_DOWN && (top != grab_popup || !Rect(top->GetSize()).Contains(e.pos))) {
			grab_popup->CancelMode();
			return;
		}
		if(top != grab_popup)
			return;
	}
	if(!top)
		return;
	Point p = e.pos;
	Ctrl* target;
	if(e.kind == E::MOUSE_UP && mouse_ctrl && mouse_ctrl->GetTopCtrl() == top) {
		target = mouse_ctrl;
		for(Ctrl* c = target; c->parent; c = c->parent)
			p = p - c->GetRect().TopLeft();
	}
	else
		target = top->ChildFromPoint(p);
	switch(e.kind) {
	case E::MOUSE_DOWN:
		if(e.button == 1) {
			mouse_ctrl = target;
			target->LeftDown(p, 0);
		}
		break;
	case E::MOUSE_UP:
		if(e.button == 1) {
			mouse_ctrl = nullptr;
			target->LeftUp(p, 0);
		}
		break;
	case E::MOUSE_MOVE:
		target->MouseMove(p, 0);
		break;
	case E::WHEEL:
		target->MouseWheel(p, e.wheel, 0);
		break;
	default:
		break;
	}
}

bool Ctrl::ProcessEvent()
{
	Backend::Event e;
	if(!Backend::PeekEvent(e))
		return false;
	DispatchEvent(e);
	return true;
}

bool Ctrl::ProcessEvents()
{
	bool any = false;
	while(ProcessEvent())
		any = true;
	return any;
}

void Ctrl::EventLoop(Ctrl* until_closed)
{
	while(!ending && (!until_closed || (until_closed->IsOpen() && until_closed->IsInModalLoop()))) {
		Backend::Event e;
		Backend::WaitEvent(e);
		DispatchEvent(e);
	}
}

// The session is ending: every window is closed as on a close request and every loop stops.
void Ctrl::EndSession()
{
	ending = true;
	Vector<Ctrl*> tops;
	for(Ctrl* c : OpenTopCtrls())
		tops.Add(c);
	for(Ctrl* c : tops)
		c->CloseRequest();
}

}
