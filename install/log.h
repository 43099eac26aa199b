#pragma once
// The installation's log, in English, for the person who reads it afterwards: an administrator
// whose deployment tool ran the installation, or a help desk. Made new, never opened because a
// file of its name is there; UTF-8 with a byte order mark, lines ended by CR LF, each
// "YYYY-MM-DD hh:mm:ss.mmm  text".
#include "os/failure.h"
#include "os/handles.h"

#include <optional>
#include <string>
#include <string_view>

namespace install {

class Log {
public:
    // Makes the log at the path given, its folder with it, or, with none, the first free name
    // "Veltara Quarlo-5 Setup Log YYYY-MM-DD #NNN.txt" in the temporary folder (the Windows
    // one as SYSTEM). A file already at a given path is appended to only when it is a plain file
    // of this account. Writes the head (the program, Windows, the command line, the account, the
    // program's folder). From then on every message of the program is written here too, and the
    // exit code last. A failure: the log cannot be written.
    std::optional<os::Failure> Open(const std::wstring& path);
    bool IsOpen() const { return bool(file_); }
    const std::wstring& Path() const { return path_; }

    // Writes the text, a line for each of its lines; nothing while the log is not open. From any
    // thread: the preparation's worker writes its items as they happen.
    void Write(std::string_view text);
    // The system's code behind a failure, and its words, where it has one.
    void Failed(const os::Failure& failure);
    // The last line.
    void End(int exitCode);

private:
    void Head();

    os::UniqueFile file_;
    std::wstring path_;
    // One line after the other, whichever thread writes them.
    SRWLOCK writing_ = SRWLOCK_INIT;
};

// The run's one log.
Log& TheLog();

// A failure shown, or written when nobody is there to read it, with its system code in the log.
void ShowFailure(const os::Failure& failure);

} // namespace install
