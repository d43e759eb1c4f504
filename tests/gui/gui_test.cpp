// The real window on the test display, driven by real input events (XTest) at the widgets' positions.
#include <gtest/gtest.h>   // before the X11 headers, whose macros clash with it
#include "test_window.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>
#include <string>
#include <vector>

using namespace Upp;

namespace {

// The test's own connection to the display: it plays the user and reads what the window manager sees.
// Each input waits until the server has taken it in (pointer there, button or key in the state
// sent: the window manager may hold it a while before it passes it on), then until the window
// has handled it.
class User {
public:
	Display* dpy = XOpenDisplay(nullptr);

	~User() { XCloseDisplay(dpy); }

	void MoveTo(Point p)
	{
		XTestFakeMotionEvent(dpy, -1, p.x, p.y, 0);
		Until("the pointer at " + std::to_string(p.x) + ", " + std::to_string(p.y), [&] {
			Point now;
			QueryPointer(now);
			return now == p;
		});
	}
	void Button(Point p, unsigned button, bool press)
	{
		MoveTo(p);
		XTestFakeButtonEvent(dpy, button, press, 0);
		unsigned mask = Button1Mask << (button - 1);
		Until("button " + std::to_string(button) + (press ? " down" : " up"), [&] {
			Point now;
			return !(QueryPointer(now) & mask) == !press;
		});
	}
	void Click(Point p)
	{
		Button(p, 1, true);
		Button(p, 1, false);
	}
	void Wheel(Point p, bool towards_user)
	{
		Button(p, towards_user ? 5 : 4, true);
		Button(p, towards_user ? 5 : 4, false);
	}
	void Key(KeySym sym, bool alt = false)
	{
		KeyCode alt_code = XKeysymToKeycode(dpy, XK_Alt_L);
		if(alt)
			KeyState(alt_code, true);
		KeyState(XKeysymToKeycode(dpy, sym), true);
		KeyState(XKeysymToKeycode(dpy, sym), false);
		if(alt)
			KeyState(alt_code, false);
	}
	void Sync()
	{
		XSync(dpy, False);
		Settle();
	}

private:
	void KeyState(KeyCode code, bool down)
	{
		XTestFakeKeyEvent(dpy, code, down, 0);
		Until("key " + std::to_string(code) + (down ? " down" : " up"), [&] {
			char keys[32];
			XQueryKeymap(dpy, keys);
			return !(keys[code / 8] & (1 << (code % 8))) == !down;
		});
	}
	// The pointer's position, and the state of its buttons and the modifiers.
	unsigned QueryPointer(Point& p)
	{
		Window root, child;
		int wx, wy;
		unsigned mask = 0;
		XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &p.x, &p.y, &wx, &wy, &mask);
		return mask;
	}
	template <class State>
	void Until(const std::string& what, State state)
	{
		XSync(dpy, False);
		if(!SettleUntil(state))
			ADD_FAILURE() << "the server never had " << what;
		Settle();
	}
};

