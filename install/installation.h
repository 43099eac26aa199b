#pragma once
// The driver installation, one sequence for the windows and for a run from the command line: the
// staging folder taken back where another account left it, the medium opened and checked, the
// folder made private and emptied, the copy script run and every copy checked; then the answer
// file and the setup program.
#include "answerfile/answerfile.h"
#include "os/failure.h"
#include "os/handles.h"
#include "staging/staging.h"

#include <functional>
#include <optional>
#include <string>

namespace install {

// What the user answers, in a configuration window or on the command line.
struct Answers {
    answerfile::DriverKind kind;
    answerfile::LineSettings settings;
};

// Who the installation serves while it runs.
struct Audience {
    // Someone reads the messages and answers questions: the preparation's message and its least
    // wait are for that person, and only a person is asked for administrator rights. Nobody:
    // nothing is asked, of this program or of the system.
    bool person = true;
    // Serves the windows, where there are any, while the installation waits.
    staging::Wait wait = {};
    // Shows the wait with its Cancel, which calls the function given (none: nothing of ours to
    // end) and then ends the program; the window shown, null where none is.
    std::function<HWND(std::function<void()> cancel)> showWait = {};
    // How much of the copies is checked.
    staging::Preparation::Progress progress = {};
};

// What the command line gives every installation of the run, by clicks or not.
struct Options {
    // Handed to the setup program as they stand.
    std::wstring setupArguments;
    // Where the answers given are written, as an answers file for an unattended run (none: not
    // written).
    std::wstring saveAnswers;
};

class Installation {
public:
    Installation(Audience audience, Options options);
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // Everything up to the answers for the driver type chosen: the staging folder filled by the
    // copy script and every copy checked. A failure says what failed and that nothing was
    // installed. Each step goes to the log, which is made here where the run has none yet.
    std::optional<os::Failure> Prepare(answerfile::DriverKind kind);
    // Holds the folder as a copy script left it and checks it as Prepare does: for a
    // configuration window shown on its own.
    std::optional<os::Failure> Resume();
    // Writes the answer file and starts the setup program: its process, where the system gives
    // one. Saves the answers first where the options say so; a failure to is shown and stops
    // nothing.
    os::Result<os::UniqueHandle> HandOver(const Answers& answers);

private:
    std::optional<os::Failure> TakeBackFolder();
    std::optional<os::Failure> SaveAnswers(const Answers& answers) const;

    Audience audience_;
    Options options_;
    // Holds the folder until the setup program has started.
    staging::Preparation preparation_;
};

} // namespace install
