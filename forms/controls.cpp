#include "forms/controls.h"

#include "forms/picture.h"
#include "forms/scale.h"
#include "os/failure.h"
#include "os/text.h"

#include <commctrl.h>

namespace forms {

namespace {

SIZE PictureSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

// Copies the picture centred in the target rectangle, leaving out the pixels that have the
// colour of its bottom-left pixel, which LoadPicture makes see-through.
void DrawTransparent(HDC dc, HBITMAP bitmap, const RECT& target) {
    SIZE size = PictureSize(bitmap);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    int left = target.left + (target.right - target.left - size.cx) / 2;
    int top = target.top + (target.bottom - target.top - size.cy) / 2;
    int saved = SaveDC(dc);
    IntersectClipRect(dc, target.left, target.top, target.right, target.bottom);
    // GDI's own export: AlphaBlend would bring in msimg32.dll, which the loader looks for in the
    // program's folder first.
    GdiAlphaBlend(dc, left, top, size.cx, size.cy, memory, 0, 0, size.cx, size.cy,
                  {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    RestoreDC(dc, saved);
    SelectObject(memory, old);
    DeleteDC(memory);
}

RECT ToRect(const Rect& r) { return {r.left, r.top, r.left + r.width, r.top + r.height}; }

} // namespace

void TControl::ScaleTo(int dpi) {
    Rect r = Scaled(row_.rect, dpi);
    MoveWindow(window_, r.left, r.top, r.width, r.height, FALSE);
}

std::string TControl::Text() const {
    int length = GetWindowTextLengthW(window_);
    std::wstring text(length + 1, L'\0');
    text.resize(GetWindowTextW(window_, text.data(), length + 1));
    return os::Narrow(text);
}

int TUpDown::Position() const {
    // The error flag only says that the field's text no longer parses, as after a change of the
    // digit-group separator; the position returned is still the control's own.
    return int(SendMessageW(Handle(), UDM_GETPOS32, 0, 0));
}

void TUpDown::SetPosition(int position) { SendMessageW(Handle(), UDM_SETPOS32, 0, position); }

// The round glyph grows with the button, and so does the area that takes the clicks.
void TSpeedButton::ScaleTo(int dpi) {
    TControl::ScaleTo(dpi);
    glyph_ = LoadPicture(Row().picture, dpi);
}

void TSpeedButton::Draw(const DRAWITEMSTRUCT& item, bool showFocus) const {
    RECT face = item.rcItem;
    bool pressed = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, &face, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(item.hDC, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT glyph = face;
    if (pressed) OffsetRect(&glyph, 1, 1);
    DrawTransparent(item.hDC, glyph_.get(), glyph);
    if ((item.itemState & ODS_FOCUS) && showFocus) {
        RECT focus = face;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(item.hDC, &focus);
    }
}

void TImage::ScaleTo(int dpi) {
    origin_ = {Scaled(Row().rect.left, dpi), Scaled(Row().rect.top, dpi)};
    picture_ = LoadPicture(Row().picture, dpi);
}

RECT TImage::Bounds() const {
    // Sized to its picture: the picture's own size wins over the row's.
    SIZE size = PictureSize(picture_.get());
    return {origin_.x, origin_.y, origin_.x + size.cx, origin_.y + size.cy};
}

void TImage::Paint(HDC dc) const { DrawTransparent(dc, picture_.get(), Bounds()); }

void TBevel::ScaleTo(int dpi) { box_ = ToRect(Scaled(Row().rect, dpi)); }

void TBevel::Paint(HDC dc) const {
    RECT box = box_;
    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
}

} // namespace forms
