#include "forms/controls.h"

#include "forms/check.h"
#include "forms/picture.h"
#include "forms/scale.h"
#include "os/failure.h"
#include "os/text.h"

#include <algorithm>
#include <commctrl.h>

namespace forms {

namespace {

RECT ToRect(const Rect& r) { return {r.left, r.top, r.left + r.width, r.top + r.height}; }

// What a row shows first: its text in the chosen language, or a field's value.
std::wstring Shown(const ControlRow& row) {
    return os::Widen(row.text ? texts::Load(row.text, texts::Chosen()) : row.value);
}

SIZE Extent(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    return size;
}

int WindowHeight(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

} // namespace

TControl::TControl(const ControlRow& row, const ControlParent& parent, const WindowClass& windowClass)
    : row_(row), design_(parent.rect) {
    Rect r = Scaled(parent.rect, parent.dpi);
    window_ = CreateWindowExW(windowClass.exStyle, windowClass.name, Shown(row).c_str(),
                              WS_CHILD | WS_VISIBLE | windowClass.style, r.left, r.top, r.width, r.height,
                              parent.window, reinterpret_cast<HMENU>(INT_PTR(parent.id)),
                              GetModuleHandleW(nullptr), nullptr);
    if (!window_) throw os::LastFailure(texts::Named(IDS_CREATE_CONTROL, row.name));
}

std::unique_ptr<TControl> MakeControl(const ControlRow& row, const ControlParent& parent) {
    switch (row.kind) {
    case TImage::kKind:
        return std::make_unique<TImage>(row);
    case TBevel::kKind:
        return std::make_unique<TBevel>(row);
    case TLabel::kKind:
        return std::make_unique<TLabel>(row);
    case TSpeedButton::kKind:
        return std::make_unique<TSpeedButton>(row, parent);
    case TButton::kKind:
        return std::make_unique<TButton>(row, parent);
    case TStaticText::kKind:
        return std::make_unique<TStaticText>(row, parent);
    case TEdit::kKind:
        return std::make_unique<TEdit>(row, parent);
    case TComboBox::kKind:
        return std::make_unique<TComboBox>(row, parent);
    case TUpDown::kKind:
        return std::make_unique<TUpDown>(row, parent);
    case TProgressBar::kKind:
        return std::make_unique<TProgressBar>(row, parent);
    }
    Check(false, std::string(row.name) + " is of no kind a form can make.");
    return nullptr;
}

void TControl::ScaleTo(int dpi) {
    bounds_ = ToRect(Scaled(design_, dpi));
    if (window_)
        MoveWindow(window_, bounds_.left, bounds_.top, bounds_.right - bounds_.left,
                   bounds_.bottom - bounds_.top, FALSE);
}

std::string TControl::Text() const {
    int length = GetWindowTextLengthW(window_);
    std::wstring text(length + 1, L'\0');
    text.resize(GetWindowTextW(window_, text.data(), length + 1));
    return os::Narrow(text);
}

TButton::TButton(const ControlRow& row, const ControlParent& parent)
    : TControl(row, parent, {L"Button", BS_PUSHBUTTON | WS_TABSTOP}) {}

TStaticText::TStaticText(const ControlRow& row, const ControlParent& parent)
    : TControl(row, parent, {L"Static", SS_LEFT}) {}

TEdit::TEdit(const ControlRow& row, const ControlParent& parent)
    : TControl(row, parent,
               {L"Edit", DWORD(ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | (row.readOnly ? ES_READONLY : 0)),
                WS_EX_CLIENTEDGE}) {}

TComboBox::TComboBox(const ControlRow& row, const ControlParent& parent)
    : TControl(row, parent, {L"ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP}) {
    for (const Item& item : row.items)
        SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(os::Widen(item.text).c_str()));
    SetWindowTextW(Handle(), Shown(row).c_str());
}

void TComboBox::ScaleTo(int dpi) {
    TControl::ScaleTo(dpi);
    // The closed height is the field height plus a frame, but systems disagree on what
    // CB_GETITEMHEIGHT reports for the field: measure the frame instead.
    auto field = int(SendMessageW(Handle(), CB_GETITEMHEIGHT, WPARAM(-1), 0));
    SendMessageW(Handle(), CB_SETITEMHEIGHT, WPARAM(-1), field);
    int frame = WindowHeight(Handle()) - field;
    SendMessageW(Handle(), CB_SETITEMHEIGHT, WPARAM(-1), Scaled(Row().rect.height, dpi) - frame);
    // Some systems set the list's item height only for owner-drawn lists through the combo box.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    if (Row().itemHeight > 0 && GetComboBoxInfo(Handle(), &parts))
        SendMessageW(parts.hwndList, LB_SETITEMHEIGHT, 0, Scaled(Row().itemHeight, dpi));
}

TProgressBar::TProgressBar(const ControlRow& row, const ControlParent& parent)
    : TControl(row, parent, {PROGRESS_CLASSW, PBS_MARQUEE}) {
    // Version 5 of the common controls has no marquee, and shows an empty bar.
    SendMessageW(Handle(), PBM_SETMARQUEE, TRUE, 0);
}

void TProgressBar::ShowDone(unsigned long long done, unsigned long long whole) {
    constexpr int kSteps = 1000;
    LONG style = GetWindowLongW(Handle(), GWL_STYLE);
    if (style & PBS_MARQUEE) {
        SendMessageW(Handle(), PBM_SETMARQUEE, FALSE, 0);
        SetWindowLongW(Handle(), GWL_STYLE, style & ~PBS_MARQUEE);
        SendMessageW(Handle(), PBM_SETRANGE32, 0, kSteps);
    }
    SendMessageW(Handle(), PBM_SETPOS, whole ? WPARAM(done * kSteps / whole) : kSteps, 0);
}

void TProgressBar::Moving() {
    SetWindowLongW(Handle(), GWL_STYLE, GetWindowLongW(Handle(), GWL_STYLE) | PBS_MARQUEE);
    SendMessageW(Handle(), PBM_SETMARQUEE, TRUE, 0);
}

// No alignment styles: the control keeps its own rectangle and leaves its buddy alone.
TUpDown::TUpDown(const ControlRow& row, const ControlParent& parent)
    : TControl(row, parent, {UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ARROWKEYS}) {
    Check(row.buddy != nullptr, std::string(row.name) + " has no field to drive.");
    auto buddy = std::find_if(parent.made.begin(), parent.made.end(), [&](const auto& control) {
        return row.buddy == std::string_view(control->Row().name);
    });
    Check(buddy != parent.made.end(),
          std::string(row.buddy) + ", the field of " + row.name + ", is not made before it.");
    SendMessageW(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>((*buddy)->Handle()), 0);
    SendMessageW(Handle(), UDM_SETRANGE32, row.min, row.max);
    SetPosition(row.position);
}

int TUpDown::Position() const {
    // The error flag only says that the field's text no longer parses, as after a change of the
    // digit-group separator; the position returned is still the control's own.
    return int(SendMessageW(Handle(), UDM_GETPOS32, 0, 0));
}

void TUpDown::SetPosition(int position) { SendMessageW(Handle(), UDM_SETPOS32, 0, position); }

TSpeedButton::TSpeedButton(const ControlRow& row, const ControlParent& parent)
    : TControl(row, parent, {L"Button", BS_OWNERDRAW | WS_TABSTOP}) {}

void TSpeedButton::ScaleTo(int dpi) {
    TControl::ScaleTo(dpi);
    glyph_ = LoadPicture(Row().picture, dpi);
}

bool TSpeedButton::Draw(const DRAWITEMSTRUCT& item, bool showFocus) const {
    RECT face = item.rcItem;
    bool pressed = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, &face, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(item.hDC, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT glyph = face;
    if (pressed) OffsetRect(&glyph, 1, 1);
    DrawPicture(item.hDC, glyph_, glyph);
    if ((item.itemState & ODS_FOCUS) && showFocus) {
        RECT focus = face;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(item.hDC, &focus);
    }
    return true;
}

void TImage::ScaleTo(int dpi) {
    TControl::ScaleTo(dpi);
    picture_ = LoadPicture(Row().picture, dpi);
}

RECT TImage::Bounds() const {
    RECT origin = TControl::Bounds();
    SIZE size = PictureSize(picture_);
    return {origin.left, origin.top, origin.left + size.cx, origin.top + size.cy};
}

void TImage::Paint(HDC dc) const { DrawPicture(dc, picture_, Bounds()); }

bool TLabel::InLatinLetters() const {
    const std::wstring text = Shown(Row());
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
}

std::vector<std::wstring> TLabel::Lines(HDC dc) const {
    // At spaces only: a label breaks between words, never inside one, in any script.
    const std::wstring text = Shown(Row());
    const LONG width = Bounds().right - Bounds().left;
    std::vector<std::wstring> lines;
    for (size_t start = 0; start <= text.size();) {
        size_t end = std::min(text.find(L' ', start), text.size());
        std::wstring word = text.substr(start, end - start);
        std::wstring joined = lines.empty() ? word : lines.back() + L" " + word;
        if (!lines.empty() && Extent(dc, joined).cx <= width)
            lines.back() = joined;
        else
            lines.push_back(word);
        start = end + 1;
    }
    return lines;
}

RECT TLabel::TextBounds(HDC dc) const {
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    LONG width = 0;
    const std::vector<std::wstring> lines = Lines(dc);
    for (const std::wstring& line : lines) width = std::max(width, Extent(dc, line).cx);
    SelectObject(dc, old);
    const RECT room = Bounds();
    const LONG height = LONG(lines.size()) * metrics.tmHeight;
    const LONG left = Row().align == Align::Right ? room.right - width : room.left;
    const LONG top = Row().fromTop ? room.top : room.top + (room.bottom - room.top - height) / 2;
    return {left, top, left + width, top + height};
}

void TLabel::Paint(HDC dc) const {
    const RECT laid = TextBounds(dc);
    HGDIOBJ old = SelectObject(dc, font_);
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF colour = SetTextColor(dc, Row().colour);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    LONG top = laid.top;
    for (const std::wstring& line : Lines(dc)) {
        RECT box{laid.left, top, laid.right, top + metrics.tmHeight};
        DrawTextW(dc, line.c_str(), int(line.size()), &box,
                  DT_SINGLELINE | DT_NOPREFIX | (Row().align == Align::Right ? DT_RIGHT : DT_LEFT));
        top += metrics.tmHeight;
    }
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

void TBevel::Paint(HDC dc) const {
    RECT box = Bounds();
    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
}

} // namespace forms
