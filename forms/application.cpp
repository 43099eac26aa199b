#include "forms/application.h"

#include "os/failure.h"
#include "os/text.h"

#include <commctrl.h>
#include <objbase.h>

namespace forms {

TApplication Application;

void TApplication::Initialize() {
    // The shell hands some file types to COM handlers, which need an apartment on this thread.
    // It lasts as long as the process.
    if (HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        FAILED(result))
        throw os::SystemFailure("initialise COM", DWORD(result));
    // Version 5 of the common controls fails the whole call on a flag it does not know (Wine
    // does not check): only the flags below ICC_STANDARD_CLASSES, which version 5 knows.
    constexpr DWORD kClasses = ICC_WIN95_CLASSES;
    static_assert(kClasses < ICC_STANDARD_CLASSES);
    INITCOMMONCONTROLSEX controls{sizeof controls, kClasses};
    if (!InitCommonControlsEx(&controls)) throw os::Failure("Could not load the common controls.");
}

void TApplication::Run() {
    if (!mainForm_) return;
    // The first show takes the show state the program was started with (maximised,
    // minimised); not every system maps SW_SHOWDEFAULT to it, so it is read here.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    mainForm_->Show(startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWNORMAL);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) ProcessMessage(message);
}

int TApplication::MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
    // Task-modal with no owner: every window of the program waits, and the box sits in the
    // middle of the screen.
    return ::MessageBoxW(nullptr, os::Widen(text).c_str(), os::Widen(caption).c_str(), flags | MB_TASKMODAL);
}

void TApplication::ShowException(std::string_view message) { ShowError(message); }

std::string TApplication::Title() const {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    return os::Narrow(name.substr(0, name.find_last_of(L'.')));
}

void ShowMessage(std::string_view text) { Application.MessageBox(text, Application.Title(), MB_OK); }

void ShowError(std::string_view text) { Application.MessageBox(text, Application.Title(), MB_OK | MB_ICONERROR); }

void ProcessMessage(MSG& message) {
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (TForm* form = TForm::FromHandle(root)) {
        if (message.message == WM_KEYDOWN) form->KeyPressed();
        if (IsDialogMessageW(root, &message)) return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

} // namespace forms
