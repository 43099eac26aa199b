#pragma once
// Programs started for a test, and what they start in turn.
#include "support/rig.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

namespace rig {

// A program that could not be started, with the system's error.
struct StartFailure : std::runtime_error {
    StartFailure(const std::string& what, DWORD code) : std::runtime_error(what), error(code) {}
    DWORD error;
};

class Process {
public:
    // Starts the program with the given current folder; showState, when given, is the start-up
    // show state the program is handed. With an output file, what the program writes to its
    // standard output and error goes there. Flags are CreateProcess's. With a token, the program
    // runs with it.
    Process(const std::wstring& program, const std::wstring& currentFolder,
            std::optional<WORD> showState = {}, const std::wstring& arguments = {},
            const std::wstring& output = {}, DWORD flags = 0, HANDLE token = nullptr);
    ~Process(); // ends the program if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }

    // Its top-level windows of a class, or of any class, hidden ones too, in z-order.
    std::vector<HWND> Windows(const std::wstring& className = {}) const;
    // Throws when no such window turns up in time.
    HWND WaitForWindow(const std::wstring& className, bool visible = true, Duration timeout = kTimeout) const;
    HWND WaitForMessageBox(Duration timeout = kTimeout) const;
    bool WaitForIdle(Duration timeout = kTimeout) const;
    // The exit status, or none when it still runs after the timeout.
    std::optional<DWORD> WaitForExit(Duration timeout = kTimeout) const;

private:
    PROCESS_INFORMATION info_{};
};

// The command lines of a process's children, read from their own memory. The reader and the
// children must be of one build, so that their layouts agree.
std::vector<std::wstring> ChildCommandLines(DWORD parent);

// This test program's own file, and the folder it lies in, with a trailing backslash.
std::wstring ThisProgram();
std::wstring ProgramFolder();

} // namespace rig
