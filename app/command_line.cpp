#include "app/command_line.h"

#include "os/process.h"
#include "os/text.h"
#include "staging/staging.h"
#include "windows/line_settings.h"

#include <algorithm>
#include <cwctype>
#include <shellapi.h>

namespace command_line {

namespace {

bool SameText(std::wstring_view a, std::string_view ascii) {
    return a.size() == ascii.size() && std::equal(a.begin(), a.end(), ascii.begin(), [](wchar_t x, char y) {
               return std::towlower(x) == std::towlower(wchar_t(y));
           });
}

// "The switch /NAME ...": the switch's name first, then the other names and numbers the text gives.
template <class... Names> os::Failure Bad(texts::Id what, std::wstring_view name, const Names&... names) {
    return os::Failure(texts::Named(what, os::Narrow(name), names...));
}

// A whole number from 0 to the most, in plain digits.
os::Result<int> Number(std::wstring_view name, std::wstring_view text, int most) {
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return std::unexpected(Bad(IDS_SWITCH_NEEDS_NUMBER, name, std::to_string(most), os::Narrow(text)));
    int number = std::stoi(std::wstring(text));
    if (number > most)
        return std::unexpected(Bad(IDS_SWITCH_OUT_OF_RANGE, name, os::Narrow(text), std::to_string(most)));
    return number;
}

// The language /lang or the key Lang names.
os::Result<const texts::Language*> LanguageOf(std::wstring_view name, std::wstring_view text) {
    if (const texts::Language* language = texts::OfSwitch(text)) return language;
    std::string names;
    for (const texts::Language& language : texts::All())
        if (!language.pseudo)
            names +=
                (names.empty() ? "" : ", ") + std::string(language.englishName) + " (" + language.tag + ")";
    return std::unexpected(Bad(IDS_SWITCH_NEEDS_LANGUAGE, name, names, os::Narrow(text)));
}

std::string KindNames() {
    std::string names;
    for (const line_settings::Kind* kind : line_settings::kKinds)
        names += (names.empty() ? "" : ", ") + std::string(kind->name);
    return names;
}

// The switches that take a value, and those that take none.
enum class Switch {
    Type,
    Vpi,
    Vci,
    Encapsulation,
    Answers,
    SaveAnswers,
    Log,
    Timeout,
    SetupArgs,
    Language,
    Quiet,
    Passive,
    NoRestart,
    Help
};
struct Known {
    const char* name;
    Switch which;
    bool value;
};
constexpr Known kSwitches[] = {
    {"type", Switch::Type, true},
    {"vpi", Switch::Vpi, true},
    {"vci", Switch::Vci, true},
    {"encapsulation", Switch::Encapsulation, true},
    {"answers", Switch::Answers, true},
    {"saveanswers", Switch::SaveAnswers, true},
    {"log", Switch::Log, true},
    {"timeout", Switch::Timeout, true},
    {"setupargs", Switch::SetupArgs, true},
    {"lang", Switch::Language, true},
    {"quiet", Switch::Quiet, false},
    {"qn", Switch::Quiet, false},
    {"verysilent", Switch::Quiet, false},
    {"s", Switch::Quiet, false},
    {"passive", Switch::Passive, false},
    {"norestart", Switch::NoRestart, false},
    {"?", Switch::Help, false},
    {"help", Switch::Help, false},
};

// The longest timeout: a week.
constexpr int kMostMinutes = 7 * 24 * 60;

// What a switch's name is, and its value, where it has one.
struct Word {
    std::wstring name;
    std::optional<std::wstring> value;
};
Word Split(const std::wstring& argument) {
    std::wstring_view body = std::wstring_view(argument).substr(1);
    size_t separator = body.find_first_of(L"=:");
    Word word{os::Lower(body.substr(0, separator)), {}};
    if (separator != std::wstring_view::npos) word.value = std::wstring(body.substr(separator + 1));
    return word;
}

const Known* Find(const std::wstring& name) {
    auto known = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                              [&](const Known& k) { return SameText(name, k.name); });
    return known == std::end(kSwitches) ? nullptr : known;
}

os::Result<Settings> Read(std::span<const std::wstring> arguments);

} // namespace

