// Where the program lets the system look for DLLs.
#include "os/process.h"

#include <gtest/gtest.h>
#include <string>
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

// shcore.dll, say, is a known DLL on some systems only.
TEST(DllSearch, ASystemLibraryComesFromTheSystemFolderOnly) {
    EXPECT_FALSE(os::LoadSystemLibrary(L"planted.dll"));
    HMODULE shcore = os::LoadSystemLibrary(L"shcore.dll");
    ASSERT_TRUE(shcore);
    std::wstring path(MAX_PATH, L'\0'), system(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(shcore, path.data(), MAX_PATH));
    system.resize(GetSystemDirectoryW(system.data(), MAX_PATH));
    std::wstring expected = system + L"\\shcore.dll";
    EXPECT_EQ(lstrcmpiW(path.c_str(), expected.c_str()), 0) << testing::PrintToString(path);
}

} // namespace
