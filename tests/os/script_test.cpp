// A command script run as a program of its own: its status, and its end by End.
#include "os/script.h"

#include "support/files.h"
#include "support/rig.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// A script that leaves a file beside itself and then waits, a second at a time, for a file
// "go" there; after a minute it gives up with 9.
std::string WriteWaitingScript(const std::wstring& folder) {
    files::Write(folder + L"wait.bat", "@echo off\r\n"
                                       "echo started> \"%~dp0started\"\r\n"
                                       "set /a waited=0\r\n"
                                       ":wait\r\n"
                                       "if exist \"%~dp0go\" exit /b 4\r\n"
                                       "set /a waited+=1\r\n"
                                       "if %waited% geq 60 exit /b 9\r\n"
                                       "ping -n 2 127.0.0.1 >nul\r\n"
                                       "goto wait\r\n");
    return rig::Ascii(folder) + "wait.bat";
}

// Where this program runs in a job that lets nothing break away, the script still starts (in a
// job of its own where the system nests jobs, without one where it cannot, as Windows 7), and
// End still ends it. A script left to finish gives its status.
TEST(Script, StartsAndEndsWhereThisProgramsJobLetsNothingBreakAway) {
    for (bool inJob : {false, true}) {
        SCOPED_TRACE(inJob ? "in a job without breakaway" : "in no job");
        os::UniqueHandle outer;
        if (inJob) {
            outer.reset(CreateJobObjectW(nullptr, nullptr));
            ASSERT_TRUE(AssignProcessToJobObject(outer.get(), GetCurrentProcess()));
        }
        for (bool ended : {true, false}) {
            std::wstring folder = rig::MakeTempFolder(L"script_");
            auto script = os::Script::Start(WriteWaitingScript(folder));
            ASSERT_TRUE(script) << script.error().what();
            ASSERT_TRUE(rig::WaitUntil([&] {
                return GetFileAttributesW((folder + L"started").c_str()) != INVALID_FILE_ATTRIBUTES;
            }));
            EXPECT_EQ(script->ExitStatus(), unsigned(STILL_ACTIVE));
            if (ended)
                script->End();
            else
                files::Write(folder + L"go", "");
            ASSERT_EQ(WaitForSingleObject(script->Process(), DWORD(rig::kTimeout.count())), WAIT_OBJECT_0);
            EXPECT_EQ(script->ExitStatus(), ended ? 1u : 4u);
        }
    }
}

} // namespace
