/*
 * Builds the window that names how two descendants of one ancestor are related. The constructor
 * lays out the window, points both drop lists at Compute and fills each list with the keys 1 to
 * 16. It then builds two 16 by 16 tables of names, one for cousin-style kinship and one for
 * direct-line terms. Compute turns the first list's key into a row and the second's into a column,
 * then shows the kinship name and, when that cell is not blank, the direct-line name. Both tables
 * are built in the constructor, before the window can run, so Compute always has them.
 */
#include "Quimbrel.h"

using namespace Upp;

Quimbrel::Quimbrel()
{
	// Creates the widgets declared in the layout, among them both lists and both result labels,
	// and sets the title.
	CtrlLayout(*this, "Quimbrel");
	// Any change in either list recomputes, so the result follows the latest pair of choices.
	firstperson.WhenAction = callback(this, &Quimbrel::Compute);
	secondperson.WhenAction = callback(this, &Quimbrel::Compute);
	AddPersons(firstperson);
	AddPersons(secondperson);
	BuildNuclear();
	BuildKinship();
}

// Keys are generations below the common ancestor: 1 is a child, 16 the 14th great grandchild.
void Quimbrel::AddPersons(DropList& list)
{
	list.Add(1, "Child");
	list.Add(2, "Grand Child");
	list.Add(3, "Great Grand Child");
	list.Add(4, "2nd Great Grand Child");
	list.Add(5, "3rd Great Grand Child");
	// Keys 6 to 16 all take "th": key 6 gives "4th Great Grand Child" and key 16 gives "14th".
	for(int key = 6; key <= 16; key++)
		list.Add(key, FormatInteger(key - 2) + "th Great Grand Child");
}

// Direct-line terms exist only where one of the two is a child of the ancestor:
// row 0 names the user's descendants, column 0 the user's forebears.
void Quimbrel::BuildNuclear()
{
	// Indexed by column when the user is a child of the ancestor (row 0): column 1, a grandchild,
	// is the user's Son/Daughter.
	static const char* const descendants[16] = {
		"Sister/Brother", "Son/Daughter", "GrandSon/GrandDaughter", "Great GrandSon/GrandDaughter",
		"Great Great GrandSon/GrandDaughter", "2x Great GrandSon/GrandDaughter",
		"3x Great GrandSon/GrandDaughter", "4x Great GrandSon/GrandDaughter",
		"5x Great GrandSon/GrandDaughter", "6x Great GrandSon/GrandDaughter",
		"7x Great GrandSon/GrandDaughter", "8x Great GrandSon/GrandDaughter",
		"9x Great GrandSon/GrandDaughter", "10x Great GrandSon/GrandDaughter",
		"11x Great GrandSon/GrandDaughter", "12x Great GrandSon/GrandDaughter",
	};
	// Entry 0 stays empty because cell (0,0) is filled from descendants; row 1, the user as a
	// grandchild, makes a child of the ancestor the user's Father/Mother.
	static const char* const forebears[16] = {
		"", "Father/Mother", "GrandFather/GrandMother", "Great GrandFather/GrandMother",
		"Great Great GrandFather/GrandMother", "2x Great GrandFather/GrandMother",
		"3x Great GrandFather/GrandMother", "4x Great GrandFather/GrandMother",
		"5x Great GrandFather/GrandMother", "6x Great GrandFather/GrandMother",
		"7x Great GrandFather/GrandMother", "8x Great GrandFather/GrandMother",
		"9x Great GrandFather/GrandMother", "10x Great GrandFather/GrandMother",
		"11x Great GrandFather/GrandMother", "12x Great GrandFather/GrandMother",
	};
	// Starts from empty so that a second call does not add another set of keys 0 to 15.
	nuclear.Clear();
	// Every cell starts blank, so any pair off the direct line reads as blank in Compute.
	for(int r = 0; r < 16; r++) {
		// Key r sits at position r, so indexing with [] by position reaches the row for key r.
		nuclear.Add(r);
		for(int c = 0; c < 16; c++)
			nuclear[r].Add(c, String());
	}
	for(int c = 0; c < 16; c++)
		nuclear[0][c] = descendants[c];
	for(int r = 1; r < 16; r++)
		nuclear[r][0] = forebears[r];
}

