#pragma once
// Starting welcome.exe for a test, from a package folder of the test's own.
#include "rig/rig.h"

#include <string>

namespace welcome {

inline const wchar_t* const kFrontCaption = L"Veltara Quarlo-5 USB ADSL Modem Application";

// The program as the build laid it out in the demo package.
std::wstring Program();

// A fresh, empty package folder to start the program in.
std::wstring NewPackageFolder();

} // namespace welcome
