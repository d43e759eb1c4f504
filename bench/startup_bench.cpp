// Start-up benchmark: runs a program and its reference alternately on the current display
// (a private X server without a window manager) and measures, from outside, the time from
// exec to its window mapped and painted, and its peak resident memory.
//
//   startup_bench [--rounds N] [--warmup N] [--samples] --program "COMMAND ARGS" --reference "COMMAND ARGS"
//
// Both are closed by a close request (WM_DELETE_WINDOW) once painted and must exit with 0.
// Peak memory is the child's maximum resident set after its exit; CPU time is that of the
// whole run, shown because it varies less than wall time on a busy machine.
//
// A window counts as painted once a column through it at 40% of its width shows a run of
// white pixels as tall as a tenth of the window: the white field of a drop-down list. Before
// painting a window shows its face colour (or, with no background, the server's root weave,
// whose white runs are one pixel long).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

static Display* display;
static Window   root;

static double Ms(Clock::duration d)
{
	return std::chrono::duration<double, std::milli>(d).count();
}

[[noreturn]] static void Fail(const std::string& message)
{
	fprintf(stderr, "startup_bench: %s\n", message.c_str());
	exit(1);
}

// A window that is gone by the time it is read is no fault of the benchmark.
static int IgnoreError(Display*, XErrorEvent*)
{
	return 0;
}

struct Command {
	std::string              name;   // the last word's file name
	std::vector<std::string> words;
};

static Command ParseCommand(const std::string& text)
{
	Command c;
	std::istringstream in(text);
	for(std::string word; in >> word;)
		c.words.push_back(word);
	if(c.words.empty())
		Fail("empty command");
	const std::string& last = c.words.back();
	c.name = last.substr(last.find_last_of('/') + 1);
	return c;
}

struct Sample {
	double mapped_ms;
	double painted_ms;
	double peak_mib;
	double cpu_ms;
	double exit_ms;      // from the close request to the exit
};

static void DiscardEvents()
{
	XSync(display, False);
	while(XPending(display)) {
		XEvent e;
		XNextEvent(display, &e);
	}
}

// The first ordinary top-level window mapped on the root, of at least a list's size.
static Window WaitTopLevelMapped(Clock::time_point deadline)
{
	for(;;) {
		while(XPending(display)) {
			XEvent e;
			XNextEvent(display, &e);
			if(e.type != MapNotify || e.xmap.event != root || e.xmap.override_redirect)
				continue;
			XWindowAttributes a;
			if(XGetWindowAttributes(display, e.xmap.window, &a) && a.width >= 100 && a.height >= 50)
				return e.xmap.window;
		}
		auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
		if(left <= 0)
			return None;
		pollfd connection = { ConnectionNumber(display), POLLIN, 0 };
		poll(&connection, 1, (int)std::min<long long>(left, 100));
	}
}

static bool IsPainted(Window w, int width, int height)
{
	XImage* column = XGetImage(display, w, width * 2 / 5, 0, 1, height, AllPlanes, ZPixmap);
	if(!column)
		return false;
	unsigned long white = WhitePixel(display, DefaultScreen(display));
	int run = 0, longest = 0;
	for(int y = 0; y < height; y++) {
		run = XGetPixel(column, 0, y) == white ? run + 1 : 0;
		longest = std::max(longest, run);
	}
	XDestroyImage(column);
	return longest >= std::max(4, height / 10);
}

static void SendCloseRequest(Window w)
{
	XEvent e = {};
	e.xclient.type = ClientMessage;
	e.xclient.window = w;
	e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
	e.xclient.format = 32;
	e.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
	e.xclient.data.l[1] = CurrentTime;
	XSendEvent(display, w, False, NoEventMask, &e);
	XFlush(display);
}

