#pragma once

#include <CtrlLib/CtrlLib.h>

#define LAYOUTFILE <app/Quimbrel.lay>
#include <CtrlCore/lay.h>

// The main window: two generations in, the name of the kinship out.
class Quimbrel : public WithDaysLayout<Upp::TopWindow> {
public:
	Quimbrel();

	// Names the relative from both lists' choices; does nothing until both lists have one.
	void Compute();

	// Rows are the user's generation - 1, cells the relative's generation - 1.
	Upp::VectorMap<int, Upp::VectorMap<int, Upp::String>> kinship;
	Upp::VectorMap<int, Upp::VectorMap<int, Upp::String>> nuclear;

private:
	void AddPersons(Upp::DropList& list);
	void BuildNuclear();
	void BuildKinship();
};