// Row 0 names a sibling's descendants, column 0 the siblings of the user's forebears;
// everyone else is a cousin of degree min(r, c), removed |r - c| times.
void Quimbrel::BuildKinship()
{
	static const char* const sibling_line[16] = {
		"Sibling", "Niece/Nephew", "GrandNiece/Nephew", "Great GrandNiece/Nephew",
		"Great Great GrandNiece/Nephew", "2x Great GrandNiece/Nephew", "3x Great GrandNiece/Nephew",
		"4x Great GrandNiece/Nephew", "5x Great GrandNiece/Nephew", "6x Great GrandNiece/Nephew",
		"7x Great GrandNiece/Nephew", "8x Great GrandNiece/Nephew", "9x Great GrandNiece/Nephew",
		"10x Great GrandNiece/Nephew", "11x Great GrandNiece/Nephew", "12x Great GrandNiece/Nephew",
	};
	static const char* const forebear_line[16] = {
		"Sibling", "Aunt/Uncle", "Great Aunt/Uncle", "Great Great Aunt/Uncle",
		"2x Great Aunt/Uncle", "3x Great Aunt/Uncle", "4x Great Aunt/Uncle", "5x Great Aunt/Uncle",
		"6x Great Aunt/Uncle", "7x Great Aunt/Uncle", "8x Great Aunt/Uncle", "9x Great Aunt/Uncle",
		"10x Great Aunt/Uncle", "11x Great Aunt/Uncle", "12x Great Aunt/Uncle", "13x Great Aunt/Uncle",
	};
	static const char* const ordinal_suffix[4] = { "th", "st", "nd", "rd" };
	static const char* const removal[15] = {
		"", "once", "twice", "three times", "four times", "five times", "six times", "seven times",
		"eight times", "nine times", "ten times", "eleven times", "twelve times", "thirteen times",
		"fourteen times",
	};
	// Starts from empty for the same reason as in BuildNuclear.
	kinship.Clear();
	for(int r = 0; r < 16; r++) {
		kinship.Add(r);
		for(int c = 0; c < 16; c++) {
			String name;
			if(r == 0)
				name = sibling_line[c];
			else if(c == 0)
				name = forebear_line[r];
			else {
				// With r = 2 and c = 5 the degree is 2 and removed is 3, giving "2nd cousin three
				// times removed".
				int degree = r < c ? r : c;
				int removed = r < c ? c - r : r - c;
				// Degrees 1 to 3 take their own suffix, and every larger degree (up to 15) takes
				// "th". Removals run up to 14, which is the last entry of removal.
				name = FormatInteger(degree) + ordinal_suffix[degree <= 3 ? degree : 0] + " cousin";
				if(removed > 0)
					name = name + " " + removal[removed] + " removed";
			}
			kinship[r].Add(c, name);
		}
	}
}

void Quimbrel::Compute()
{
	// A list with no choice gives Null, which ends the call below.
	int k1 = firstperson.GetData();
	int k2 = secondperson.GetData();
	if(IsNull(k1) || IsNull(k2))
		return;
	// Keys 1 to 16 become the indices 0 to 15.
	int r = k1 - 1;
	int c = k2 - 1;
	// The lists offer only 1 to 16; any other key changes nothing rather than read outside the tables.
	if(r < 0 || c < 0 || r >= kinship.GetCount() || r >= nuclear.GetCount()
	   || c >= kinship[r].GetCount() || c >= nuclear[r].GetCount())
		return;
	relationshipresult.SetText("");
	// Cleared first, so a pair with no direct-line term leaves this label empty rather than
	// showing the previous pair's term.
	nuclearresult.SetText("");
	relationshipresult.SetText("  They would be your " + kinship[r][c]);
	String s = nuclear[r][c];
	// A name made only of spaces counts as none.
	if(TrimBoth(s).GetCount() > 0)
		nuclearresult.SetText("[ In the nuclear family they would be your " + s + " ]");
}