Point Centre(const Rect& r) { return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

class Gui : public ::testing::Test {
protected:
	User user;
	TestWindow w;

	void SetUp() override
	{
		ASSERT_TRUE(user.dpy);
		std::string missing = OpenAndWaitForMap(w, user.dpy);
		ASSERT_TRUE(missing.empty()) << missing;
	}

	Rect OnScreen(Ctrl& c) { return c.GetScreenRect(); }
	int  LineHeight() { return w.firstperson.GetPopUp().GetLineHeight(); }

	// The centre of entry `i` in the open pop-up of `list`.
	Point Entry(DropList& list, int i)
	{
		Rect r = list.GetPopUp().GetScreenRect();
		return Point(r.left + r.Width() / 2, r.top + 1 + i * LineHeight() + LineHeight() / 2);
	}

	void PickWithMouse(DropList& list, int i)
	{
		user.Click(Centre(OnScreen(list)));
		ASSERT_TRUE(list.IsDropped());
		user.Click(Entry(list, i));
		ASSERT_FALSE(list.IsDropped());
	}

	std::string Upper() { return w.relationshipresult.GetText().ToStd(); }
	std::string Lower() { return w.nuclearresult.GetText().ToStd(); }
};

TEST_F(Gui, WindowIsTitledFixedCentredAndLaidOut)
{
	Window x = w.XWindow();
	std::vector<char> title = WindowProperty<char>(user.dpy, x, "_NET_WM_NAME", XInternAtom(user.dpy, "UTF8_STRING", False));
	EXPECT_EQ(std::string(title.begin(), title.end()), "Quimbrel");
	char* name = nullptr;
	ASSERT_TRUE(XFetchName(user.dpy, x, &name));
	EXPECT_STREQ(name, "Quimbrel");
	XFree(name);

	// The client area is the design size zoomed by the measured "OK Cancel Exit Retry".
	Size m = GetTextSize("OK Cancel Exit Retry", StdFont());
	Size expected(436 * std::max(m.cx, 99) / 99, 140 * std::max(m.cy, 13) / 13);
	XWindowAttributes a;
	ASSERT_TRUE(XGetWindowAttributes(user.dpy, x, &a));
	EXPECT_EQ(Size(a.width, a.height), expected);
	EXPECT_EQ(w.GetMinSize(), expected);

	XSizeHints hints;
	long supplied;
	ASSERT_TRUE(XGetWMNormalHints(user.dpy, x, &hints, &supplied));
	EXPECT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize));
	EXPECT_EQ(Size(hints.min_width, hints.min_height), expected);
	EXPECT_EQ(Size(hints.max_width, hints.max_height), expected);

	// Motif hints: functions only (move = 4, close = 32), so no minimize or maximize.
	std::vector<long> motif = WindowProperty<long>(user.dpy, x, "_MOTIF_WM_HINTS", XInternAtom(user.dpy, "_MOTIF_WM_HINTS", False));
	ASSERT_EQ(motif.size(), 5u);
	EXPECT_TRUE(motif[0] & 1);
	EXPECT_EQ(motif[1], 4 | 32);

	Atom* protocols = nullptr;
	int count = 0;
	ASSERT_TRUE(XGetWMProtocols(user.dpy, x, &protocols, &count));
	bool deletes = false;
	for(int i = 0; i < count; i++)
		deletes |= protocols[i] == XInternAtom(user.dpy, "WM_DELETE_WINDOW", False);
	XFree(protocols);
	EXPECT_TRUE(deletes);

	// Centred in the work area: horizontally exact; vertically within the title bar's height.
	std::vector<long> work = WindowProperty<long>(user.dpy, DefaultRootWindow(user.dpy), "_NET_WORKAREA", XA_CARDINAL);
	Rect area = work.size() >= 4 ? RectC(work[0], work[1], work[2], work[3])
	                             : Rect(0, 0, DisplayWidth(user.dpy, 0), DisplayHeight(user.dpy, 0));
	Rect client = w.GetScreenRect();
	EXPECT_EQ(client.GetSize(), expected);
	EXPECT_NEAR(Centre(client).x, Centre(area).x, 2);
	EXPECT_NEAR(Centre(client).y, Centre(area).y, 40);

	for(int i = 0; i < w.GetChildCount(); i++) {
		Ctrl* c = w.GetChild(i);
		Rect r = c->GetRect();
		EXPECT_EQ(c->GetScreenRect(), r.Offseted(client.TopLeft())) << c->GetLayoutId().ToStd();
		EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= expected.cx && r.bottom <= expected.cy);
	}
}

TEST_F(Gui, CloseRequestEndsTheRun)
{
	SendCloseRequest(user.dpy, w.XWindow());
	EXPECT_EQ(w.Run(), IDOK);
	EXPECT_FALSE(w.InLoop());
}

TEST_F(Gui, CloseRequestEndsTheRunAfterChoices)
{
	PickWithMouse(w.firstperson, 3);
	PickWithMouse(w.secondperson, 5);
	SendCloseRequest(user.dpy, w.XWindow());
	EXPECT_EQ(w.Run(), IDOK);
}

