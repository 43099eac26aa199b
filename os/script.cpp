#include "os/script.h"

#include "os/files.h"
#include "os/text.h"

#include <windows.h>

namespace os {

Result<Script> Script::Start(const std::string& script) {
    const texts::Message action = texts::Named(IDS_START, script);
    // Asked first: cmd.exe itself would start, fail and leave only a status.
    std::wstring path = FullPath(Widen(script));
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::unexpected(LastFailure(action));

    wchar_t system[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::unexpected(LastFailure(action));
    std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
    // /d: no AutoRun of the user's; /e:on: %~dp0 expands even where the registry turns command
    // extensions off; /v:off: a "!" in the path stays as it is where delayed expansion is on by
    // default. The outer quotes are cmd's to strip, so the path keeps its own whatever characters
    // it holds.
    std::wstring commandLine = L"\"" + cmd + L"\" /d /e:on /v:off /c \"\"" + path + L"\"\"";
    auto create = [&](DWORD flags, PROCESS_INFORMATION& info) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        return CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                              CREATE_NO_WINDOW | flags, nullptr, nullptr, &startup, &info);
    };

    Script started;
    started.job_.reset(CreateJobObjectW(nullptr, nullptr));
    if (!started.job_) return std::unexpected(LastFailure(action));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(started.job_.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits))
        return std::unexpected(LastFailure(action));

    // Suspended until it is in the job, so nothing it starts escapes. Windows 7 cannot put a
    // process into a second job: where this program runs in one already, the script has to
    // break away from it, if that job lets it.
    DWORD firstError = ERROR_SUCCESS;
    for (DWORD breakaway : {DWORD(0), DWORD(CREATE_BREAKAWAY_FROM_JOB)}) {
        PROCESS_INFORMATION info{};
        if (!create(CREATE_SUSPENDED | breakaway, info)) {
            if (!firstError) firstError = GetLastError();
            continue;
        }
        UniqueHandle process(info.hProcess), thread(info.hThread);
        if (AssignProcessToJobObject(started.job_.get(), process.get()) &&
            ResumeThread(thread.get()) != DWORD(-1)) {
            started.process_ = std::move(process);
            return started;
        }
        if (!firstError) firstError = GetLastError();
        TerminateProcess(process.get(), 1);
    }
    // The job serves only the end of the script, which End then gives the script itself.
    started.job_.reset();
    PROCESS_INFORMATION info{};
    if (!create(0, info)) return std::unexpected(SystemFailure(action, firstError));
    UniqueHandle thread(info.hThread);
    started.process_.reset(info.hProcess);
    return started;
}

unsigned long Script::ExitStatus() const {
    DWORD status = STILL_ACTIVE;
    GetExitCodeProcess(process_.get(), &status);
    return status;
}

void Script::End() {
    if (job_)
        TerminateJobObject(job_.get(), 1);
    else
        TerminateProcess(process_.get(), 1);
}

void Script::Release() {
    if (!job_) return;
    // Processes keep their job, but without the limit it no longer ends them with our handle.
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION none{};
    if (SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &none, sizeof none))
        job_.reset();
}

} // namespace os
