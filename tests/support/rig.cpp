#include "support/rig.h"

#include <aclapi.h>
#include <cstring>
#include <sddl.h>
#include <stdexcept>
#include <thread>
#include <winioctl.h>

namespace rig {

namespace {

// The mount-point form of the reparse data, which the SDK keeps in a driver header.
struct MountPoint {
    DWORD tag;
    WORD dataLength, reserved;
    WORD substituteOffset, substituteLength, printOffset, printLength;
    wchar_t paths[2 * MAX_PATH + 8];
};

bool MakeJunction(const std::wstring& link, const std::wstring& target) {
    std::wstring substitute = L"\\??\\" + target;
    if (substitute.size() + target.size() + 2 > std::size(MountPoint{}.paths)) return false;
    MountPoint point{};
    point.tag = IO_REPARSE_TAG_MOUNT_POINT;
    point.substituteLength = WORD(substitute.size() * sizeof(wchar_t));
    point.printOffset = WORD(point.substituteLength + sizeof(wchar_t));
    point.printLength = WORD(target.size() * sizeof(wchar_t));
    substitute.copy(point.paths, substitute.size());
    target.copy(point.paths + substitute.size() + 1, target.size());
    point.dataLength = WORD(8 + point.printOffset + point.printLength + sizeof(wchar_t));

    if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
    HANDLE folder = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned = 0;
    bool made = folder != INVALID_HANDLE_VALUE &&
                DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &point, point.dataLength + 8, nullptr, 0,
                                &returned, nullptr);
    if (folder != INVALID_HANDLE_VALUE) CloseHandle(folder);
    if (!made) RemoveDirectoryW(link.c_str());
    return made;
}

// Wine cannot make junctions, but shows a Unix symbolic link as one; and it starts Unix programs
// as it starts Windows ones. Elsewhere this does nothing. Does not wait.
void RunOnUnixSide(const char* program, const wchar_t* options, const std::vector<std::wstring>& paths) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    using DosName = wchar_t*(CDECL*)(const char*);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    // Through void(*)(), the type-erased function pointer, as GetProcAddress results are used.
    using Erased = void (*)();
    auto find = [&](const char* name) { return reinterpret_cast<Erased>(GetProcAddress(kernel, name)); };
    auto unixName = reinterpret_cast<UnixName>(find("wine_get_unix_file_name"));
    auto dosName = reinterpret_cast<DosName>(find("wine_get_dos_file_name"));
    if (!unixName || !dosName) return;
    wchar_t* dosProgram = dosName(program);
    if (!dosProgram) return;
    std::wstring commandLine = L"\"" + std::wstring(dosProgram) + L"\" " + options;
    HeapFree(GetProcessHeap(), 0, dosProgram);
    for (const std::wstring& path : paths) {
        char* name = unixName(path.c_str());
        if (!name) return;
        commandLine += L" \"" + std::wstring(name, name + strlen(name)) + L"\"";
        HeapFree(GetProcessHeap(), 0, name);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

bool IsLink(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace

std::string Ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

bool WaitUntil(const std::function<bool()>& condition, Duration timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

Process::Process(const std::wstring& program, const std::wstring& currentFolder,
                 std::optional<WORD> showState, const std::wstring& arguments) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showState) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = *showState;
    }
    std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    // Under load, Wine now and then fails a start with ERROR_INTERNAL_ERROR and then starts the
    // same program fine: a few tries, so that this says nothing about the program under test.
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           currentFolder.c_str(), &startup, &info_))
            return;
        DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 3)
            throw std::runtime_error("could not start " + Ascii(program) + ", error " +
                                     std::to_string(error));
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
        if (owner == Id() && ClassName(window) == className) found.push_back(window);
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
    return WaitForInputIdle(info_.hProcess, DWORD(timeout.count())) == 0;
}

std::optional<DWORD> Process::WaitForExit(Duration timeout) const {
    if (WaitForSingleObject(info_.hProcess, DWORD(timeout.count())) != WAIT_OBJECT_0) return {};
    DWORD status = 0;
    GetExitCodeProcess(info_.hProcess, &status);
    return status;
}

bool InFront(HWND window) {
    return WaitUntil([&] { return GetForegroundWindow() == window; });
}