TEST_F(Gui, PopUpOpensUnderTheListAsWideAsItWithEveryEntry)
{
	Rect list = OnScreen(w.firstperson);
	user.Click(Centre(list));
	ASSERT_TRUE(w.firstperson.IsDropped());
	Rect pop = w.firstperson.GetPopUp().GetScreenRect();
	EXPECT_EQ(pop.left, list.left);
	EXPECT_EQ(pop.Width(), list.Width());
	EXPECT_EQ(pop.top, list.bottom);
	EXPECT_EQ(pop.Height(), 16 * LineHeight() + 2);
	EXPECT_EQ(w.firstperson.GetPopUp().GetCursor(), -1);   // nothing chosen yet

	user.MoveTo(Entry(w.firstperson, 4));                  // the highlight follows the pointer
	EXPECT_EQ(w.firstperson.GetPopUp().GetCursor(), 4);
	user.Key(XK_Down);
	EXPECT_EQ(w.firstperson.GetPopUp().GetCursor(), 5);
	user.Key(XK_Up);
	user.Key(XK_Up);
	EXPECT_EQ(w.firstperson.GetPopUp().GetCursor(), 3);
	user.Key(XK_Escape);
	EXPECT_FALSE(w.firstperson.IsDropped());
}

TEST_F(Gui, ReleaseOnAnEntryRunsComputeEveryTime)
{
	PickWithMouse(w.firstperson, 0);
	EXPECT_EQ((int)w.firstperson.GetData(), 1);
	EXPECT_EQ(Upper(), "");                                // one list only: nothing yet
	PickWithMouse(w.secondperson, 2);
	EXPECT_EQ((int)w.secondperson.GetData(), 3);
	EXPECT_EQ(Upper(), "  They would be your GrandNiece/Nephew");
	EXPECT_EQ(Lower(), "[ In the nuclear family they would be your GrandSon/GrandDaughter ]");

	w.relationshipresult.SetText("stale");
	user.Click(Centre(OnScreen(w.secondperson)));
	EXPECT_EQ(w.secondperson.GetPopUp().GetCursor(), 2);   // the current choice is highlighted
	user.Click(Entry(w.secondperson, 2));                  // the entry already chosen
	EXPECT_EQ(Upper(), "  They would be your GrandNiece/Nephew");

	PickWithMouse(w.firstperson, 1);                       // no longer a child of the ancestor
	EXPECT_EQ(Upper(), "  They would be your 1st cousin once removed");
	EXPECT_EQ(Lower(), "");
}

TEST_F(Gui, EnterAndAltDownSelectTheHighlightedEntry)
{
	user.Click(Centre(OnScreen(w.secondperson)));
	user.Key(XK_Return);                                   // nothing highlighted: no choice yet
	EXPECT_FALSE(w.secondperson.IsDropped());
	EXPECT_TRUE(w.secondperson.GetData().IsVoid());

	user.Click(Centre(OnScreen(w.secondperson)));
	user.Key(XK_Down);
	user.Key(XK_Return);
	EXPECT_FALSE(w.secondperson.IsDropped());
	EXPECT_EQ((int)w.secondperson.GetData(), 1);

	user.Click(Centre(OnScreen(w.firstperson)));
	user.Key(XK_End);
	user.Key(XK_Down, true);
	EXPECT_FALSE(w.firstperson.IsDropped());
	EXPECT_EQ((int)w.firstperson.GetData(), 16);
	EXPECT_EQ(Upper(), "  They would be your 13x Great Aunt/Uncle");
	EXPECT_EQ(Lower(), "[ In the nuclear family they would be your 12x Great GrandFather/GrandMother ]");
}

TEST_F(Gui, EscapeAndAClickOutsideCancel)
{
	PickWithMouse(w.firstperson, 1);
	PickWithMouse(w.secondperson, 1);
	w.relationshipresult.SetText("kept");

	user.Click(Centre(OnScreen(w.firstperson)));
	user.Key(XK_Down);
	user.Key(XK_Escape);
	EXPECT_FALSE(w.firstperson.IsDropped());

	user.Click(Centre(OnScreen(w.secondperson)));
	user.MoveTo(Entry(w.secondperson, 7));
	user.Click(Centre(OnScreen(w.dv___6)));
	EXPECT_FALSE(w.secondperson.IsDropped());

	EXPECT_EQ((int)w.firstperson.GetData(), 2);
	EXPECT_EQ((int)w.secondperson.GetData(), 2);
	EXPECT_EQ(Upper(), "kept");
}

