#pragma once
// A command script run as a program of its own, in a job: what it starts can be ended with it.
#include "os/failure.h"
#include "os/handles.h"

#include <optional>
#include <string>

namespace os {

class Script {
public:
    // Starts the script (a name relative to the current folder, which it runs in) with the
    // system's cmd.exe, without AutoRun and without a window. Until Release, the end of this
    // program ends the script and everything it started.
    std::optional<Failure> Start(const std::string& script);
    // Signalled once the script has ended.
    HANDLE Process() const { return process_.get(); }
    // The status it ended with; STILL_ACTIVE (259) while it runs.
    unsigned long ExitStatus() const;
    // Ends the script and everything it started.
    void End();
    // What a script that ended well left running is no longer ours to end.
    void Release();

private:
    UniqueHandle job_;
    UniqueHandle process_;
};

} // namespace os
