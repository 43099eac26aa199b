#pragma once
// This process: where it loads DLLs from, and ending it.
#include <string>
#include <windows.h>

namespace os {

// Loads DLLs from the system folder only, so none planted beside the program is picked up;
// where the system cannot do that, at least none from the current folder.
void RestrictDllSearchToSystemFolder();

// A DLL of the system's, from the system folder and nowhere else, loaded for the rest of the
// process; null where the system has none of that name. A DLL that is not a known DLL on every
// system would otherwise be looked for beside the program first.
HMODULE LoadSystemLibrary(const wchar_t* name);
// The same by its full path in the system folder: the way on Windows 7 without its loader update
// (KB2533623), which refuses the search flags.
HMODULE LoadSystemLibraryByPath(const wchar_t* name);

// A function of a DLL that is looked up, not imported, so that the program starts where the DLL
// or the function is missing, or without loading the DLL at all; null where there is none.
template <class Function> Function* Lookup(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)))
                  : nullptr;
}

// This program's own file, by its full path.
std::wstring ThisProgramFile();

[[noreturn]] void Exit(int status);
// A function Exit calls with the status first: the log's last line.
void BeforeExit(void (*last)(int status));

} // namespace os