// Waits for the child's exit, killing it after the deadline; false when it did not exit with 0.
static bool WaitExit(pid_t pid, Clock::time_point deadline, rusage& usage)
{
	int status = 0;
	for(;;) {
		pid_t done = wait4(pid, &status, WNOHANG, &usage);
		if(done == pid)
			return WIFEXITED(status) && WEXITSTATUS(status) == 0;
		if(done < 0 && errno != EINTR)
			return false;
		if(Clock::now() > deadline) {
			kill(pid, SIGKILL);
			wait4(pid, &status, 0, &usage);
			return false;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
}

static Sample RunOnce(const Command& command)
{
	using namespace std::chrono;
	DiscardEvents();
	std::vector<char*> argv;
	for(const std::string& word : command.words)
		argv.push_back(const_cast<char*>(word.c_str()));
	argv.push_back(nullptr);

	Clock::time_point start = Clock::now();
	pid_t pid = fork();
	if(pid < 0)
		Fail("fork failed");
	if(pid == 0) {
		execvp(argv[0], argv.data());
		fprintf(stderr, "startup_bench: cannot run %s: %s\n", argv[0], strerror(errno));
		_exit(127);
	}
	Window w = WaitTopLevelMapped(start + seconds(30));
	Clock::time_point mapped = Clock::now();
	if(!w) {
		int status = 0;
		bool running = waitpid(pid, &status, WNOHANG) == 0;
		if(running) {
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
		}
		Fail(command.name + ": no window was mapped within 30 s; " +
		     (running ? std::string("the process was still running") :
		      "the process had ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1)));
	}
	XWindowAttributes a;
	XGetWindowAttributes(display, w, &a);
	Clock::time_point painted;
	for(;;) {
		painted = Clock::now();
		if(IsPainted(w, a.width, a.height))
			break;
		if(painted - mapped > seconds(10)) {
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
			Fail(command.name + ": the window was never painted");
		}
		std::this_thread::sleep_for(microseconds(100));
	}
	SendCloseRequest(w);
	Clock::time_point close = Clock::now();
	rusage usage = {};
	if(!WaitExit(pid, close + seconds(10), usage))
		Fail(command.name + ": did not exit with status 0 on a close request");
	auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
	return Sample { Ms(mapped - start), Ms(painted - start), usage.ru_maxrss / 1024.0,
	                ms(usage.ru_utime) + ms(usage.ru_stime), Ms(Clock::now() - close) };
}

static double Median(std::vector<double> v)
{
	std::sort(v.begin(), v.end());
	size_t n = v.size();
	return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series {
	Command             command;
	std::vector<Sample> samples;

	std::vector<double> Get(double Sample::*field) const
	{
		std::vector<double> v;
		for(const Sample& s : samples)
			v.push_back(s.*field);
		return v;
	}
};

// Each round's program figure over the same round's reference figure.
static double MedianRatio(const Series& program, const Series& reference, double Sample::*field)
{
	std::vector<double> ratios;
	for(size_t i = 0; i < program.samples.size(); i++)
		ratios.push_back(program.samples[i].*field / reference.samples[i].*field);
	return Median(ratios);
}

static void Usage()
{
	fprintf(stderr, "usage: startup_bench [--rounds N] [--warmup N] [--samples] --program \"COMMAND\" --reference \"COMMAND\"\n");
	exit(2);
}

int main(int argc, char** argv)
{
	int rounds = 15;
	int warmup = 2;   // rounds that fill the font and page caches, not counted
	bool show_samples = false;
	std::string program_text, reference_text;
	for(int i = 1; i < argc; i++) {
		std::string arg = argv[i];
		if(arg == "--samples") {
			show_samples = true;
			continue;
		}
		if(i + 1 >= argc)
			Usage();
		if(arg == "--rounds")
			rounds = atoi(argv[++i]);
		else if(arg == "--warmup")
			warmup = atoi(argv[++i]);
		else if(arg == "--program")
			program_text = argv[++i];
		else if(arg == "--reference")
			reference_text = argv[++i];
		else
			Usage();
	}
	if(rounds < 1 || warmup < 0 || program_text.empty() || reference_text.empty())
		Usage();

	display = XOpenDisplay(nullptr);
	if(!display)
		Fail("cannot open the display");
	XSetErrorHandler(IgnoreError);
	root = DefaultRootWindow(display);
	XSelectInput(display, root, SubstructureNotifyMask);

	Series program { ParseCommand(program_text), {} };
	Series reference { ParseCommand(reference_text), {} };
	for(int i = 0; i < warmup; i++) {
		RunOnce(program.command);
		RunOnce(reference.command);
	}
	for(int i = 0; i < rounds; i++) {
		program.samples.push_back(RunOnce(program.command));
		reference.samples.push_back(RunOnce(reference.command));
	}
	XCloseDisplay(display);

	if(show_samples)
		for(int i = 0; i < rounds; i++)
			for(const Series* s : { &program, &reference })
				printf("  round %2d %-20s painted %7.2f ms, %6.2f MiB, CPU %7.2f ms, exit %7.2f ms\n", i + 1,
				       s->command.name.c_str(), s->samples[i].painted_ms, s->samples[i].peak_mib,
				       s->samples[i].cpu_ms, s->samples[i].exit_ms);
	printf("start-up, %d rounds each, alternating: exec to window mapped and painted, peak resident memory\n", rounds);
	for(const Series* s : { &program, &reference })
		printf("  %-20s median %7.1f ms (mapped at %.1f ms), peak memory %5.1f MiB, CPU %6.1f ms\n",
		       s->command.name.c_str(), Median(s->Get(&Sample::painted_ms)), Median(s->Get(&Sample::mapped_ms)),
		       Median(s->Get(&Sample::peak_mib)), Median(s->Get(&Sample::cpu_ms)));
	// The goal: at most 1.25 times the reference's start-up time and peak memory.
	const double goal = 1.25;
	const struct {
		const char*    what;
		double Sample::*field;
		bool           has_goal;
	} ratios[] = {
		{ "time", &Sample::painted_ms, true },
		{ "memory", &Sample::peak_mib, true },
		{ "CPU", &Sample::cpu_ms, false },
	};
	for(const auto& r : ratios) {
		double ratio = MedianRatio(program, reference, r.field);
		printf("  %-6s ratio %s/%s: median %.2f", r.what, program.command.name.c_str(), reference.command.name.c_str(), ratio);
		if(r.has_goal)
			printf(" (goal at most %.2f: %s)", goal, ratio <= goal ? "met" : "not met");
		printf("\n");
	}
	return 0;
}
