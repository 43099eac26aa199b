#include "install/log.h"

#include "texts/texts.h"

#include "forms/application.h"
#include "os/access.h"
#include "os/process.h"
#include "os/text.h"
#include "version.h"

#include <type_traits>

namespace install {

namespace {

// What a file already at a given path must be to be appended to: a file of this account's, not a
// link, not a folder, not a second name of a file kept elsewhere.
std::optional<os::Failure> OpenExisting(const std::wstring& path, os::UniqueFile& file) {
    const std::string name = os::Narrow(path);
    HANDLE handle =
        CreateFileW(path.c_str(), FILE_APPEND_DATA | READ_CONTROL | FILE_READ_ATTRIBUTES, FILE_SHARE_READ,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return os::LastFailure(texts::Named(IDS_OPEN_LOG, name));
    os::UniqueFile held(handle);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return os::LastFailure(texts::Named(IDS_READ_LOG, name));
    auto ours = os::OwnedByThisUser(handle);
    if (!ours) return ours.error();
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT) ||
        info.nNumberOfLinks != 1 || !*ours)
        return os::Failure(texts::Named(IDS_LOG_NOT_PLAIN, name), ERROR_FILE_EXISTS);
    file = std::move(held);
    return {};
}

// Makes the folder and those above it that are missing.
void MakeFolders(const std::wstring& folder) {
    size_t end = folder.find_last_of(L'\\');
    // Above a folder in the drive's root, such as C:\logs, there is nothing to make.
    if (end != std::wstring::npos && end > 2) {
        std::wstring parent = folder.substr(0, end);
        if (GetFileAttributesW(parent.c_str()) == INVALID_FILE_ATTRIBUTES) MakeFolders(parent);
    }
    CreateDirectoryW(folder.c_str(), nullptr);
}

// The file made new, or nothing, the reason in the last error.
os::UniqueFile CreateNew(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA | READ_CONTROL | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return os::UniqueFile(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// The number in at least that many digits, zeros in front.
std::string Digits(unsigned number, size_t width) {
    std::string text = std::to_string(number);
    return std::string(text.size() < width ? width - text.size() : 0, '0') + text;
}

std::string Date(const SYSTEMTIME& time) {
    return Digits(time.wYear, 4) + "-" + Digits(time.wMonth, 2) + "-" + Digits(time.wDay, 2);
}

std::string Today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return Date(now);
}

std::string WindowsVersion() {
    // GetVersionEx answers as the manifest lets it; the kernel's own call says what runs.
    using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    auto get =
        os::Lookup<std::remove_pointer_t<RtlGetVersion>>(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    std::string text = "unknown";
    if (get && get(&version) == 0)
        text = std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) + "." +
               std::to_string(version.dwBuildNumber);
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    const char* architecture = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64   ? "x64"
                               : system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ? "x86"
                               : system.wProcessorArchitecture == 12 /* ARM64 */               ? "ARM64"
                                                                                               : "other";
    return text + ", " + architecture;
}

std::string Account() {
    wchar_t name[257] = {};
    DWORD size = 257;
    std::string account = GetUserNameW(name, &size) ? os::Narrow(name) : "unknown";
    if (os::RunsAsSystem()) return account + " (SYSTEM)";
    return account + (os::AdministratorsEnabled() ? " (administrator's rights enabled)" : " (not elevated)");
}

std::string Volume(const std::wstring& folder) {
    wchar_t root[MAX_PATH] = {}, label[MAX_PATH + 1] = {};
    if (!GetVolumePathNameW(folder.c_str(), root, MAX_PATH)) return "unknown";
    if (!GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
        return os::Narrow(root) + ", label unknown (" + os::SystemErrorText(GetLastError()) + ")";
    return os::Narrow(root) + ", label \"" + os::Narrow(label) + "\"";
}

void LastLine(int status) { TheLog().End(status); }

// The lock held while the object lives.
class Exclusive {
public:
    explicit Exclusive(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~Exclusive() { ReleaseSRWLockExclusive(&lock_); }
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;

private:
    SRWLOCK& lock_;
};

} // namespace

Log& TheLog() {
    static Log log;
    return log;
}

std::optional<os::Failure> Log::Open(const std::wstring& path) {
    os::UniqueFile file;
    std::wstring made;
    bool fresh = true;
    if (!path.empty()) {
        DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
        made.resize(length);
        made.resize(GetFullPathNameW(path.c_str(), length, made.data(), nullptr));
        if (made.empty()) return os::LastFailure(texts::Named(IDS_FIND_LOG, os::Narrow(path)));
        if (made.ends_with(L'\\'))
            return os::Failure(texts::Named(IDS_LOG_IS_FOLDER, os::Narrow(made)), ERROR_DIRECTORY);
        MakeFolders(made.substr(0, made.find_last_of(L'\\')));
        file = CreateNew(made);
        if (!file) {
            DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return os::SystemFailure(texts::Named(IDS_MAKE_LOG, os::Narrow(made)), error);
            if (auto failure = OpenExisting(made, file)) return failure;
            fresh = false;
        }
    } else {
        wchar_t folder[MAX_PATH + 1] = {};
        if (os::RunsAsSystem()) {
            GetWindowsDirectoryW(folder, MAX_PATH);
            wcscat(folder, L"\\Temp\\");
        } else if (!GetTempPathW(MAX_PATH + 1, folder)) {
            return os::LastFailure(IDS_FIND_TEMP_FOR_LOG);
        }
        const std::wstring stem = folder + os::Widen("Veltara Quarlo-5 Setup Log " + Today() + " #");
        // A name taken, by an earlier run or anyone, is passed over.
        for (int number = 1; number <= 999 && !file; ++number) {
            made = stem + os::Widen(Digits(number, 3)) + L".txt";
            file = CreateNew(made);
            DWORD error = GetLastError();
            if (!file && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
                return os::SystemFailure(texts::Named(IDS_MAKE_LOG, os::Narrow(made)), error);
        }
        if (!file)
            return os::SystemFailure(texts::Named(IDS_MAKE_LOG, os::Narrow(stem) + "NNN.txt"),
                                     ERROR_FILE_EXISTS);
    }
    // Made new is a file of its own; a system that opens a folder for it, as Wine does, is refused.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info))
        return os::LastFailure(texts::Named(IDS_READ_LOG, os::Narrow(made)));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return os::Failure(texts::Named(IDS_LOG_IS_FOLDER, os::Narrow(made)), ERROR_DIRECTORY);
    file_ = std::move(file);
    path_ = made;
    if (fresh) {
        DWORD written = 0;
        WriteFile(file_.get(), "\xEF\xBB\xBF", 3, &written, nullptr);
    }
    Head();
    forms::Application.KeepRecord([](std::string_view text) { TheLog().Write(text); },
                                  texts::Named(IDS_LOG_FOOTNOTE, os::Narrow(path_)));
    os::BeforeExit(LastLine);
    return {};
}

void Log::Head() {
    const std::wstring program = os::ThisProgramFile();
    const std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);
    Write(std::string("Veltara Quarlo-5 Setup ") + WELCOME_VERSION_TEXT + ", " +
          std::to_string(sizeof(void*) * 8) + "-bit build");
    Write("Windows " + WindowsVersion());
    Write("Command line: " + os::Narrow(GetCommandLineW()));
    Write("Account: " + Account());
    Write("Program folder: " + os::Narrow(folder) + " (volume " + Volume(folder) + ")");
    Write(std::string("Language of the windows: ") + texts::Chosen().englishName + " (" +
          texts::Chosen().tag + ")");
}

void Log::Write(std::string_view text) {
    if (!file_) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::string stamp = Date(now) + " " + Digits(now.wHour, 2) + ":" + Digits(now.wMinute, 2) + ":" +
                              Digits(now.wSecond, 2) + "." + Digits(now.wMilliseconds, 3) + "  ";
    std::string lines;
    size_t start = 0;
    do {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines += stamp + std::string(line) + "\r\n";
        start = end == std::string_view::npos ? end : end + 1;
    } while (start != std::string_view::npos);
    DWORD written = 0;
    // The write alone in turn: nothing in it throws, so a fatal error's last line never waits for
    // a turn that is not given back.
    Exclusive turn(writing_);
    // A log that cannot be written stops nothing.
    WriteFile(file_.get(), lines.data(), DWORD(lines.size()), &written, nullptr);
}

void Log::Failed(const os::Failure& failure) {
    if (failure.Code())
        Write("System code " + std::to_string(failure.Code()) + ": " + os::SystemErrorText(failure.Code()));
}

void Log::End(int exitCode) {
    if (!file_) return;
    Write("Exit code " + std::to_string(exitCode));
    FlushFileBuffers(file_.get());
}

void ShowFailure(const os::Failure& failure) {
    forms::ShowError(failure.Text());
    TheLog().Failed(failure);
}

} // namespace install
