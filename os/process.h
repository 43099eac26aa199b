#pragma once
// This process: where it loads DLLs from, pausing it, and ending it.
namespace os {

// Loads DLLs from the system folder only, so none planted beside the program is picked up.
void RestrictDllSearchToSystemFolder();

void Pause(unsigned milliseconds);
[[noreturn]] void Exit(int status);

} // namespace os
