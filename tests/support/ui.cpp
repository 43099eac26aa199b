#include "support/ui.h"

#include <stdexcept>

namespace rig {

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

} // namespace rig
