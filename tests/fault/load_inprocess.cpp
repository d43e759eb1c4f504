// Thousands of random input events (clicks, drags, moves, wheel turns, key presses) over the
// real window and its pop-ups, from a fixed seed, in this process: after every few events the
// result lines must match the lists' current choices - both empty while either list has none,
// else the names the window's tables give for the pair. (The tables themselves are checked
// name by name in the unit tests; here the question is whether the lines keep up with the
// lists.) At the end a close request still ends the window's run.

#include "../gui/test_window.h"
#include "random_user.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

using namespace Upp;

namespace {

const unsigned SEED = 20240611;
const int      EVENTS = 3000;
const int      CHECK_EVERY = 10;

ScreenArea AreaOf(const Rect& r)
{
	return { r.left, r.top, r.Width(), r.Height() };
}

ScreenView ViewOf(TestWindow& w)
{
	ScreenView view;
	view.window = AreaOf(w.GetScreenRect());
	for(DropList* list : { &w.firstperson, &w.secondperson }) {
		view.lists.push_back(AreaOf(list->GetScreenRect()));
		if(list->IsDropped())
			view.popup = AreaOf(list->GetPopUp().GetScreenRect());
	}
	return view;
}

[[noreturn]] void Fail(int event, const std::string& what)
{
	fprintf(stderr, "FAIL after event %d of seed %u: %s\n", event, SEED, what.c_str());
	exit(1);
}

void CheckResultLines(TestWindow& w, int event)
{
	Value first = w.firstperson.GetData(), second = w.secondperson.GetData();
	std::string upper = w.relationshipresult.GetText().ToStd();
	std::string lower = w.nuclearresult.GetText().ToStd();
	std::string choices = "choices " + first.ToString().ToStd() + ", " + second.ToString().ToStd();
	if(IsNull(first) || IsNull(second)) {
		if(!upper.empty() || !lower.empty())
			Fail(event, choices + " but result lines \"" + upper + "\" and \"" + lower + "\"");
		return;
	}
	int r = (int)first - 1, c = (int)second - 1;
	if(r < 0 || r >= 16 || c < 0 || c >= 16)
		Fail(event, choices + ": not a generation the lists offer");
	std::string kin = w.kinship[r][c].ToStd(), term = w.nuclear[r][c].ToStd();
	std::string expected_upper = "  They would be your " + kin;
	std::string expected_lower = term.empty() ? "" : "[ In the nuclear family they would be your " + term + " ]";
	if(upper != expected_upper || lower != expected_lower)
		Fail(event, choices + ": result lines \"" + upper + "\" and \"" + lower + "\", expected \"" +
		     expected_upper + "\" and \"" + expected_lower + "\"");
}

int Run(Display* dpy)
{
	TestWindow w;
	std::string missing = OpenAndWaitForMap(w, dpy);
	if(!missing.empty())
		Fail(0, missing);

	int popups = 0, checks = 0;
	std::set<std::pair<int, int>> pairs;
	bool was_open = false;
	RandomUser user(dpy, SEED, [&] {
		Settle();
		ScreenView view = ViewOf(w);
		popups += !was_open && !view.popup.IsEmpty();
		was_open = !view.popup.IsEmpty();
		return view;
	});
	for(int event = 1; event <= EVENTS; event++) {
		user.Act();
		if(event % CHECK_EVERY == 0 || event == EVENTS) {
			CheckResultLines(w, event);
			checks++;
			pairs.insert({ (int)w.firstperson.GetData(), (int)w.secondperson.GetData() });
		}
	}
	printf("%d random events:", EVENTS);
	for(int kind = 0; kind < RandomUser::KIND_COUNT; kind++)
		printf(" %d %s%s", user.count[kind], RandomUser::Name(kind), kind + 1 < RandomUser::KIND_COUNT ? "," : "");
	printf("\n%d pop-ups opened, %d checks of the result lines over %d pairs of choices\n",
	       popups, checks, (int)pairs.size());

	SendCloseRequest(dpy, w.XWindow());
	if(w.Run() != IDOK)
		Fail(EVENTS, "a close request did not end the window's run");
	if(popups < 50 || pairs.size() < 20)
		Fail(EVENTS, "the random input reached too little of the window to tell anything");
	printf("all checks passed\n");
	return 0;
}

}

int main()
{
	Ctrl::InitX11();
	Display* dpy = XOpenDisplay(nullptr);
	if(!dpy) {
		fprintf(stderr, "cannot open the display\n");
		return 1;
	}
	int status = Run(dpy);
	Ctrl::CloseTopCtrls();
	XCloseDisplay(dpy);
	Ctrl::ExitX11();
	return status;
}
