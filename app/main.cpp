/*
 * Opens the main window and runs it until it is closed.
 */
#include "Quimbrel.h"

GUI_APP_MAIN
{
	Quimbrel window;
	window.Run();
}
