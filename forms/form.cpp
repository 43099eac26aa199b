#include "forms/form.h"

#include "forms/application.h"
#include "os/failure.h"
#include "os/process.h"
#include "os/text.h"

#include <algorithm>
#include <commctrl.h>
#include <exception>
#include <iterator>
#include <map>
#include <utility>

namespace forms {

namespace {

constexpr int kFirstControlId = 100; // clear of IDOK and IDCANCEL, which dialog keys send
// What a push button draws around its text, in design pixels: its edges and focus rectangle.
constexpr int kButtonEdges = 8;
constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kDialogFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// WM_GETDPISCALEDSIZE, which the headers hide below Windows 10.
constexpr UINT kGetDpiScaledSize = 0x02E4;

void RegisterClassFor(const FormLook& form, WNDPROC procedure) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    std::wstring name = os::Widen(form.className);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, name.c_str(), &existing)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name.c_str();
    if (!RegisterClassExW(&windowClass))
        throw os::LastFailure(texts::Named(IDS_REGISTER_CLASS, form.className));
}

// The window the others are centred by: the main form's, once there is one.
HWND FrontWindow() {
    TForm* front = Application.MainForm();
    return front ? front->Handle() : nullptr;
}

bool HighContrast() {
    HIGHCONTRASTW settings{};
    settings.cbSize = sizeof settings;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof settings, &settings, 0) &&
           (settings.dwFlags & HCF_HIGHCONTRASTON);
}

struct ThreadWindows {
    std::vector<HWND> windows;
    std::exception_ptr failure; // carried past the system's frames, not thrown through them
};

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM list) noexcept {
    auto& found = *reinterpret_cast<ThreadWindows*>(list);
    try {
        if (IsWindowVisible(window) && IsWindowEnabled(window)) found.windows.push_back(window);
        return TRUE;
    } catch (...) {
        found.failure = std::current_exception();
        return FALSE;
    }
}

// This thread's top-level windows that are shown and enabled.
std::vector<HWND> EnabledWindows() {
    ThreadWindows found;
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&found));
    if (found.failure) std::rethrow_exception(found.failure);
    return std::move(found.windows);
}

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM found) noexcept {
    if (!IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

bool AnyWindowVisible() {
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) noexcept {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceExists(const wchar_t* face) {
    // Asked for each font of each form: the system's fonts are enumerated once a face.
    static std::map<std::wstring, bool> known;
    if (auto it = known.find(face); it != known.end()) return it->second;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    known.emplace(face, found);
    return found;
}

// The face a text of the chosen language is drawn in: the one a layout names where that has the
// language's letters (or where the text is in Latin letters alone), else the first of the
// language's own that this system has, else the system's message font.
std::wstring LanguageFace(const Font& font, int dpi, bool latin) {
    const texts::Language& language = texts::Chosen();
    if (language.faces.empty() || latin) {
        std::wstring named = os::Widen(FaceAt(font.name, dpi));
        return font.fallback && !FaceExists(named.c_str()) ? os::Widen(font.fallback) : named;
    }
    for (const wchar_t* own : language.faces)
        if (FaceExists(own)) return own;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMessageFont.lfFaceName;
}

// An exception that reached a window procedure: shown, and the program goes on, unless it has
// no window left on screen, when the user could neither go on nor end it.
void ReportFailure(const std::exception& error) {
    Application.ShowException(error);
    if (!AnyWindowVisible()) os::Exit(1);
}

} // namespace

TForm::TForm(const FormLook& form, std::span<const ControlRow> layout)
    : look_(form), layout_(layout), highContrast_(HighContrast()) {
    RegisterClassFor(form, Procedure);
    // Made on the screen it will show on, at that screen's scale: a window takes the dpi of the
    // screen it is made on.
    HMONITOR monitor = MonitorOf(FrontWindow());
    dpi_ = MonitorDpi(monitor);
    // Measured with the contents: a window never shown needs no fonts. Until then, the design's.
    for (const ControlRow& row : layout_) room_.rects.push_back(row.rect);
    room_.clientWidth = look_.clientWidth;
    RECT frame = CentredFrame(ScaledClient(dpi_), FrameStyle(), dpi_, monitor);
    // The window procedure takes ownership of the handle at WM_NCCREATE.
    if (!CreateWindowExW(0, os::Widen(form.className).c_str(),
                         os::Widen(texts::Load(form.caption, texts::Chosen())).c_str(), FrameStyle(),
                         frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                         nullptr, GetModuleHandleW(nullptr), this))
        throw os::LastFailure(texts::Named(IDS_CREATE_WINDOW, form.className));
}

void TForm::CreateContents() {
    if (contentsCreated_) return;
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconId));
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    hints_.emplace(Handle(), look_.className);
    try {
        CreateControls();
    } catch (...) {
        // A half-made form is never shown: the next show starts over.
        controls_.clear();
        while (HWND child = GetWindow(Handle(), GW_CHILD)) DestroyWindow(child);
        hints_.reset();
        throw;
    }
    contentsCreated_ = true;
}