std::expected<Settings, Refusal> Parse(std::span<const std::wstring> arguments) {
    auto settings = Read(arguments);
    if (settings) return *settings;
    // Where to say so: in the log, when the line asks for no window.
    Refusal refusal{settings.error(), Mode::Interactive, {}};
    for (const std::wstring& argument : arguments) {
        if (argument.empty() || (argument[0] != L'/' && argument[0] != L'-')) continue;
        Word word = Split(argument);
        const Known* known = Find(word.name);
        if (!known) continue;
        if (known->which == Switch::Quiet) refusal.mode = Mode::Quiet;
        if (known->which == Switch::Passive && refusal.mode == Mode::Interactive)
            refusal.mode = Mode::Passive;
        if (known->which == Switch::Log && word.value && !word.value->empty() && refusal.logFile.empty())
            refusal.logFile = *word.value;
        if (known->which == Switch::Language && word.value && !refusal.language)
            refusal.language = texts::OfSwitch(*word.value);
    }
    return std::unexpected(refusal);
}

os::Result<GivenAnswers> ParseAnswers(const AnswerTexts& texts, std::wstring_view where) {
    // A failure names the switch or the key.
    auto named = [&](const char* name) { return std::wstring(where) + os::Lower(os::Widen(name)); };
    GivenAnswers answers;
    if (texts.type) {
        for (const line_settings::Kind* kind : line_settings::kKinds)
            if (SameText(*texts.type, kind->name)) answers.kind = kind->kind;
        if (!answers.kind)
            return std::unexpected(
                Bad(IDS_SWITCH_NEEDS_ONE_OF, named("type"), KindNames(), os::Narrow(*texts.type)));
    }
    if (texts.vpi) {
        auto vpi = Number(named("vpi"), *texts.vpi, answerfile::kVpiMax);
        if (!vpi) return std::unexpected(vpi.error());
        answers.vpi = *vpi;
    }
    if (texts.vci) {
        auto vci = Number(named("vci"), *texts.vci, answerfile::kVciMax);
        if (!vci) return std::unexpected(vci.error());
        answers.vci = *vci;
    }
    if (texts.encapsulation) {
        if (!answers.kind) return std::unexpected(Bad(IDS_SWITCH_NEEDS_TYPE, named("encapsulation")));
        const line_settings::Kind& kind = line_settings::Of(*answers.kind);
        if (kind.encapsulations.empty())
            return std::unexpected(Bad(IDS_SWITCH_NOT_FOR, named("encapsulation"), kind.name));
        std::string names;
        for (const forms::Item& item : kind.encapsulations) {
            // The blank item is no name to give.
            if (std::string_view(item.text).find_first_not_of(' ') == std::string_view::npos) continue;
            if (SameText(*texts.encapsulation, item.text))
                answers.encapsulation = answerfile::Encapsulation{item.value};
            names += (names.empty() ? "\"" : ", \"") + std::string(item.text) + "\"";
        }
        if (!answers.encapsulation)
            return std::unexpected(Bad(IDS_SWITCH_NEEDS_ONE_OF_FOR, named("encapsulation"), names, kind.name,
                                       os::Narrow(*texts.encapsulation)));
    }
    if (texts.language) {
        auto language = LanguageOf(named("lang"), *texts.language);
        if (!language) return std::unexpected(language.error());
        answers.language = *language;
    }
    return answers;
}

