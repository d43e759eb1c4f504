// The per-pick work and the building of the main window, on the display in DISPLAY.

#include <app/Quimbrel.h>
#include <benchmark/benchmark.h>

using namespace Upp;

// Every pair of choices in turn, so that each pick names another relative.
static void SetNextPick(Quimbrel& window, int& pick)
{
	window.firstperson.SetData(1 + pick % 16);
	window.secondperson.SetData(1 + pick / 16 % 16);
	pick++;
}

// Both lists set, Compute, and the repaint it requests handled by the event loop.
static void BM_PickComputeAndRepaint(benchmark::State& state)
{
	Quimbrel window;
	window.Open();
	while(Ctrl::ProcessEvents())
		;
	int pick = 0;
	for(auto _ : state) {
		SetNextPick(window, pick);
		window.Compute();
		Ctrl::ProcessEvents();
	}
	window.Close();
}
BENCHMARK(BM_PickComputeAndRepaint);

// Both lists set and Compute, the window never opened: no repaint.
static void BM_PickCompute(benchmark::State& state)
{
	Quimbrel window;
	int pick = 0;
	for(auto _ : state) {
		SetNextPick(window, pick);
		window.Compute();
	}
}
BENCHMARK(BM_PickCompute);

// The constructor: layout, both lists filled and both tables built; never opened.
static void BM_BuildWindow(benchmark::State& state)
{
	for(auto _ : state) {
		Quimbrel window;
		benchmark::DoNotOptimize(&window);
	}
}
BENCHMARK(BM_BuildWindow);

int main(int argc, char** argv)
{
	Ctrl::InitX11();   // the layout zoom measures the standard font on the display
	benchmark::Initialize(&argc, argv);
	if(benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	Ctrl::ExitX11();
	return 0;
}
