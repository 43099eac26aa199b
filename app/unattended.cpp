#include "app/unattended.h"

#include "forms/application.h"
#include "install/installation.h"
#include "install/log.h"
#include "os/process.h"
#include "os/text.h"
#include "windows/Unit6.h"
#include "windows/all_windows.h"
#include "windows/line_settings.h"

#include <string>

namespace unattended {

namespace {

using command_line::Mode;

std::wstring FullPath(const std::wstring& path) {
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    full.resize(GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr));
    return full;
}

// The answers of the file that /answers names, section [Answers].
os::Result<command_line::GivenAnswers> ReadAnswersFile(const std::wstring& path) {
    // The profile API looks for a bare name in the Windows folder: the path is made whole first.
    const std::wstring file = FullPath(path);
    DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || attributes & FILE_ATTRIBUTE_DIRECTORY)
        return std::unexpected(os::Failure(
            texts::Message(IDS_ANSWERS_FILE_UNREADABLE,
                           {texts::Message::Plain(os::Narrow(file)),
                            texts::Message::SystemError(
                                attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY)})));
    auto key = [&](const wchar_t* name) -> std::optional<std::wstring> {
        // No value holds this character: getting it back means the key is not there.
        constexpr const wchar_t* kMissing = L"\x01";
        wchar_t value[256] = {};
        GetPrivateProfileStringW(L"Answers", name, kMissing, value, 256, file.c_str());
        if (std::wstring_view(value) == kMissing) return {};
        return value;
    };
    command_line::AnswerTexts texts{key(L"Type"), key(L"VPI"), key(L"VCI"), key(L"Encapsulation"),
                                    key(L"Lang")};
    auto answers = command_line::ParseAnswers(texts, L"answers file key ");
    if (answers && !answers->kind)
        return std::unexpected(os::Failure(texts::Named(IDS_ANSWERS_FILE_NO_TYPE, os::Narrow(file))));
    return answers;
}

// The answers given, and the window's start value for each not given, the log saying which.
install::Answers Complete(const command_line::GivenAnswers& given) {
    const line_settings::Kind& kind = line_settings::Of(*given.kind);
    install::Log& log = install::TheLog();
    auto value = [&](const char* name, const auto& answer, const std::string& initial) {
        if (!answer) log.Write(std::string(name) + " not given: the window's start value, " + initial + ".");
    };
    value("VPI", given.vpi, std::to_string(kind.vpi));
    value("VCI", given.vci, std::to_string(kind.vci));
    int encapsulation = kind.fallbackEncapsulation;
    if (kind.encapsulation) {
        encapsulation = forms::ValueOf(kind.encapsulations, kind.encapsulation, kind.fallbackEncapsulation);
        value("The encapsulation", given.encapsulation, std::string("\"") + kind.encapsulation + "\"");
    }
    install::Answers answers{kind.kind,
                             {given.vpi.value_or(kind.vpi), given.vci.value_or(kind.vci),
                              given.encapsulation.value_or(answerfile::Encapsulation{encapsulation})}};
    log.Write(std::string("Answers: driver type ") + kind.name + ", VPI " +
              std::to_string(answers.settings.vpi) + ", VCI " + std::to_string(answers.settings.vci) +
              (kind.encapsulation
                   ? ", encapsulation code " + std::to_string(answers.settings.encapsulation.code)
                   : std::string()));
    return answers;
}

// This program's folder: the installation package, wherever the run was started from.
std::wstring ProgramFolder() {
    const std::wstring path = os::ThisProgramFile();
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

int Failed(const os::Failure& failure) {
    install::ShowFailure(failure);
    return failure.Code() == staging::kMediumNotAsShipped ? kMediumNotAsShipped : kFailed;
}

} // namespace

int Install(const command_line::Settings& settings) {
    install::Log& log = install::TheLog();
    log.Write(settings.mode == Mode::Quiet
                  ? "Unattended installation, without any window (/quiet)."
                  : "Unattended installation, with the wait window only (/passive).");
    command_line::GivenAnswers given = settings.answers;
    if (!settings.answersFile.empty()) {
        auto read = ReadAnswersFile(settings.answersFile);
        if (!read) {
            forms::ShowError(read.error().Text());
            return command_line::kBadCommandLine;
        }
        given = *read;
        // The language of the saved answers, so that the answer file is the same on any computer.
        if (!settings.language && given.language) {
            texts::Choose(*given.language);
            log.Write(std::string("Language: ") + given.language->englishName + " (" + given.language->tag +
                      "), as the answers file says.");
        }
    }
    const install::Answers answers = Complete(given);

    const std::wstring package = ProgramFolder();
    if (!SetCurrentDirectoryW(package.c_str()))
        return Failed(os::LastFailure(texts::Named(IDS_GO_TO_PACKAGE, os::Narrow(package))));
    log.Write("The installation package: " + os::Narrow(package));

    const bool passive = settings.mode == Mode::Passive;
    install::Audience audience{.person = false, .wait = forms::WaitServingMessages};
    if (passive) {
        // The wait window is made with the others, as a run by clicks makes it, and only it shows.
        CreateWindows();
        audience.showWait = [](std::function<void()> cancel) {
            Form6->StartWaiting(nullptr, [cancel = std::move(cancel)] {
                if (cancel) cancel();
                install::TheLog().Write("Cancelled on the wait window.");
                os::Exit(kCancelled);
            });
            return Form6->Handle();
        };
        audience.progress = [](unsigned long long checked, unsigned long long total) {
            Form6->ShowChecked(checked, total);
        };
    } else {
        audience.showWait = [](std::function<void()>) -> HWND { return nullptr; };
    }
    install::Installation installation(std::move(audience), {settings.setupArguments, {}});
    if (auto failure = installation.Prepare(answers.kind)) return Failed(*failure);
    auto setup = installation.HandOver(answers);
    if (!setup) return Failed(setup.error());
    if (!*setup) return Failed(os::Failure(IDS_SETUP_NO_PROCESS));

    // The setup program's own time: the window, where there is one, goes on answering meanwhile.
    if (!forms::WaitServingMessages(setup->get(), settings.timeout))
        return Failed(
            os::Failure(texts::Named(IDS_SETUP_STILL_RUNS, std::to_string(settings.timeout.count()))));
    DWORD status = 0;
    if (!GetExitCodeProcess(setup->get(), &status)) return Failed(os::LastFailure(IDS_READ_SETUP_STATUS));
    log.Write("The setup program ended with status " + std::to_string(status) + ".");
    if (status == 0 || status == ERROR_SUCCESS_REBOOT_REQUIRED || status == ERROR_SUCCESS_REBOOT_INITIATED)
        return int(status);
    log.Write("A setup program's status other than 0, 3010 or 1641 is a failure.");
    return kFailed;
}

} // namespace unattended
