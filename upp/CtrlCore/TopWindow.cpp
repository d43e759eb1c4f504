#include "CtrlCore.h"

namespace Upp {

TopWindow::TopWindow()
{
	WhenClose = CallbackFn([this] { Close(); });
}

TopWindow::~TopWindow()
{
	in_loop = false;
	Ctrl::Close();
}

TopWindow& TopWindow::Title(const char* text)
{
	title = text;
	if(GetHandle())
		Backend::SetTitle(GetHandle(), title);
	return *this;
}

// A window whose rectangle is still at the origin opens centred in the work area,
// cut to the work area's size where it is larger.
void TopWindow::Open()
{
	if(IsOpen())
		return;
	Rect r = GetRect();
	if(r.left == 0 && r.top == 0) {
		Rect work = Backend::GetWorkArea();
		Size sz(std::min(r.Width(), work.Width()), std::min(r.Height(), work.Height()));
		r = RectC(work.left + (work.Width() - sz.cx) / 2, work.top + (work.Height() - sz.cy) / 2, sz.cx, sz.cy);
	}
	OpenTop(r, title, false, nullptr);
}

int TopWindow::Run(bool)
{
	Open();
	in_loop = true;
	exit_code = IDEXIT;
	EventLoop(this);
	in_loop = false;
	return exit_code;
}

void TopWindow::Break(int exitcode)
{
	exit_code = exitcode;
	in_loop = false;
}

bool TopWindow::AcceptBreak(int exitcode)
{
	if(!Accept())
		return false;
	Break(exitcode);
	return true;
}

// Without action buttons a close request accepts the window and ends its loop.
void TopWindow::Close()
{
	if(in_loop)
		AcceptBreak(IDOK);
	else
		Ctrl::Close();
}

void TopWindow::Paint(Draw& w)
{
	w.DrawRect(Rect(GetSize()), DialogBackground());
}

}
