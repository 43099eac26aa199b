#pragma once
// What only Wine offers the tests: knowing that they run under it, and starting Unix programs.
#include <string>
#include <vector>

namespace rig {

// Whether the tests run under Wine, whose links are Unix symbolic links that it shows as
// junctions but cannot remove.
bool UnderWine();

// Starts a Unix program with the options and the Unix names of the paths; under Wine only, which
// starts Unix programs as it starts Windows ones. Elsewhere this does nothing. Does not wait.
void RunOnUnixSide(const char* program, const wchar_t* options, const std::vector<std::wstring>& paths);

} // namespace rig