TForm::~TForm() {
    // The window goes first, while everything its messages touch is still alive.
    hints_.reset();
    window_.reset();
}

void TForm::CreateControls() {
    std::vector<const ControlRow*> rows;
    for (const ControlRow& row : layout_) rows.push_back(&row);
    // Windows are created in tab order, which makes it their z-order and focus order too.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ControlRow* a, const ControlRow* b) { return a->tabOrder < b->tabOrder; });
    room_ = MeasureRoom();
    if (room_.clientWidth != look_.clientWidth) {
        SIZE size = WindowSize(ScaledClient(dpi_), FrameStyle(), dpi_);
        SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    int id = kFirstControlId;
    for (const ControlRow* row : rows) {
        controls_.push_back(
            MakeControl(*row, {Handle(), id++, dpi_, room_.rects[size_t(row - layout_.data())], controls_}));
        if (controls_.back()->Handle()) hints_->Add(*controls_.back());
    }
    LayOut();
}

Room TForm::MeasureRoom() {
    std::vector<int> widths;
    HDC screen = GetDC(nullptr);
    for (const ControlRow& row : layout_) {
        // Buttons and labels of the form's own kinds widen; a painted label wraps in its rect.
        if (!row.text || (row.kind != Kind::Button && row.kind != Kind::StaticText)) {
            widths.push_back(0);
            continue;
        }
        HGDIOBJ old = SelectObject(screen, FontFor(row.font.name ? row.font : look_.font));
        const std::wstring text = os::Widen(texts::Load(row.text, texts::Chosen()));
        RECT laid{};
        DrawTextW(screen, text.c_str(), -1, &laid, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        SelectObject(screen, old);
        widths.push_back(laid.right + (row.kind == Kind::Button ? Scaled(kButtonEdges, dpi_) : 0));
    }
    ReleaseDC(nullptr, screen);
    Room room = MakeRoom(layout_, look_.clientWidth, dpi_, widths);
    room.dpi = dpi_;
    return room;
}

// Fonts, sizes, places and pictures for the form's dpi, the hints and the small icon too:
// when the controls are made, and again when the window moves to a screen of another scale.
// (Some systems also give a new up-down a width of its own, which this undoes.)
void TForm::LayOut() {
    // The small icon drawn for its size at this scale, not the large one shrunk. A program
    // without the icon (a test host) keeps the system's, as for the large one.
    int iconSize = SystemMetric(SM_CXSMICON, dpi_);
    os::UniqueIcon smallIcon(static_cast<HICON>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, iconSize, iconSize, 0)));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
    smallIcon_ = std::move(smallIcon);
    hints_->ScaleTo(dpi_);
    // The fonts of another scale go once every control has its new one; when a step fails, some
    // controls still use them, so they stay. Those of this scale serve on.
    std::vector<MadeFont> previous;
    if (!fonts_.empty() && fonts_.front().dpi != dpi_) previous = std::exchange(fonts_, {});
    try {
        if (room_.dpi != dpi_) room_ = MeasureRoom();
        for (const auto& control : controls_) {
            const ControlRow& row = control->Row();
            control->SetDesignRect(room_.rects[size_t(&row - layout_.data())]);
            const Font& font = row.font.name ? row.font : look_.font;
            if (HWND window = control->Handle())
                SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(font)), FALSE);
            else if (auto* label = dynamic_cast<TLabel*>(control.get()))
                label->SetFont(FontFor(font, label->InLatinLetters()));
            control->ScaleTo(dpi_);
        }
    } catch (...) {
        std::move(previous.begin(), previous.end(), std::back_inserter(fonts_));
        throw;
    }
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm::ChangeDpi(int dpi, const RECT& suggested) {
    // Laid out for it already, when shown on that screen before the system moved the window's
    // scale along: the suggestion, scaled from the old, would be too large or too small.
    if (dpi == dpi_) return;
    dpi_ = dpi;
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (contentsCreated_) LayOut();
}

