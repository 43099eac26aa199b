#include "install/installation.h"

#include "forms/application.h"
#include "install/log.h"
#include "medium/list.h"
#include "os/process.h"
#include "os/text.h"
#include "windows/line_settings.h"

#include <string>
#include <utility>

namespace install {

using namespace std::chrono_literals;

namespace {

void WriteToLog(const std::string& line) { TheLog().Write(line); }

} // namespace

Installation::Installation(Audience audience, Options options)
    : audience_(std::move(audience)), options_(std::move(options)), preparation_(WriteToLog) {}

std::optional<os::Failure> Installation::TakeBackFolder() {
    if (!staging::LeftByAnotherAccount()) return {};
    const std::string folder = staging::kFolder;
    if (!audience_.person) {
        // Nobody to ask, and no prompt: as SYSTEM or elevated, the walk of the copy that a person
        // would start with administrator rights, here.
        TheLog().Write("The staging folder " + folder + " was left by another account: removing it.");
        unsigned long status = staging::RemoveFolderAsAdministrator(staging::NoteRemoved(WriteToLog));
        if (status == 0) {
            TheLog().Write("The staging folder " + folder + " removed.");
            return {};
        }
        if (status == staging::kElevationRequired)
            return os::Failure(texts::Named(IDS_OTHER_ACCOUNTS_FOLDER_UNATTENDED, folder),
                               ERROR_ACCESS_DENIED);
        return os::SystemFailure(texts::Named(IDS_REMOVE_OTHER_ACCOUNTS_STAGING, folder), status);
    }
    int answer = forms::Application.MessageBox(texts::Named(IDS_REMOVE_OTHER_ACCOUNTS_FOLDER, folder),
                                               forms::Application.Title(), MB_YESNO | MB_ICONWARNING);
    if (answer != IDYES) os::Exit(1);
    // The user may read the system's prompt for minutes: the wait is in sight meanwhile, and its
    // Cancel ends the program. The copy with administrator rights is not ours to end.
    HWND owner = audience_.showWait({});
    return staging::RemoveWithAdministratorRights(owner, audience_.wait);
}

std::optional<os::Failure> Installation::Prepare(answerfile::DriverKind kind) {
    Log& log = TheLog();
    // A log that cannot be made stops no installation by clicks; an unattended run has one.
    if (!log.IsOpen()) log.Open(L"");
    log.Write(std::string("Driver installation: ") + line_settings::Of(kind).name);
    if (auto failure = TakeBackFolder()) return failure;
    auto list = medium::ThisProgramsList();
    if (!list) return list.error();
    log.Write(list->empty() ? "This program carries no list of the medium's files: nothing is checked."
                            : "The medium's list names " + std::to_string(list->size()) + " files.");
    // In sight for the whole preparation, with Cancel, while a slow disc is read.
    audience_.showWait([this] { preparation_.Cancel(); });
    auto started = std::chrono::steady_clock::now();
    if (auto failure = preparation_.Start(*list, audience_.wait)) return failure;
    log.Write(std::string("The copy script ") + staging::kCopyScript + " started.");
    if (audience_.person) forms::ShowMessage(IDS_PREPARING_MESSAGE);
    // The least wait is for the person reading that message.
    if (auto failure =
            preparation_.Finish(audience_.wait, audience_.progress,
                                audience_.person ? std::chrono::milliseconds(staging::kLeastCopyTime) : 0ms))
        return failure;
    auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    log.Write("The copy script ended with status 0 and every file it put in " +
              std::string(staging::kFolder) + (list->empty() ? " was held" : " passed the check") + ", " +
              std::to_string(took.count()) + " ms after it started.");
    return {};
}

std::optional<os::Failure> Installation::Resume() {
    auto list = medium::ThisProgramsList();
    if (!list) return list.error();
    return preparation_.Resume(*list, audience_.wait);
}

std::optional<os::Failure> Installation::SaveAnswers(const Answers& answers) const {
    // As /answers reads them: the encapsulation by the name of the first item of its code.
    const line_settings::Kind& kind = line_settings::Of(answers.kind);
    std::string text = std::string("[Answers]\r\nType=") + kind.name +
                       "\r\nVPI=" + std::to_string(answers.settings.vpi) +
                       "\r\nVCI=" + std::to_string(answers.settings.vci) + "\r\n";
    for (const forms::Item& item : kind.encapsulations)
        if (item.value == answers.settings.encapsulation.code) {
            text += std::string("Encapsulation=") + item.text + "\r\n";
            break;
        }
    // The language the answer file names, read back by a replay.
    text += "Lang=" + answerfile::SetupProgramLanguage() + "\r\n";
    const std::string name = os::Narrow(options_.saveAnswers);
    HANDLE handle = CreateFileW(options_.saveAnswers.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return os::LastFailure(texts::Named(IDS_SAVE_ANSWERS, name));
    os::UniqueFile file(handle);
    DWORD written = 0;
    if (!WriteFile(file.get(), text.data(), DWORD(text.size()), &written, nullptr) || written != text.size())
        return os::LastFailure(texts::Named(IDS_SAVE_ANSWERS, name));
    TheLog().Write("The answers saved to " + name + ".");
    return {};
}

os::Result<os::UniqueHandle> Installation::HandOver(const Answers& answers) {
    Log& log = TheLog();
    if (!options_.saveAnswers.empty())
        if (auto failure = SaveAnswers(answers)) ShowFailure(*failure);
    const std::string folder = staging::kFolder;
    log.Write("The answer file " + folder + answerfile::kAnswerFileName + " gets these lines:\n" +
              answerfile::Text(answers.kind, answers.settings));
    auto started = preparation_.HandOver(answers.kind, answers.settings, options_.setupArguments,
                                         audience_.person ? os::Asking::Allowed : os::Asking::Never);
    if (started)
        log.Write("The setup program " + folder + answerfile::kSetupProgramName + " started" +
                  (options_.setupArguments.empty()
                       ? std::string(", without arguments.")
                       : " with the arguments " + os::Narrow(options_.setupArguments)));
    return started;
}

} // namespace install