// Every button, pressed on the window beside the pop-up or on the desktop: the list closes as on
// a cancel, keeping its value and running no action, and another client can take the pointer.
TEST_F(Gui, AnyButtonPressedOutsideThePopUpCancelsItAndReleasesTheGrab)
{
	PickWithMouse(w.firstperson, 1);
	PickWithMouse(w.secondperson, 1);
	w.relationshipresult.SetText("kept");
	Rect window = w.GetScreenRect();
	for(unsigned button : { 1, 2, 3 })
		for(Point outside : { Centre(OnScreen(w.dv___6)), Point(window.right + 30, window.bottom + 30) }) {
			user.Click(Centre(OnScreen(w.firstperson)));
			ASSERT_TRUE(w.firstperson.IsDropped());
			user.MoveTo(Entry(w.firstperson, 7));
			user.Button(outside, button, true);
			user.Button(outside, button, false);
			EXPECT_FALSE(w.firstperson.IsDropped()) << "button " << button << " at " << outside.x << ", " << outside.y;
			EXPECT_EQ(XGrabPointer(user.dpy, DefaultRootWindow(user.dpy), False, ButtonPressMask, GrabModeAsync,
			                       GrabModeAsync, None, None, CurrentTime), GrabSuccess) << "button " << button;
			XUngrabPointer(user.dpy, CurrentTime);
			user.Key(XK_Escape);   // where the list stayed open, the next round starts closed
		}
	EXPECT_EQ((int)w.firstperson.GetData(), 2);
	EXPECT_EQ(Upper(), "kept");
}

TEST_F(Gui, WheelOverAClosedListPicks)
{
	Point list = Centre(OnScreen(w.secondperson));
	PickWithMouse(w.firstperson, 0);
	user.Wheel(list, false);                               // away from the user, from no choice
	EXPECT_EQ((int)w.secondperson.GetData(), 1);
	EXPECT_EQ(Upper(), "  They would be your Sibling");

	w.relationshipresult.SetText("kept");
	user.Wheel(list, false);                               // past the first entry
	EXPECT_EQ(Upper(), "kept");
	user.Wheel(list, true);
	EXPECT_EQ((int)w.secondperson.GetData(), 2);
	EXPECT_EQ(Upper(), "  They would be your Niece/Nephew");
	EXPECT_FALSE(w.secondperson.IsDropped());
}

// The click and Escape leave the pointer over the list; a list that took the focus from
// the click would step with the arrow keys.
TEST_F(Gui, KeysSentToAClosedListChangeNothing)
{
	user.Click(Centre(OnScreen(w.firstperson)));
	user.Key(XK_Escape);
	ASSERT_FALSE(w.firstperson.IsDropped());
	for(KeySym k : { XK_Down, XK_Up, XK_g, XK_Return, XK_space, XK_Tab })
		user.Key(k);
	user.Key(XK_Down, true);
	EXPECT_TRUE(w.firstperson.GetData().IsVoid());
	EXPECT_FALSE(w.firstperson.IsDropped());
	EXPECT_EQ(Upper(), "");
}

TEST_F(Gui, PopUpOpensAboveTheListWithoutRoomBelow)
{
	std::vector<long> work = WindowProperty<long>(user.dpy, DefaultRootWindow(user.dpy), "_NET_WORKAREA", XA_CARDINAL);
	int bottom = work.size() >= 4 ? work[1] + work[3] : DisplayHeight(user.dpy, 0);
	Rect r = w.GetScreenRect();
	w.SetRect(RectC(r.left, bottom - r.Height() - 4, r.Width(), r.Height()));
	// The window manager moves it in its own time: until the server has it where the window
	// thinks it is, near the bottom.
	auto moved_down = [&] {
		return PlacedAsItThinks(w, user.dpy) && bottom - OnScreen(w.secondperson).bottom < 16 * LineHeight() + 2;
	};
	ASSERT_TRUE(SettleUntil(moved_down)) << "the window did not move down";
	Rect list = OnScreen(w.secondperson);
	user.Click(Centre(list));
	ASSERT_TRUE(w.secondperson.IsDropped());
	Rect pop = w.secondperson.GetPopUp().GetScreenRect();
	EXPECT_EQ(pop.bottom, list.top);
	EXPECT_EQ(pop.Height(), 16 * LineHeight() + 2);
	user.Click(Entry(w.secondperson, 15));
	EXPECT_EQ((int)w.secondperson.GetData(), 16);
}

}

int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	Ctrl::InitX11();
	int result = RUN_ALL_TESTS();
	Ctrl::CloseTopCtrls();
	Ctrl::ExitX11();
	return result;
}
