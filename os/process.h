#pragma once
// This process: where it loads DLLs from, and ending it.
namespace os {

// Loads DLLs from the system folder only, so none planted beside the program is picked up;
// where the system cannot do that, at least none from the current folder.
void RestrictDllSearchToSystemFolder();

[[noreturn]] void Exit(int status);

} // namespace os
