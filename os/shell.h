#pragma once
// The few operating-system operations the program needs: starting programs and documents,
// deleting files and ending the process.
#include "os/handle.h"

#include <string>

namespace os {

enum class Show { Normal, Hidden };

struct StartResult {
    bool started = false;
    std::string reason;   // the system's own words when the start failed
    bool declined = false; // the user said no at the system's prompt, to elevation for example
    UniqueHandle process;  // only from StartProcess, and only when the start made a process
};

// Starts a program or opens a document with its associated program. A relative name is made
// absolute against the current folder first, so the shell never looks for it anywhere else.
// Does not wait for what it starts.
StartResult Start(const std::string& name, Show show);
// The same, and hands back the started process, for the caller to wait on.
StartResult StartProcess(const std::string& name, Show show);
// The status a process ended with; STILL_ACTIVE (259) while it runs.
unsigned long ExitStatus(const UniqueHandle& process);

// Both are best effort: a missing, busy or non-empty target is left as it is.
void RemoveFile(const std::string& path);
void RemoveFolder(const std::string& path);

[[noreturn]] void Exit(int status);

// Loads DLLs from the system folder only, so none planted beside the program is picked up.
void RestrictDllSearchToSystemFolder();

std::string SystemErrorText(unsigned long code);

} // namespace os