HFONT TForm::FontFor(const Font& font, bool latin) {
    for (const MadeFont& made : fonts_)
        if (std::string_view(made.font.name) == font.name && made.font.points == font.points &&
            made.font.bold == font.bold && made.font.pixels == font.pixels &&
            made.font.weight == font.weight && made.latin == latin)
            return made.handle.get();
    HFONT handle =
        CreateFontW(FontHeight(font, dpi_), 0, 0, 0,
                    font.weight ? font.weight
                    : font.bold ? FW_BOLD
                                : FW_NORMAL,
                    FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, LanguageFace(font, dpi_, latin).c_str());
    if (!handle) throw os::LastFailure(texts::Named(IDS_CREATE_FONT, font.name));
    fonts_.push_back({font, latin, dpi_, os::UniqueFont(handle)});
    return handle;
}

const ControlRow* TForm::FindRow(std::string_view name) const {
    for (const ControlRow& row : layout_)
        if (name == row.name) return &row;
    return nullptr;
}

const ControlRow& TForm::BindRow(std::string_view name, Kind kind, std::source_location where) const {
    const ControlRow* row = FindRow(name);
    Check(row != nullptr, "No control " + std::string(name) + " in " + look_.className + " to bind.", where);
    Check(row->kind == kind,
          "The control " + std::string(name) + " in " + look_.className + " is of another kind.", where);
    return *row;
}

TControl& TForm::ControlOf(const ControlRow& row) {
    CreateContents();
    // Made contents have a control for every row.
    return **std::find_if(controls_.begin(), controls_.end(),
                          [&](const auto& c) { return &c->Row() == &row; });
}

void TForm::Bind(std::string_view button, Handler handler, std::source_location where) {
    const ControlRow* row = FindRow(button);
    Check(row && IsButton(row->kind),
          "No button " + std::string(button) + " in " + look_.className + " to bind a handler to.", where);
    bool bound =
        std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.row == row; });
    Check(!bound, std::string(button) + " in " + look_.className + " has a handler already.", where);
    bindings_.push_back({row, handler});
}

void TForm::CheckBindings() const {
    for (const ControlRow& row : layout_) {
        if (!IsButton(row.kind)) continue;
        bool bound =
            std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.row == &row; });
        Check(bound, std::string(row.name) + " in " + look_.className + " has no click handler.");
    }
}

const TControl* TForm::FromWindow(HWND child) const {
    for (const auto& control : controls_)
        if (control->Handle() && (control->Handle() == child || IsChild(control->Handle(), child)))
            return control.get();
    return nullptr;
}

void TForm::KeyPressed() {
    if (keyboardUsed_) return;
    keyboardUsed_ = true;
    if (HWND focus = GetFocus()) InvalidateRect(focus, nullptr, FALSE);
}

TForm* TForm::FromHandle(HWND window) {
    if (!window || GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(Procedure))
        return nullptr;
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void TForm::Show(int showCommand) {
    CreateContents();
    if (!IsWindowVisible(Handle())) Place();
    ShowWindow(Handle(), showCommand);
    UpdateWindow(Handle());
}

void TForm::Place() {
    HMONITOR monitor = MonitorOf(FrontWindow());
    if (int dpi = MonitorDpi(monitor); dpi != dpi_) {
        dpi_ = dpi;
        LayOut();
    }
    RECT frame = CentredFrame(ScaledClient(dpi_), FrameStyle(), dpi_, monitor);
    SetWindowPos(Handle(), nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Hide() { ShowWindow(Handle(), SW_HIDE); }

void TForm::ShowInPlaceOf(TForm* other) {
    Show();
    SetForegroundWindow(Handle());
    if (other) other->Hide();
}

DWORD TForm::FrameStyle() const { return look_.dialog ? kDialogFrameStyle : kFrameStyle; }

void TForm::ShowModal(TForm* inPlaceOf) {
    // Made before anything changes, so a failure to make it changes nothing.
    CreateContents();
    // Undone on every way out.
    struct Undo {
        TForm& form;
        std::vector<HWND> disabled;
        ~Undo() {
            form.inModalLoop_ = false;
            for (HWND window : disabled) EnableWindow(window, TRUE);
            form.Hide();
        }
    } undo{*this, EnabledWindows()};
    for (HWND window : undo.disabled) EnableWindow(window, FALSE);

    modalDone_ = false;
    inModalLoop_ = true;
    ShowInPlaceOf(inPlaceOf);
    MSG message{};
    while (!modalDone_) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            PostQuitMessage(int(message.wParam));
            break;
        }
        ProcessMessage(message);
    }
}

LRESULT CALLBACK TForm::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = os::UniqueWindow(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        EnableFrameScaling(window);
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (!form || message == WM_NCCREATE || message == WM_NCDESTROY)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return form->OnMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        ReportFailure(error);
    } catch (...) {
        ReportFailure(os::Failure(IDS_UNEXPECTED_ERROR));
    }
    return 0;
}

