#pragma once
// A random user at the keyboard and mouse, through XTest: clicks, drags, pointer moves,
// wheel turns and key presses over a window, its drop-down lists and their open pop-up.
// A seed fixes the sequence of actions. Where each lands depends on what the program has
// done by then (is the pop-up open, where), so a run over a program in another process,
// which only gives it a moment between steps, need not repeat event for event.

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <functional>
#include <random>
#include <vector>

struct ScreenArea {
	int x = 0, y = 0, cx = 0, cy = 0;
	bool IsEmpty() const { return cx <= 0 || cy <= 0; }
};

// Where things are on the screen now; `popup` is empty while no pop-up is open.
struct ScreenView {
	ScreenArea              window;
	std::vector<ScreenArea> lists;
	ScreenArea              popup;
};

class RandomUser {
public:
	enum Kind { CLICK, DRAG, MOVE, WHEEL, KEY, KIND_COUNT };

	// `settle` runs after every step of input: it lets the program catch up and tells
	// where its window, lists and pop-up are now.
	RandomUser(Display* dpy, unsigned seed, std::function<ScreenView()> settle)
		: dpy(dpy), rng(seed), settle(std::move(settle)) { view = this->settle(); }

	// Every pointer position is over the window or the open pop-up: the window manager
	// switches desktops on a wheel turn over the desktop, and the run would go on unseen.
	Kind Act()
	{
		static const int weight[KIND_COUNT] = { 35, 5, 15, 20, 25 };
		int roll = Uniform(0, 99);
		int kind = 0;
		while(roll >= weight[kind])
			roll -= weight[kind++];
		switch(kind) {
		case CLICK:
			MoveTo(Target());
			Button(1, true);
			Button(1, false);
			break;
		case DRAG:    // press on a list, let go over its pop-up (or wherever that lands)
			MoveTo(view.lists[Uniform(0, (int)view.lists.size() - 1)]);
			Button(1, true);
			MoveTo(Target());
			Button(1, false);
			break;
		case MOVE:
			MoveTo(Target());
			break;
		case WHEEL:
		{
			MoveTo(view.popup.IsEmpty() || Uniform(0, 1) ? Target(false) : view.popup);
			unsigned button = Uniform(4, 5);   // a notch away from the user or towards
			Button(button, true);
			Button(button, false);
			break;
		}
		default:
			PressKey();
			break;
		}
		count[kind]++;
		return (Kind)kind;
	}

	static const char* Name(int kind)
	{
		static const char* const names[KIND_COUNT] = { "clicks", "drags", "moves", "wheel turns", "key presses" };
		return names[kind];
	}

	int count[KIND_COUNT] = {};

private:
	Display*                    dpy;
	std::mt19937                rng;
	std::function<ScreenView()> settle;
	ScreenView                  view;

	int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

	// The open pop-up most of the time it is there; else one of the lists half the time,
	// since a random point of the window mostly hits a label.
	ScreenArea Target(bool popup_allowed = true)
	{
		if(popup_allowed && !view.popup.IsEmpty() && Uniform(0, 9) < 6)
			return view.popup;
		if(Uniform(0, 1))
			return view.lists[Uniform(0, (int)view.lists.size() - 1)];
		return view.window;
	}

	void Step()
	{
		XSync(dpy, False);
		view = settle();
	}

	void MoveTo(const ScreenArea& a)
	{
		XTestFakeMotionEvent(dpy, -1, a.x + Uniform(0, a.cx - 1), a.y + Uniform(0, a.cy - 1), CurrentTime);
		Step();
	}

	void Button(unsigned button, bool press)
	{
		XTestFakeButtonEvent(dpy, button, press, CurrentTime);
		Step();
	}

	// The keys an open pop-up knows, and a few it does not (the window takes none while no
	// pop-up is open); never one that the window manager takes (Alt+F4, Alt+Escape, Alt+Tab,
	// Control+Alt+arrows).
	void PressKey()
	{
		static const KeySym keys[] = {
			XK_Escape, XK_Return, XK_KP_Enter, XK_Up, XK_Down, XK_Page_Up, XK_Page_Down, XK_Home, XK_End,
			XK_Tab, XK_Left, XK_Right, XK_space, XK_BackSpace, XK_g, XK_c, XK_1, XK_2, XK_F4,
		};
		const int key_count = sizeof(keys) / sizeof(keys[0]);
		int pick = Uniform(0, key_count);     // one past the table: Alt+Down
		bool alt = pick == key_count;
		KeyCode alt_code = XKeysymToKeycode(dpy, XK_Alt_L);
		KeyCode code = XKeysymToKeycode(dpy, alt ? XK_Down : keys[pick]);
		if(alt)
			XTestFakeKeyEvent(dpy, alt_code, True, CurrentTime);
		XTestFakeKeyEvent(dpy, code, True, CurrentTime);
		XTestFakeKeyEvent(dpy, code, False, CurrentTime);
		if(alt)
			XTestFakeKeyEvent(dpy, alt_code, False, CurrentTime);
		Step();
	}
};
