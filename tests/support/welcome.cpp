#include "support/welcome.h"

#include "support/temp_folder.h"
#include "support/ui.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace welcome {

std::wstring FailureText(HWND box) {
    const std::wstring text = rig::MessageText(box);
    const std::wstring line = L"\n\nThe log of this installation is ";
    size_t at = text.rfind(line);
    if (at == std::wstring::npos || !text.ends_with(L"."))
        throw std::runtime_error("the message names no log: " + rig::Ascii(text));
    const std::wstring log = text.substr(at + line.size(), text.size() - at - line.size() - 1);
    if (!std::filesystem::is_regular_file(log)) throw std::runtime_error("the message's log is not there");
    return text.substr(0, at);
}

HWND OpenDriverTypeWindow(const rig::Process& program) {
    rig::Click(rig::Child(program.WaitForWindow(L"TForm1"), L"Button", L"Driver Install"));
    return program.WaitForWindow(L"TForm2");
}

HWND ChoosePppoa(const rig::Process& program, HWND driverTypeWindow) {
    rig::Click(rig::Child(driverTypeWindow, L"Button", L"PPPoA"));
    return program.WaitForWindow(L"TForm6");
}

void ConfirmThePreparation(const rig::Process& program) {
    HWND box = program.WaitForMessageBox();
    std::wstring text = rig::MessageText(box);
    if (!text.starts_with(L" Preparing for installation..."))
        throw std::runtime_error("the preparation did not begin: " + rig::Ascii(text));
    rig::Answer(box, IDOK);
    if (!rig::WaitUntil([&] { return !IsWindow(box); }))
        throw std::runtime_error("the message that the preparation begins stayed after OK");
}

std::wstring Program() { return rig::ProgramFolder() + L"..\\unlisted\\welcome.exe"; }

std::wstring NewPackageFolder() { return rig::MakeTempFolder(L"welcome_package_"); }

std::wstring StubProgram() { return rig::ProgramFolder() + L"stub.exe"; }

void PlaceStub(const std::wstring& folder, const std::wstring& name) {
    if (!CopyFileW(StubProgram().c_str(), (folder + name).c_str(), FALSE))
        throw std::runtime_error("could not copy the stub, error " + std::to_string(GetLastError()));
}

StartLog::StartLog() : path_(rig::MakeTempFolder(L"welcome_log_") + L"starts.log") {
    SetEnvironmentVariableW(L"WELCOME_STUB_LOG", path_.c_str());
}

StartLog::~StartLog() { SetEnvironmentVariableW(L"WELCOME_STUB_LOG", nullptr); }

std::vector<Start> StartLog::Read() const {
    std::ifstream file(std::filesystem::path(path_), std::ios::binary);
    std::vector<Start> starts;
    std::string line;
    while (std::getline(file, line)) {
        std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, line.data(), int(line.size()), nullptr, 0), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, line.data(), int(line.size()), wide.data(), int(wide.size()));
        std::wstringstream fields(wide);
        Start start;
        std::getline(fields, start.program, L'\t');
        std::getline(fields, start.folder, L'\t');
        std::getline(fields, start.commandLine);
        starts.push_back(start);
    }
    return starts;
}

std::vector<Start> StartLog::WaitFor(size_t count) const {
    rig::WaitUntil([&] { return Read().size() >= count; });
    return Read();
}

ScopedKey::ScopedKey(HKEY root, const std::wstring& path, const std::wstring& defaultValue)
    : root_(root), path_(path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        throw std::runtime_error("could not create a registry key");
    if (!defaultValue.empty())
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(defaultValue.c_str()),
                       DWORD((defaultValue.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

ScopedKey::~ScopedKey() { RegDeleteTreeW(root_, path_.c_str()); }

} // namespace welcome
