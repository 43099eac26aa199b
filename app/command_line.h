#pragma once
// The command line, read once at start into one settings value that everything else reads: how
// the run goes (by clicks, or unattended, as deployment tools start installers), the answers the
// configuration windows would ask for, the log and what the setup program is given.
#include "answerfile/answerfile.h"
#include "os/failure.h"
#include "texts/texts.h"

#include <chrono>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace command_line {

enum class Mode {
    Interactive,
    // The wait window only: no question, no message.
    Passive,
    // No window, no message, no prompt of any kind.
    Quiet,
};

// The answers as given, each checked; what is not given the run fills with the window's start
// value.
struct GivenAnswers {
    std::optional<answerfile::DriverKind> kind;
    std::optional<int> vpi, vci;
    std::optional<answerfile::Encapsulation> encapsulation;
    // The language the windows spoke when the answers were saved.
    const texts::Language* language = nullptr;
};

struct Settings {
    // A switch besides /lang was given: such a run is logged from its start.
    bool switches = false;
    // The internal switch of the copy started with administrator rights.
    bool removeStagingFolder = false;
    bool help = false;
    Mode mode = Mode::Interactive;
    // /lang: none, the user's own.
    const texts::Language* language = nullptr;
    GivenAnswers answers;
    std::wstring answersFile, saveAnswersFile, logFile;
    std::chrono::minutes timeout{60};
    // Handed to the setup program as they stand.
    std::wstring setupArguments;

    bool Unattended() const { return mode != Mode::Interactive; }
};

// The exit status of a run refused for its command line.
inline constexpr int kBadCommandLine = 1639; // ERROR_INVALID_COMMAND_LINE

// A command line refused: what is wrong, and where to say so, as far as the line tells.
struct Refusal {
    os::Failure failure;
    Mode mode;
    std::wstring logFile;
    // The language to say it in, where /lang gives one that is good.
    const texts::Language* language = nullptr;
};

// The settings of the arguments after the program's name, or the refusal naming the switch and
// what is wrong with it.
std::expected<Settings, Refusal> Parse(std::span<const std::wstring> arguments);

// The answers of an answers file's section [Answers], as its keys Type, VPI, VCI, Encapsulation
// and Lang give them (a key not there: not given), checked as the switches are.
struct AnswerTexts {
    std::optional<std::wstring> type, vpi, vci, encapsulation, language;
};
os::Result<GivenAnswers> ParseAnswers(const AnswerTexts& texts, std::wstring_view where);

// This process's arguments, read with CommandLineToArgvW.
os::Result<std::vector<std::wstring>> ThisProcessArguments();

// The switches and the exit codes, for /? and /help.
texts::Message Help();

} // namespace command_line