LRESULT TForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Esc, which the dialog keys send as IDCANCEL.
        if (look_.dialog && LOWORD(wParam) == IDCANCEL && !lParam) {
            Close();
            return 0;
        }
        // A handler that starts a program or shows a box serves messages meanwhile, and a second
        // click then would run it twice: clicks that come while one runs are dropped.
        if (HIWORD(wParam) == BN_CLICKED && lParam && !clicking_) {
            const TControl* control = FromWindow(reinterpret_cast<HWND>(lParam));
            for (const Binding& binding : bindings_)
                if (control && binding.row == &control->Row()) {
                    clicking_ = true;
                    struct Busy {
                        bool& flag;
                        ~Busy() { flag = false; }
                    } busy{clicking_};
                    (this->*binding.handler)();
                }
        }
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(Handle(), &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(FaceColours().background));
        return 1;
    }
    case WM_SETTINGCHANGE:
        if (bool on = HighContrast(); on != highContrast_) {
            highContrast_ = on;
            RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        break;
    case WM_SYSCOLORCHANGE:
        // The common controls keep the system's colours and learn of a change only from this.
        for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, WM_SYSCOLORCHANGE, wParam, lParam);
        break;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const TControl* control = FromWindow(item.hwndItem);
        if (control && control->Draw(item, keyboardUsed_)) return TRUE;
        break;
    }
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(
            ColourStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    case WM_SETCURSOR:
        if (HandleSetCursor(reinterpret_cast<HWND>(wParam))) return TRUE;
        break;
    case WM_ACTIVATE:
        Activate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case kGetDpiScaledSize:
        // Asked before WM_DPICHANGED (Windows 10 1703 and later): the size the form takes at the
        // new scale, to the pixel, in place of the present size scaled. A maximised window keeps
        // the system's.
        if (IsZoomed(Handle())) break;
        *reinterpret_cast<SIZE*>(lParam) = WindowSize(ScaledClient(int(wParam)), FrameStyle(), int(wParam));
        return TRUE;
    case WM_DPICHANGED:
        // Moved to a screen of another scale; the system suggests the window's new place.
        ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    }
    return DefWindowProcW(Handle(), message, wParam, lParam);
}

void TForm::Close() {
    if (inModalLoop_)
        modalDone_ = true;
    else if (Application.MainForm() == this)
        PostQuitMessage(0);
    else
        Hide();
}

void TForm::Paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Handle(), &paint);
    // Ended when a control fails to paint too: a window left invalid would be painted, and the
    // failure reported, again and again.
    struct Ending {
        HWND window;
        PAINTSTRUCT& paint;
        ~Ending() { EndPaint(window, &paint); }
    } ending{Handle(), paint};
    for (const auto& control : controls_) control->Paint(dc);
}

void TForm::Activate(bool active) {
    if (!active) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
        return;
    }
    HWND target =
        lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (target) SetFocus(target);
}

bool TForm::HandleSetCursor(HWND child) {
    const TControl* control = FromWindow(child);
    if (!control || control->Row().cursor != Cursor::HandPoint) return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

Colours TForm::FaceColours() const {
    // The designed look pairs colours that no scheme designs together, which a high-contrast
    // scheme can make unreadable: there, the pair it designs for faces.
    if (highContrast_) return {COLOR_BTNTEXT, COLOR_BTNFACE};
    return {COLOR_WINDOWTEXT, look_.face == Face::InactiveBorder ? COLOR_INACTIVEBORDER : COLOR_BTNFACE};
}

HBRUSH TForm::ColourStatic(HDC dc, HWND child) {
    Colours colours = FaceColours();
    if (const TControl* control = FromWindow(child)) colours = control->ColoursOn(colours);
    SetBkColor(dc, GetSysColor(colours.background));
    SetTextColor(dc, GetSysColor(colours.text));
    return GetSysColorBrush(colours.background);
}

} // namespace forms
