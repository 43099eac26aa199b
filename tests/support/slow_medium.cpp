#include "support/slow_medium.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace slow_medium {

namespace {

std::wstring Setting(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value ? value : L"";
}

} // namespace

std::wstring Root() { return Setting(L"WELCOME_SLOW_MEDIUM"); }

Holds OfWelcome() {
    // Lines of "holding PATH at OFFSET by COMMAND_LINE", and "released ..." after each; Wine
    // shows a program's Windows command line to Linux.
    std::ifstream log(std::filesystem::path(Setting(L"WELCOME_SLOW_MEDIUM_LOG")), std::ios::binary);
    Holds holds;
    for (std::string line; std::getline(log, line);) {
        if (line.find("\\welcome.exe") == std::string::npos) continue;
        if (line.starts_with("holding ")) ++holds.begun;
        if (line.starts_with("released ")) ++holds.released;
    }
    return holds;
}

} // namespace slow_medium
