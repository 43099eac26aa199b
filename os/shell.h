#pragma once
// The few operating-system operations the program needs: starting programs and documents,
// deleting files, pausing and ending the process.
#include <string>

namespace os {

enum class Show { Normal, Hidden };

struct StartResult {
    bool started = false;
    std::string reason; // the system's own words when the start failed
};

// Starts a program or opens a document with its associated program. A relative name is made
// absolute against the current folder first, so the shell never looks for it anywhere else.
// Does not wait for what it starts.
StartResult Start(const std::string& name, Show show);

// Both are best effort: a missing, busy or non-empty target is left as it is.
void RemoveFile(const std::string& path);
void RemoveFolder(const std::string& path);

void Pause(unsigned milliseconds);
[[noreturn]] void Exit(int status);

// Loads DLLs from the system folder only, so none planted beside the program is picked up;
// where the system cannot do that, at least none from the current folder.
void RestrictDllSearchToSystemFolder();

std::string SystemErrorText(unsigned long code);

} // namespace os
