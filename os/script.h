#pragma once
// A command script run as a program of its own, in a job where the system allows one: what it
// starts can be ended with it.
#include "os/failure.h"
#include "os/handles.h"

#include <string>

namespace os {

class Script {
public:
    // Starts the script (a name relative to the current folder) with the system's cmd.exe,
    // without AutoRun, delayed expansion or a window, with command extensions. cmd starts in the current
    // folder, or in the Windows folder when that is a network share: a script finds its own files through
    // %~dp0. Until Release, the end of this program ends the script and everything it started; where this
    // program runs in a job that lets the script neither join a job of its own nor break away (Windows 7),
    // the script runs without one, and only End ends it.
    static Result<Script> Start(const std::string& script);
    // Signalled once the script has ended.
    HANDLE Process() const { return process_.get(); }
    // The status it ended with; STILL_ACTIVE (259) while it runs.
    unsigned long ExitStatus() const;
    // Ends the script, and everything it started where it runs in a job of its own.
    void End();
    // What a script that ended well left running is no longer ours to end.
    void Release();

private:
    UniqueHandle job_;
    UniqueHandle process_;
};

} // namespace os