namespace {

os::Result<Settings> Read(std::span<const std::wstring> arguments) {
    Settings settings;
    // The copy started with administrator rights is given this one argument, exactly.
    if (arguments.size() == 1 && arguments[0] == os::Widen(staging::kRemoveArgument)) {
        settings.removeStagingFolder = true;
        return settings;
    }
    AnswerTexts texts;
    bool quiet = false, passive = false;
    // What each switch with a value was given first, to refuse a second, different value.
    std::vector<std::pair<Switch, std::wstring>> given;
    for (const std::wstring& argument : arguments) {
        if (argument.empty() || (argument[0] != L'/' && argument[0] != L'-'))
            return std::unexpected(os::Failure(texts::Named(IDS_NO_SWITCH, os::Narrow(argument))));
        auto [name, value] = Split(argument);
        const Known* known = Find(name);
        if (!known)
            return std::unexpected(os::Failure(
                texts::Named(IDS_SWITCH_UNKNOWN, os::Narrow(argument.substr(0, name.size() + 1)))));
        if (!known->value) {
            if (value) return std::unexpected(Bad(IDS_SWITCH_TAKES_NO_VALUE, name));
            settings.switches = true;
            switch (known->which) {
            case Switch::Quiet:
                quiet = true;
                break;
            case Switch::Passive:
                passive = true;
                break;
            case Switch::Help:
                settings.help = true;
                break;
            default:
                break; // /norestart: this program never restarts the computer.
            }
            continue;
        }
        if (!value || value->empty()) return std::unexpected(Bad(IDS_SWITCH_NEEDS_VALUE, name));
        auto earlier =
            std::find_if(given.begin(), given.end(), [&](const auto& g) { return g.first == known->which; });
        if (earlier != given.end()) {
            // The same value in another letter case is the same answer, and the same path.
            if (os::Lower(earlier->second) != os::Lower(*value))
                return std::unexpected(Bad(IDS_SWITCH_TWICE, name));
            continue;
        }
        given.emplace_back(known->which, *value);
        // The language alone leaves the run the one by clicks that it always was, logged as that is.
        if (known->which != Switch::Language) settings.switches = true;
        switch (known->which) {
        case Switch::Type:
            texts.type = value;
            break;
        case Switch::Vpi:
            texts.vpi = value;
            break;
        case Switch::Vci:
            texts.vci = value;
            break;
        case Switch::Encapsulation:
            texts.encapsulation = value;
            break;
        case Switch::Answers:
            settings.answersFile = *value;
            break;
        case Switch::SaveAnswers:
            settings.saveAnswersFile = *value;
            break;
        case Switch::Log:
            settings.logFile = *value;
            break;
        case Switch::SetupArgs:
            settings.setupArguments = *value;
            break;
        case Switch::Language: {
            auto language = LanguageOf(name, *value);
            if (!language) return std::unexpected(language.error());
            settings.language = *language;
            break;
        }
        case Switch::Timeout: {
            auto minutes = Number(name, *value, kMostMinutes);
            if (!minutes) return std::unexpected(minutes.error());
            if (*minutes == 0) return std::unexpected(Bad(IDS_SWITCH_NEEDS_MINUTE, name));
            settings.timeout = std::chrono::minutes(*minutes);
            break;
        }
        default:
            break;
        }
    }
    if (quiet && passive) return std::unexpected(os::Failure(IDS_QUIET_AND_PASSIVE));
    settings.mode = quiet ? Mode::Quiet : passive ? Mode::Passive : Mode::Interactive;
    bool answered = texts.type || texts.vpi || texts.vci || texts.encapsulation;
    // The windows ask for the answers themselves, and an unattended run has nobody to save them.
    if (!settings.Unattended() && (answered || !settings.answersFile.empty()))
        return std::unexpected(os::Failure(IDS_ANSWERS_UNATTENDED_ONLY));
    if (settings.Unattended() && !settings.saveAnswersFile.empty())
        return std::unexpected(os::Failure(IDS_SAVEANSWERS_CLICKS_ONLY));
    if (answered && !settings.answersFile.empty())
        return std::unexpected(os::Failure(IDS_ANSWERS_NOT_WITH_OWN));
    auto answers = ParseAnswers(texts, L"");
    if (!answers) return std::unexpected(answers.error());
    settings.answers = *answers;
    if (settings.Unattended() && !settings.help && settings.answersFile.empty() && !settings.answers.kind)
        return std::unexpected(os::Failure(texts::Named(IDS_TYPE_MISSING, KindNames())));
    return settings;
}

} // namespace

os::Result<std::vector<std::wstring>> ThisProcessArguments() {
    std::wstring_view line = GetCommandLineW();
    // The program's name, as CommandLineToArgvW reads it: quoted, or up to the first blank.
    size_t end = line.starts_with(L'"') ? line.find(L'"', 1) : line.find_first_of(L" \t");
    std::wstring_view rest = end == std::wstring_view::npos ? L"" : line.substr(end + 1);
    // Without arguments the shell's DLL is not loaded at all: most starts have none.
    if (rest.find_first_not_of(L" \t") == std::wstring_view::npos) return std::vector<std::wstring>{};
    auto split =
        os::Lookup<decltype(CommandLineToArgvW)>(os::LoadSystemLibrary(L"shell32.dll"), "CommandLineToArgvW");
    if (!split) return std::unexpected(os::LastFailure(IDS_READ_COMMAND_LINE));
    int count = 0;
    LPWSTR* words = split(GetCommandLineW(), &count);
    if (!words) return std::unexpected(os::LastFailure(IDS_READ_COMMAND_LINE));
    std::vector<std::wstring> arguments(words + 1, words + count);
    LocalFree(words);
    return arguments;
}

texts::Message Help() { return IDS_HELP; }

} // namespace command_line
