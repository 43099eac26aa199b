#include "app/command_line.h"
#include "app/terminate.h"
#include "app/unattended.h"
#include "forms/application.h"
#include "install/log.h"
#include "os/one_copy.h"
#include "os/process.h"
#include "os/text.h"
#include "staging/staging.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"
#include "windows/all_windows.h"

#include <exception>
#include <string>

using forms::Application;

// Held for the process's life by the copy of the program that runs.
constexpr const char* kRunningName = "Veltara.Quarlo-5.Welcome";

namespace {

// What the command line says, read once: the settings, or why they are refused.
std::expected<command_line::Settings, command_line::Refusal> ReadCommandLine() {
    auto arguments = command_line::ThisProcessArguments();
    if (!arguments)
        return std::unexpected(command_line::Refusal{arguments.error(), command_line::Mode::Interactive, {}});
    return command_line::Parse(*arguments);
}

// Nobody is there to read a message: none is shown, and neither are the system's own boxes for a
// disc that cannot be read or a program that crashed.
void NobodyThere() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    Application.Unattended();
    EndFatalErrorsWith(unattended::kFailed);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    os::RestrictDllSearchToSystemFolder();
    const auto settings = ReadCommandLine();
    // The copy that the installation starts with administrator rights, when another account's
    // staging folder is in the way: it removes that folder, shows nothing and ends.
    if (settings && settings->removeStagingFolder) return int(staging::RemoveFolderAsAdministrator());
    // Before any text is shown: the language /lang names, else the user's.
    const texts::Language* given = settings ? settings->language : settings.error().language;
    texts::Choose(given ? *given : texts::UsersLanguage());
    const command_line::Mode mode = settings ? settings->mode : settings.error().mode;
    const bool unattended = mode != command_line::Mode::Interactive;
    if (unattended) NobodyThere();
    // A run with switches is logged from its start; one by clicks alone from its installation's.
    if (!settings || settings->switches) {
        auto failure = install::TheLog().Open(settings ? settings->logFile : settings.error().logFile);
        // Without a log nobody would learn what an unattended run did.
        if (failure && unattended && settings) return unattended::kLogNotWritten;
    }
    if (!settings) {
        forms::ShowError(settings.error().failure.Text());
        os::Exit(command_line::kBadCommandLine);
    }
    if (settings->help) {
        forms::ShowMessage(command_line::Help());
        os::Exit(0);
    }
    int status = 1;
    try {
        // One copy at a time, on the whole machine: two would clean and fill the staging folder,
        // and append to the answer file, at the same time. A second start in the same session
        // only shows the user the first.
        os::OneCopy copy(kRunningName);
        if (copy.Another()) {
            if (!unattended) {
                TForm1::ActivateRunningCopy();
                os::Exit(1);
            }
            forms::ShowError(texts::Named(IDS_ANOTHER_COPY, staging::kFolder));
            os::Exit(unattended::kAnotherRuns);
        }
        if (copy.Elsewhere()) {
            forms::ShowError(texts::Named(IDS_ANOTHER_USERS_COPY, staging::kFolder));
            os::Exit(unattended ? unattended::kAnotherRuns : 1);
        }
        if (auto failure = Application.Initialize()) {
            install::ShowFailure(*failure);
            os::Exit(unattended ? unattended::kFailed : 1);
        }
        if (unattended) os::Exit(unattended::Install(*settings));
        CreateWindows();
        Form2->SetOptions({settings->setupArguments, settings->saveAnswersFile});
        Application.Run();
        status = 0;
    } catch (const std::exception& error) {
        Application.ShowException(error);
        status = unattended ? unattended::kFailed : 1;
    }
    os::Exit(status);
}
