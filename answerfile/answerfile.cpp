#include "answerfile/answerfile.h"

#include "texts/texts.h"

#include <cstdio>
#include <vector>

namespace answerfile {

namespace {

constexpr const char* kLineBreak = "\r\n";

const char* const kHead[] = {
    "[Startup]",
    "EnableLangDlg=N",
    "AppName=Veltara Quarlo-5 USB ADSL Modem",
    "CompanyName=Veltara",
    nullptr, // HomePage, below
    "[Languages]",
    nullptr, // Default, below
    "count=11",
    "key0=0x0804",
    "key1=0x0404",
    "key2=0x0013",
    "key3=0x0009",
    "key4=0x040c",
    "key5=0x0007",
    "key6=0x0010",
    "key7=0x0011",
    "key8=0x0012",
    "key9=0x0816",
    "key10=0x000a",
    "[SetupInfo]",
    "ChangeINFFile=0",
    "InstallDSLTest=0",
    "SupportPPPoECounter=0",
    "SupportSerialNumber=0",
    "OAMReplyOptns=0",
    "RemindInstall=0",
    "MaxDataRate=1000",
    "InChannel=2",
};

// Whether the last byte is a line feed; an empty file counts as ending a line. A failure names
// the file at path.
os::Result<bool> EndsLine(HANDLE file, const std::string& path) {
    auto failure = [&] { return std::unexpected(os::LastFailure(texts::Named(IDS_WRITE, path))); };
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return failure();
    if (size.QuadPart == 0) return true;
    LARGE_INTEGER last{};
    last.QuadPart = size.QuadPart - 1;
    char byte = 0;
    DWORD read = 0;
    if (!SetFilePointerEx(file, last, nullptr, FILE_BEGIN) || !ReadFile(file, &byte, 1, &read, nullptr))
        return failure();
    return byte == '\n';
}

} // namespace

std::string SetupProgramLanguage() {
    // The setup program has no pseudo-language: its texts are those it was made with.
    const texts::Language& chosen = texts::Chosen();
    char id[] = "0x0000";
    std::snprintf(id, sizeof id, "0x%04x", unsigned(chosen.pseudo ? texts::English().id : chosen.id));
    return id;
}

std::string Text(DriverKind kind, const LineSettings& settings) {
    bool lan = kind == DriverKind::LAN;
    std::vector<std::string> lines;
    for (const char* line : kHead) {
        if (line) {
            lines.push_back(line);
        } else if (lines.back() == "[Languages]") {
            // The setup program, told not to ask, speaks the language the windows spoke.
            lines.push_back("Default=" + SetupProgramLanguage());
        } else {
            lines.push_back(std::string("HomePage=\"") + kHomePage + "\"");
        }
    }
    lines.push_back(lan ? "DriverType=LAN" : "DriverType=WAN");
    lines.push_back(lan ? "[LANATM]" : "[WANATM]");
    lines.push_back(lan ? "Name=Veltara LAN" : "Name=Veltara WAN");
    // VCI before VPI, in this order in every kind: readers of the file may rely on it. Plain
    // digits, not grouped as the fields show them: the setup program would read "1,000" as 1.
    lines.push_back("VCI=" + std::to_string(settings.vci));
    lines.push_back("VPI=" + std::to_string(settings.vpi));
    Encapsulation encapsulation = kind == DriverKind::PPPoE ? kPppoeEncapsulation : settings.encapsulation;
    lines.push_back("ENCAP=" + std::to_string(encapsulation.code));
    if (!lan) {
        lines.push_back("CreateShortcut=1");
        lines.push_back("Connection=Quarlo-5 Connection");
        lines.push_back("Shortcut=Quarlo-5 Connection");
    }
    for (const char* line : {"[BKCOLOR]", "Red=0", "Green=128", "Blue=128"}) lines.push_back(line);

    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : kLineBreak) + line;
    return text;
}

std::optional<os::Failure> Append(HANDLE file, const std::string& path, DriverKind kind,
                                  const LineSettings& settings) {
    auto endsLine = EndsLine(file, path);
    if (!endsLine) return endsLine.error();
    // Old content without a final line break would otherwise swallow "[Startup]".
    std::string bytes = (*endsLine ? "" : kLineBreak) + Text(kind, settings);

    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr))
        return os::LastFailure(texts::Named(IDS_WRITE, path));
    if (written != bytes.size()) return os::SystemFailure(texts::Named(IDS_WRITE, path), ERROR_WRITE_FAULT);
    // What the setup program reads is on the disk before it starts.
    if (!FlushFileBuffers(file)) return os::LastFailure(texts::Named(IDS_WRITE, path));
    return {};
}

} // namespace answerfile
