/*
 * Gives tests the program's path and new package folders.
 */
#include "welcome.h"

namespace welcome {

// ProgramFolder() must end in a backslash.
std::wstring Program() { return rig::ProgramFolder() + L"..\\package\\welcome.exe"; }

std::wstring NewPackageFolder() { return rig::MakeTempFolder(L"welcome_package_"); }

} // namespace welcome
