// A command script run as a program of its own: its status, and its end by End.
#include "os/script.h"

#include "support/batch.h"
#include "support/files.h"
#include "support/process.h"
#include "support/registry.h"
#include "support/rig.h"
#include "support/temp_folder.h"

#include <exception>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>
#include <windows.h>

namespace {

using namespace std::chrono_literals;

// A script that leaves a file beside itself and then waits, a second at a time, for a file
// "go" there, then ends with 4; after a minute it gives up with 9.
std::string WriteWaitingScript(const std::wstring& folder) {
    files::Write(folder + L"wait.bat", "@echo off\r\necho started> \"%~dp0started\"\r\n" +
                                           batch::WaitForFile("go") + "exit /b 4\r\n");
    return rig::Ascii(folder) + "wait.bat";
}

// Set in the child that runs the case below.
constexpr wchar_t kInChild[] = L"WELCOME_SCRIPT_TEST_IN_CHILD";

// Where this program runs in a job that lets nothing break away, the script still starts (in a
// job of its own where the system nests jobs, without one where it cannot, as Windows 7), and
// End still ends it. A script left to finish gives its status. It runs in a child that broke away
// from the job this test runs in (the Windows test kit's runner puts each case in one): on
// Windows 7, where a process belongs to one job only, the child can then be put in another.
TEST(Script, StartsAndEndsWhereThisProgramsJobLetsNothingBreakAway) {
    if (!GetEnvironmentVariableW(kInChild, nullptr, 0)) {
        const std::wstring output = rig::MakeTempFolder(L"script_") + L"output.txt";
        SetEnvironmentVariableW(kInChild, L"1");
        std::optional<rig::Process> child;
        try {
            child.emplace(rig::ThisProgram(), rig::ProgramFolder(), std::nullopt,
                          L"--gtest_filter=Script.StartsAndEndsWhereThisProgramsJobLetsNothingBreakAway",
                          output, CREATE_BREAKAWAY_FROM_JOB);
        } catch (const rig::StartFailure& failure) {
            SetEnvironmentVariableW(kInChild, nullptr);
            // Started outside the kit's runner, in a job that lets nothing break away.
            if (failure.error == ERROR_ACCESS_DENIED)
                GTEST_SKIP() << "runs in a job that lets nothing break away: run it from the kit's runner";
            ADD_FAILURE() << "could not start the case in a child of its own: " << failure.what();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "could not start the case in a child of its own: " << error.what();
        }
        SetEnvironmentVariableW(kInChild, nullptr);
        if (!child) return;
        const std::optional<DWORD> status = child->WaitForExit(60s);
        EXPECT_EQ(status, std::optional<DWORD>(0)) << files::Read(output);
        return;
    }
    BOOL startedInJob = TRUE;
    ASSERT_TRUE(IsProcessInJob(GetCurrentProcess(), nullptr, &startedInJob));
    ASSERT_FALSE(startedInJob) << "the child did not break away from its parent's job";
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
            ASSERT_EQ(WaitForSingleObject(script->Process(), DWORD(rig::Bound(rig::kTimeout).count())),
                      WAIT_OBJECT_0);
            EXPECT_EQ(script->ExitStatus(), ended ? 1u : 4u);
        }
    }
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The system's cmd, started as a program (not through the association for scripts), without the
// user's AutoRun or delayed expansion, and with command extensions even where the registry turns
// them off: the script finds its own folder through %~dp0. Wine's cmd ignores that setting, so only
// Windows shows the script's part.
TEST(Script, RunsInTheSystemsCmdWithoutAutoRunOrDelayedExpansionAndWithExtensions) {
    rig::UserNumber extensionsOff(L"Software\\Microsoft\\Command Processor", L"EnableExtensions", 0);
    std::wstring folder = rig::MakeTempFolder(L"script_");
    auto script = os::Script::Start(WriteWaitingScript(folder));
    ASSERT_TRUE(script) << script.error().what();
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(rig::ChildCommandLines(GetCurrentProcessId()),
              std::vector<std::wstring>{L"\"" + std::wstring(system) +
                                        L"\\cmd.exe\" /d /e:on /v:off /c \"\"" + folder + L"wait.bat\"\""});
    EXPECT_TRUE(rig::WaitUntil([&] { return Exists(folder + L"started"); }));
    script->End();
}

// A script that starts another in the background: what it started ends with End, or with the
// Script once the script has ended, unless it was released. The one started waits for a file
// "after", then leaves a file "late"; after a minute it gives up.
TEST(Script, WhatItStartedEndsWithItUnlessReleased) {
    enum class Way { End, Drop, Release };
    for (Way way : {Way::End, Way::Drop, Way::Release}) {
        SCOPED_TRACE(way == Way::End ? "ended" : way == Way::Drop ? "dropped" : "released");
        std::wstring folder = rig::MakeTempFolder(L"script_");
        files::Write(folder + L"late.bat", "@echo off\r\necho waiting> \"%~dp0waiting\"\r\n" +
                                               batch::WaitForFile("after") + "echo late> \"%~dp0late\"\r\n");
        // Ended, it ends while what it started still waits; otherwise it waits to be ended.
        files::Write(folder + L"start.bat", std::string("@echo off\r\n"
                                                        "start \"\" /b cmd /d /c \"\"%~dp0late.bat\"\"\r\n") +
                                                (way == Way::End ? "ping -n 60 127.0.0.1 >nul\r\n" : "") +
                                                "exit /b 0\r\n");
        std::optional<os::Script> script;
        {
            auto started = os::Script::Start(rig::Ascii(folder) + "start.bat");
            ASSERT_TRUE(started) << started.error().what();
            script.emplace(std::move(*started));
        }
        ASSERT_TRUE(rig::WaitUntil([&] { return Exists(folder + L"waiting"); }));
        if (way == Way::End) script->End();
        ASSERT_EQ(WaitForSingleObject(script->Process(), DWORD(rig::Bound(rig::kTimeout).count())),
                  WAIT_OBJECT_0);
        if (way == Way::Release) script->Release();
        script.reset();

        files::Write(folder + L"after", "");
        if (way == Way::Release) {
            EXPECT_TRUE(rig::WaitUntil([&] { return Exists(folder + L"late"); }));
        } else {
            // It would leave its file within about a second.
            std::this_thread::sleep_for(4s);
            EXPECT_FALSE(Exists(folder + L"late"));
        }
    }
}

} // namespace
