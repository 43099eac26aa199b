// Where the program lets the system look for DLLs.
#include "os/process.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// planted.dll lies beside this test, as a planted DLL would beside the program in a download
// folder or on a USB stick.
TEST(DllSearch, LeavesOutTheProgramsFolder) {
    os::RestrictDllSearchToSystemFolder();
    EXPECT_FALSE(LoadLibraryW(L"planted.dll"));
    // It is there, and loads when asked for from that folder by name.
    HMODULE planted = LoadLibraryExW(L"planted.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    ASSERT_TRUE(planted);
    FreeLibrary(planted);
}

} // namespace
