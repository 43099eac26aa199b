#pragma once
// Drives a program from outside, as a user or a screen reader would: finds its windows,
// clicks, answers message boxes and reads texts. Every wait has a bound.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace rig {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;
inline constexpr Duration kTimeout = 20s;

// Polls until the condition holds; false when the time runs out.
bool WaitUntil(const std::function<bool()>& condition, Duration timeout = kTimeout);

class Process {
public:
    // Starts the program with the given current folder; showState, when given, is the start-up
    // show state the program is handed.
    Process(const std::wstring& program, const std::wstring& currentFolder,
            std::optional<WORD> showState = {}, const std::wstring& arguments = {});
    ~Process(); // ends the program if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }

    // Its top-level windows of a class, hidden ones too, in z-order.
    std::vector<HWND> Windows(const std::wstring& className) const;
    // Throws when no such window turns up in time.
    HWND WaitForWindow(const std::wstring& className, bool visible = true, Duration timeout = kTimeout) const;
    HWND WaitForMessageBox(Duration timeout = kTimeout) const;
    bool WaitForIdle(Duration timeout = kTimeout) const;
    // The exit status, or none when it still runs after the timeout.
    std::optional<DWORD> WaitForExit(Duration timeout = kTimeout) const;

private:
    PROCESS_INFORMATION info_{};
};

// Waits, bounded, until the window is the foreground window.
bool InFront(HWND window);

// A visible top-level window of any process, by class and caption; throws when none turns up.
HWND WaitForAnyWindow(const std::wstring& className, const std::wstring& caption,
                      Duration timeout = kTimeout);

// Text that is known to be ASCII, one byte a character.
std::string Ascii(const std::wstring& text);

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

// A link at a folder's name, leading to another folder, for as long as the object lives: a
// junction, as any local user can make one.
class FolderLink {
public:
    // Throws when no link could be made.
    FolderLink(const std::wstring& link, const std::wstring& target);
    ~FolderLink();
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;

private:
    std::wstring link_;
};

// An account as text ("S-1-5-..."), and the one this process runs as.
std::wstring SidText(PSID sid);
std::wstring UserSid();

// Gives a file or folder to another user, where this can be done: under Wine run as root, which
// shows what another Unix user owns as another account's. False where it could not.
bool GiveToAnotherUser(const std::wstring& path);

// Whether the tests run under Wine, whose links are Unix symbolic links that it shows as
// junctions but cannot remove.
bool UnderWine();

// The folder this test program lies in, with a trailing backslash.
std::wstring ProgramFolder();
// A new empty folder under the temporary folder.
std::wstring MakeTempFolder(const std::wstring& prefix);

} // namespace rig
