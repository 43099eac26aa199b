#pragma once
// Starting welcome.exe for a test, from a package folder of the test's own, and watching what
// it starts.
#include "support/process.h"

#include <string>
#include <vector>
#include <windows.h>

namespace welcome {

inline const wchar_t* const kFrontCaption = L"Veltara Quarlo-5 USB ADSL Modem Application";

// A driver installation walked as a user walks it: Driver Install on the front window, then the
// driver type window.
HWND OpenDriverTypeWindow(const rig::Process& program);
// PPPoA on the driver type window; the wait window, once in sight.
HWND ChoosePppoa(const rig::Process& program, HWND driverTypeWindow);
// OK on the message that the preparation begins, once it shows; throws when another message shows.
void ConfirmThePreparation(const rig::Process& program);

// The program built without a list of a medium, so that it runs among a test's own files.
std::wstring Program();

// A fresh, empty package folder to start the program in.
std::wstring NewPackageFolder();

// Puts the stub program into a folder under the given name, to stand for an outside program.
void PlaceStub(const std::wstring& folder, const std::wstring& name);
std::wstring StubProgram();

// What the stub recorded of one start.
struct Start {
    std::wstring program, folder, commandLine;
};

// Points every stub started from now on (through the environment that programs inherit) at a
// log of its own, for as long as it lives.
class StartLog {
public:
    StartLog();
    ~StartLog();
    StartLog(const StartLog&) = delete;
    StartLog& operator=(const StartLog&) = delete;
    std::vector<Start> Read() const;
    // Waits, bounded, until the log holds at least this many starts.
    std::vector<Start> WaitFor(size_t count) const;

private:
    std::wstring path_;
};

// A failure message of the program's own, once a driver installation has started: its text
// without the line that ends it, where the installation's log is. Throws when that line is
// missing or names no log that is there.
std::wstring FailureText(HWND box);

// A registry key that exists for as long as the object lives.
class ScopedKey {
public:
    ScopedKey(HKEY root, const std::wstring& path, const std::wstring& defaultValue = {});
    ~ScopedKey();
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

private:
    HKEY root_;
    std::wstring path_;
};

} // namespace welcome
