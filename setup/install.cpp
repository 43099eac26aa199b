// Stand-in for the modem maker's setup program: reads the answer file that welcome.exe leaves
// beside it and says what it would install. It installs nothing.
//   install.exe                  shows the result in a message box
//   install.exe /report FILE     writes it to FILE instead (for tests; no display needed)
//   install.exe /quiet           shows nothing: the exit status alone says (an unattended run)
// Exit status: 0 when the answer file was understood, 1 when not, 2 on a bad command line or an
// unwritable report.
#include "answerfile/answerfile.h"
#include "os/text.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

#include <shellapi.h>

namespace {

constexpr const wchar_t* kCaption = L"Veltara Quarlo-5 Setup";

// The answer file is single-byte text in the system's code page, and so are the profile API's
// paths and values; inside this program text is UTF-8.
std::string FromAnsi(const std::string& ansi) {
    int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), wide.data(), length);
    return os::Narrow(wide);
}

std::string ToAnsi(const std::string& utf8) {
    std::wstring wide = os::Widen(utf8);
    int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(length, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), ansi.data(), length, nullptr, nullptr);
    return ansi;
}

std::string OwnFolder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return os::Narrow(path.substr(0, path.find_last_of(L'\\') + 1));
}

// Reads keys and collects what is wrong with them, so the user hears of every problem at once.
class AnswerFile {
public:
    explicit AnswerFile(const std::string& path) : ansiPath_(ToAnsi(path)) {}

    std::optional<std::string> Value(const char* section, const char* key) {
        // No value can hold this character, so getting it back means the key is not there; an
        // empty default could not tell "VCI=" from a missing VCI.
        constexpr const char* kMissing = "\x01";
        char value[256] = {};
        GetPrivateProfileStringA(section, key, kMissing, value, sizeof value, ansiPath_.c_str());
        if (std::string(value) != kMissing) return FromAnsi(value);
        Problem(std::string("The key ") + key + " is missing from section [" + section + "].");
        return {};
    }

    std::optional<unsigned> Number(const char* section, const char* key, unsigned limit) {
        std::optional<std::string> text = Value(section, key);
        if (!text) return {};
        std::string setting = std::string(key) + "=" + *text;
        unsigned number = 0;
        const char* end = text->data() + text->size();
        auto [stop, error] = std::from_chars(text->data(), end, number);
        if (text->empty() || error != std::errc() || stop != end) {
            Problem(setting + " is not a whole number.");
            return {};
        }
        if (number > limit) {
            Problem(setting + " is out of range (0 to " + std::to_string(limit) + ").");
            return {};
        }
        return number;
    }

    void Problem(std::string text) { problems_.push_back(std::move(text)); }
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    std::string ansiPath_;
    std::vector<std::string> problems_;
};

struct Outcome {
    bool understood = false;
    std::string text;
};

Outcome Understand(const std::string& path) {
    if (GetFileAttributesW(os::Widen(path).c_str()) == INVALID_FILE_ATTRIBUTES)
        return {false, "The answer file " + path + " is missing, so Setup does not know what to install." +
                           "\n\nStart the installation again with welcome.exe."};

    AnswerFile answers(path);
    std::optional<bool> lan;
    if (std::optional<std::string> type = answers.Value("SetupInfo", "DriverType")) {
        if (lstrcmpiA(type->c_str(), "LAN") == 0)
            lan = true;
        else if (lstrcmpiA(type->c_str(), "WAN") == 0)
            lan = false;
        else
            answers.Problem("DriverType=" + *type + " is neither LAN nor WAN.");
    }

    std::string settings;
    if (lan.has_value()) {
        const char* section = *lan ? "LANATM" : "WANATM";
        // Widths of the ATM cell header at the user-network interface: 8 bits of VPI, 16 of VCI.
        std::optional<unsigned> vpi = answers.Number(section, "VPI", 255);
        std::optional<unsigned> vci = answers.Number(section, "VCI", 65535);
        std::optional<unsigned> encap = answers.Number(section, "ENCAP", *lan ? 3 : 2);
        if (vpi && vci && encap) {
            static const char* const kLan[] = {"Bridged LLC", "Bridged VC MUX", "Routed LLC",
                                               "Routed VC MUX"};
            static const char* const kWan[] = {"LLC", "VC MUX", "PPPoE"};
            const char* type = *lan ? "LAN (RFC 1483)" : *encap == 2 ? "WAN, PPPoE" : "WAN, PPPoA";
            settings = std::string("Driver type: ") + type + "\nVPI: " + std::to_string(*vpi) +
                       "\nVCI: " + std::to_string(*vci) + "\nEncapsulation: " + (*lan ? kLan : kWan)[*encap];
        }
    }

    if (!answers.Problems().empty()) {
        std::string text = "Setup cannot use the answer file " + path + ":";
        for (const std::string& problem : answers.Problems()) text += "\n- " + problem;
        return {false, text};
    }
    return {true, "Setup would install the Veltara Quarlo-5 USB ADSL Modem driver with these settings:\n\n" +
                      settings + "\n\nThis is a demonstration package: nothing is installed."};
}

bool WriteReport(const std::string& path, const std::string& text) {
    std::string bytes;
    for (char c : text) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    FILE* file = _wfopen(os::Widen(path).c_str(), L"wb");
    if (!file) return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    std::unique_ptr<wchar_t*, decltype(&LocalFree)> arguments(CommandLineToArgvW(GetCommandLineW(), &count),
                                                              LocalFree);
    std::optional<std::string> reportPath;
    bool quiet = false;
    if (count == 3 && lstrcmpiW(arguments.get()[1], L"/report") == 0) {
        reportPath = os::Narrow(arguments.get()[2]);
    } else if (count == 2 && lstrcmpiW(arguments.get()[1], L"/quiet") == 0) {
        quiet = true;
    } else if (count != 1) {
        MessageBoxW(nullptr, L"Usage: install.exe [/report FILE | /quiet]", kCaption, MB_OK | MB_ICONERROR);
        return 2;
    }

    Outcome outcome = Understand(OwnFolder() + answerfile::kAnswerFileName);
    if (reportPath) {
        if (!WriteReport(*reportPath, outcome.text)) return 2;
    } else if (!quiet) {
        MessageBoxW(nullptr, os::Widen(outcome.text).c_str(), kCaption,
                    MB_OK | (outcome.understood ? MB_ICONINFORMATION : MB_ICONERROR));
    }
    return outcome.understood ? 0 : 1;
}
