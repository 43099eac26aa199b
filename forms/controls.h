#pragma once
// The controls a form is made of. Windowed kinds are real child windows of the standard
// classes; TImage and TBevel are painted by their form.
#include "forms/layout.h"
#include "os/handles.h"

#include <string>
#include <string_view>

namespace forms {

class TControl {
public:
    TControl(const ControlRow& row, HWND window) : row_(row), window_(window) {}
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const ControlRow& Row() const { return row_; }
    HWND Handle() const { return window_; }
    std::string Text() const;
    // Sizes and places the control for a screen of the given dpi; its font is the form's.
    virtual void ScaleTo(int dpi);

private:
    const ControlRow& row_;
    HWND window_; // owned by the form's window
};

class TButton : public TControl {
    using TControl::TControl;
};

class TStaticText : public TControl {
    using TControl::TControl;
};

class TEdit : public TControl {
    using TControl::TControl;
};

class TComboBox : public TControl {
    using TControl::TControl;
};

// Moves for as long as it shows, telling how much is done (marquee).
class TProgressBar : public TControl {
    using TControl::TControl;
};

class TUpDown : public TControl {
public:
    using TControl::TControl;
    int Position() const;
    void SetPosition(int position);
};

// Draws a bitmap glyph; the colour of its bottom-left pixel is see-through.
class TSpeedButton : public TControl {
public:
    using TControl::TControl;
    void ScaleTo(int dpi) override;
    void Draw(const DRAWITEMSTRUCT& item, bool showFocus) const;

private:
    os::UniqueBitmap glyph_;
};

// A picture at its natural size; the colour of its bottom-left pixel is see-through.
class TImage : public TControl {
public:
    explicit TImage(const ControlRow& row) : TControl(row, nullptr) {}
    void ScaleTo(int dpi) override;
    // Where it is painted in the form's client area.
    RECT Bounds() const;
    void Paint(HDC dc) const;

private:
    POINT origin_{};
    os::UniqueBitmap picture_;
};

// A lowered box.
class TBevel : public TControl {
public:
    explicit TBevel(const ControlRow& row) : TControl(row, nullptr) {}
    void ScaleTo(int dpi) override;
    RECT Bounds() const { return box_; }
    void Paint(HDC dc) const;

private:
    RECT box_{};
};

} // namespace forms
