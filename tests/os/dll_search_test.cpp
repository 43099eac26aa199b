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

// shcore.dll, say, is a known DLL on some systems only. Both ways of loading, with the search
// flags and by full path where the system lacks them, find it in the system folder and nothing
// planted elsewhere.
TEST(DllSearch, ASystemLibraryComesFromTheSystemFolderOnly) {
    for (auto load : {os::LoadSystemLibrary, os::LoadSystemLibraryByPath}) {
        SCOPED_TRACE(load == os::LoadSystemLibrary ? "search flags" : "full path");
        EXPECT_FALSE(load(L"planted.dll"));
        HMODULE shcore = load(L"shcore.dll");
        ASSERT_TRUE(shcore);
        std::wstring path(MAX_PATH, L'\0'), system(MAX_PATH, L'\0');
        path.resize(GetModuleFileNameW(shcore, path.data(), MAX_PATH));
        system.resize(GetSystemDirectoryW(system.data(), MAX_PATH));
        std::wstring expected = system + L"\\shcore.dll";
        EXPECT_EQ(lstrcmpiW(path.c_str(), expected.c_str()), 0) << testing::PrintToString(path);
        // Unloaded, so that the other way loads it anew.
        FreeLibrary(shcore);
    }
}

} // namespace
