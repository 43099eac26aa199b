#pragma once
// The program's six windows, made in the one order that the program and its tests share.

// Creates them through the application: the front window first, as the main window; the driver
// type window after the configuration windows; the wait for the copy script last.
void CreateWindows();
