#pragma once
// Windows as a user or a screen reader meets them: found, read and clicked from outside, message
// boxes answered, what the screen shows saved.
#include "support/rig.h"

#include <string>
#include <vector>
#include <windows.h>

namespace rig {

// Waits, bounded, until the window is the foreground window.
bool InFront(HWND window);

// A visible top-level window of any process, by class and caption; throws when none turns up.
HWND WaitForAnyWindow(const std::wstring& className, const std::wstring& caption,
                      Duration timeout = kTimeout);

std::wstring ClassName(HWND window);
std::wstring Text(HWND window);
SIZE ClientSize(HWND window);
// A child's rectangle relative to its parent's client area.
RECT RectInParent(HWND child);
// Direct children, in z-order.
std::vector<HWND> Children(HWND parent);
// Throw when the parent has no such child.
HWND Child(HWND parent, const std::wstring& className, const std::wstring& text);
HWND NthChild(HWND parent, const std::wstring& className, int index = 0);

void Click(HWND button);
// Closes a window through its frame's close box.
void CloseThroughFrame(HWND window);

// The text of a message box, and a click on one of its buttons by id (IDOK, IDYES, ...).
std::wstring MessageText(HWND box);
void Answer(HWND box, int buttonId);

// Saves what the screen shows of a window, frame included, as a 24-bit BMP file.
void SaveScreenshot(HWND window, const std::wstring& path);

} // namespace rig
