#include "support/process.h"

#include "support/ui.h"
#include "texts/texts.h"

#include <stdexcept>
#include <tlhelp32.h>
#include <winternl.h>

namespace rig {

Process::Process(const std::wstring& program, const std::wstring& currentFolder,
                 std::optional<WORD> showState, const std::wstring& arguments, const std::wstring& output,
                 DWORD flags, HANDLE token) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showState) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = *showState;
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!output.empty()) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        file = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0,
                           nullptr);
        if (file == INVALID_HANDLE_VALUE)
            throw std::runtime_error("could not make " + Ascii(output) + ", error " +
                                     std::to_string(GetLastError()));
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = file;
    }
    std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    // The cases read the program's English texts: on a Windows that speaks another language, the
    // program is told to speak English, unless the case chose a language itself.
    if (program.ends_with(L"welcome.exe") && arguments.find(L"/lang") == std::wstring::npos &&
        &texts::UsersLanguage() != &texts::English())
        commandLine += L" /lang=en";
    // Under load, Wine now and then fails a start with ERROR_INTERNAL_ERROR and then starts the
    // same program fine: a few tries, so that this says nothing about the program under test.
    for (int attempt = 1;; ++attempt) {
        bool started =
            token ? CreateProcessAsUserW(token, program.c_str(), commandLine.data(), nullptr, nullptr,
                                         !output.empty(), flags, nullptr, currentFolder.c_str(), &startup,
                                         &info_)
                  : CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, !output.empty(),
                                   flags, nullptr, currentFolder.c_str(), &startup, &info_);
        DWORD error = GetLastError();
        if (started || error != ERROR_INTERNAL_ERROR || attempt == 3) {
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
            if (started) return;
            throw StartFailure("could not start " + Ascii(program) + ", error " + std::to_string(error),
                               error);
        }
        Sleep(200);
    }
}

Process::~Process() {
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(info_.hProcess, 255);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

std::vector<HWND> Process::Windows(const std::wstring& className) const {
    std::vector<HWND> found;
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == Id() && (className.empty() || ClassName(window) == className)) found.push_back(window);
    }
    return found;
}

HWND Process::WaitForWindow(const std::wstring& className, bool visible, Duration timeout) const {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : Windows(className))
                if (!visible || IsWindowVisible(window)) found = window;
            return found != nullptr;
        },
        timeout);
    if (!found) throw std::runtime_error("no window of class " + Ascii(className) + " appeared");
    return found;
}

HWND Process::WaitForMessageBox(Duration timeout) const { return WaitForWindow(L"#32770", true, timeout); }

bool Process::WaitForIdle(Duration timeout) const {
    return WaitForInputIdle(info_.hProcess, DWORD(Bound(timeout).count())) == 0;
}

std::optional<DWORD> Process::WaitForExit(Duration timeout) const {
    if (WaitForSingleObject(info_.hProcess, DWORD(Bound(timeout).count())) != WAIT_OBJECT_0) return {};
    DWORD status = 0;
    GetExitCodeProcess(info_.hProcess, &status);
    return status;
}

std::vector<std::wstring> ChildCommandLines(DWORD parent) {
    std::vector<std::wstring> lines;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != parent) continue;
        HANDLE child = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, entry.th32ProcessID);
        PROCESS_BASIC_INFORMATION basic{};
        PEB peb{};
        RTL_USER_PROCESS_PARAMETERS parameters{};
        std::wstring line(1024, L'\0');
        if (child &&
            NtQueryInformationProcess(child, ProcessBasicInformation, &basic, sizeof basic, nullptr) == 0 &&
            ReadProcessMemory(child, basic.PebBaseAddress, &peb, sizeof peb, nullptr) &&
            ReadProcessMemory(child, peb.ProcessParameters, &parameters, sizeof parameters, nullptr) &&
            parameters.CommandLine.Length < line.size() * sizeof(wchar_t) &&
            ReadProcessMemory(child, parameters.CommandLine.Buffer, line.data(),
                              parameters.CommandLine.Length, nullptr)) {
            line.resize(parameters.CommandLine.Length / sizeof(wchar_t));
            lines.push_back(line);
        }
        if (child) CloseHandle(child);
    }
    CloseHandle(snapshot);
    return lines;
}

std::wstring ThisProgram() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path;
}

std::wstring ProgramFolder() {
    std::wstring path = ThisProgram();
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

} // namespace rig