HWND WaitForAnyWindow(const std::wstring& className, const std::wstring& caption, Duration timeout) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            found = FindWindowW(className.c_str(), caption.c_str());
            return found && IsWindowVisible(found);
        },
        timeout);
    if (!found) throw std::runtime_error("no window \"" + Ascii(caption) + "\" appeared");
    return found;
}

std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring Text(HWND window) {
    // WM_GETTEXT reaches the control itself, also in another process.
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 5000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                        5000, &copied);
    text.resize(copied);
    return text;
}

SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

RECT RectInParent(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

HWND Child(HWND parent, const std::wstring& className, const std::wstring& text) {
    for (HWND child : Children(parent))
        if (ClassName(child) == className && Text(child) == text) return child;
    throw std::runtime_error("no " + Ascii(className) + " control \"" + Ascii(text) + "\"");
}

HWND NthChild(HWND parent, const std::wstring& className, int index) {
    for (HWND child : Children(parent))
        if (ClassName(child) == className && index-- == 0) return child;
    throw std::runtime_error("too few " + Ascii(className) + " controls");
}

// Posted, not sent: the handler behind it may run a modal loop for a long time.
void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void CloseThroughFrame(HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

std::wstring MessageText(HWND box) {
    constexpr int kMessageBoxTextId = 0xFFFF;
    return Text(GetDlgItem(box, kMessageBoxTextId));
}

void Answer(HWND box, int buttonId) {
    HWND button = GetDlgItem(box, buttonId);
    if (!button) throw std::runtime_error("the message box has no button " + std::to_string(buttonId));
    Click(button);
}

void SaveScreenshot(HWND window, const std::wstring& path) {
    RECT rect{};
    GetWindowRect(window, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    DWORD imageSize = DWORD(((width * 3 + 3) & ~3) * height);
    BITMAPFILEHEADER header{0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageSize), 0,
                            0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    bool ok = file != INVALID_HANDLE_VALUE && WriteFile(file, &header, sizeof header, &written, nullptr) &&
              WriteFile(file, &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr) &&
              WriteFile(file, pixels, imageSize, &written, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!ok) throw std::runtime_error("could not write the screenshot " + Ascii(path));
}

FolderLink::FolderLink(const std::wstring& link, const std::wstring& target) : link_(link) {
    if (GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("something is in the way of a link at " + Ascii(link));
    if (MakeJunction(link, target)) return;
    // Wine does not wait for the Unix programs it starts.
    RunOnUnixSide("/bin/ln", L"-s", {target, link});
    if (!WaitUntil([&] { return IsLink(link); }))
        throw std::runtime_error("could not make a link at " + Ascii(link));
}

FolderLink::~FolderLink() {
    // A junction goes as an empty folder does; Wine's stand-in goes on the Unix side.
    if (RemoveDirectoryW(link_.c_str())) return;
    RunOnUnixSide("/bin/rm", L"-f", {link_});
    WaitUntil([&] { return GetFileAttributesW(link_.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) throw std::runtime_error("could not read an account");
    std::wstring copy = text;
    LocalFree(text);
    return copy;
}

std::wstring UserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    alignas(TOKEN_USER) BYTE user[256] = {};
    DWORD size = 0;
    bool read = GetTokenInformation(token, TokenUser, user, sizeof user, &size);
    CloseHandle(token);
    if (!read) throw std::runtime_error("could not read this user");
    return SidText(reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
}

bool GiveToAnotherUser(const std::wstring& path) {
    auto ownedByUser = [&] {
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                  nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
            return true;
        bool same = SidText(owner) == UserSid();
        LocalFree(descriptor);
        return same;
    };
    RunOnUnixSide("/bin/chown", L"nobody", {path});
    return WaitUntil([&] { return !ownedByUser(); }, 5s);
}

std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"); }

std::wstring MakeTempFolder(const std::wstring& prefix) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    for (unsigned attempt = GetTickCount();; ++attempt) {
        std::wstring folder =
            temp + prefix + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(attempt);
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder + L"\\";
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("could not make a temporary folder, error " +
                                     std::to_string(GetLastError()));
    }
}

} // namespace rig
