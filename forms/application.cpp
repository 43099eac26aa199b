#include "forms/application.h"

#include "os/failure.h"
#include "os/text.h"

#include <algorithm>
#include <commctrl.h>
#include <objbase.h>

namespace forms {

TApplication Application;

std::optional<os::Failure> TApplication::Initialize() {
    // The shell hands some file types to COM handlers, which need an apartment on this thread.
    // It lasts as long as the process.
    if (HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        FAILED(result))
        return os::SystemFailure(IDS_INITIALISE_COM, DWORD(result));
    // Version 5 of the common controls fails the whole call on a flag it does not know (Wine
    // does not check): only the flags below ICC_STANDARD_CLASSES, which version 5 knows.
    constexpr DWORD kClasses = ICC_WIN95_CLASSES;
    static_assert(kClasses < ICC_STANDARD_CLASSES);
    INITCOMMONCONTROLSEX controls{sizeof controls, kClasses};
    if (!InitCommonControlsEx(&controls)) return os::Failure(IDS_COMMON_CONTROLS);
    return {};
}

void TApplication::Run() {
    if (!mainForm_) return;
    // The first show takes the show state the program was started with (maximised,
    // minimised); not every system maps SW_SHOWDEFAULT to it, so it is read here.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    WORD state = startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWNORMAL;
    // Maximised and minimised without activation are honoured. Any other state, hidden above all,
    // shows the window normally: the system may put the start-up state in place of the first
    // show's, but never of the second's.
    bool honoured = state == SW_SHOWMAXIMIZED || state == SW_SHOWMINNOACTIVE;
    mainForm_->Show(honoured ? state : SW_SHOWNORMAL);
    if (!honoured) mainForm_->Show(SW_SHOWNORMAL);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) ProcessMessage(message);
}

int TApplication::MessageBox(const texts::Message& text, const texts::Message& caption, unsigned flags) {
    auto in = [&](const texts::Language& language) {
        std::string said = text.In(language);
        if (flags & MB_ICONERROR && footnote_) said += "\n\n" + footnote_->In(language);
        return said;
    };
    if (record_)
        record_((unattended_ ? "Message (not shown, nobody is there to read it): " : "Message: ") +
                in(texts::English()));
    if (unattended_) {
        unsigned buttons = flags & MB_TYPEMASK;
        return buttons == MB_OK ? IDOK : buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDCANCEL;
    }
    // Owned by the window that is active, so that closing the box gives activation back to it
    // and not to whatever window comes next, often another program's. With no such window,
    // task-modal: every window of the program waits.
    HWND owner = GetActiveWindow();
    if (owner && !IsWindowVisible(owner)) owner = nullptr;
    return ::MessageBoxW(owner, os::Widen(in(texts::Chosen())).c_str(), os::Widen(caption.Shown()).c_str(),
                         flags | MB_TASKMODAL);
}

void TApplication::KeepRecord(std::function<void(std::string_view)> record, texts::Message footnote) {
    record_ = std::move(record);
    footnote_ = std::move(footnote);
}

void TApplication::ShowException(const std::exception& error) {
    if (auto* failure = dynamic_cast<const os::Failure*>(&error))
        ShowError(failure->Text());
    else
        ShowError(texts::Message::Plain(error.what()));
}

texts::Message TApplication::Title() const {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    return texts::Message::Plain(os::Narrow(name.substr(0, name.find_last_of(L'.'))));
}

void ShowMessage(const texts::Message& text) { Application.MessageBox(text, Application.Title(), MB_OK); }

void ShowError(const texts::Message& text) {
    Application.MessageBox(text, Application.Title(), MB_OK | MB_ICONERROR);
}

void ProcessMessage(MSG& message) {
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (TForm* form = TForm::FromHandle(root)) {
        if (message.message == WM_KEYDOWN) form->KeyPressed();
        if (IsDialogMessageW(root, &message)) return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool WaitServingMessages(HANDLE object, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    const DWORD count = object ? 1 : 0;
    for (;;) {
        // Rounded up: the system's timer may end a wait a little before this clock does.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        // MWMO_INPUTAVAILABLE: messages already queued but not yet read also end the wait.
        DWORD woken = MsgWaitForMultipleObjectsEx(count, &object, DWORD(std::max<long long>(left.count(), 0)),
                                                  QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (count && woken == WAIT_OBJECT_0) return true;
        if (woken == WAIT_TIMEOUT && Clock::now() >= deadline) return false;
        // Only a handle that is no longer one fails a wait.
        Check(woken != WAIT_FAILED, "The wait was given no object to wait for.");
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(int(message.wParam));
                return false;
            }
            ProcessMessage(message);
        }
    }
}

namespace {

// The first window of a thread that a user could switch to: shown, enabled, with a title bar.
BOOL CALLBACK FindSwitchable(HWND window, LPARAM found) noexcept {
    if (!IsWindowVisible(window) || !IsWindowEnabled(window) ||
        (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) != WS_CAPTION)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

} // namespace

void ActivateRunningCopy(const FormLook& mainForm) {
    // Hidden or not, the main form lives as long as the copy.
    // By its class alone: the copy may speak another language.
    HWND main = FindWindowW(os::Widen(mainForm.className).c_str(), nullptr);
    if (!main) return;
    HWND target = nullptr;
    EnumThreadWindows(GetWindowThreadProcessId(main, nullptr), FindSwitchable,
                      reinterpret_cast<LPARAM>(&target));
    if (!target) return;
    // Asynchronous: the copy may be busy, and this program waits for nothing.
    if (IsIconic(target)) ShowWindowAsync(target, SW_RESTORE);
    SetForegroundWindow(target);
}

} // namespace forms
