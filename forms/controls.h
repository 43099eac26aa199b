#pragma once
// The controls a form is made of, one class per kind. Each kind knows what it needs: its window
// class and styles, how its window is made and scaled, how it is painted and coloured. Windowed
// kinds are child windows of the standard classes; TImage, TLabel and TBevel have no window and
// are painted by their form.
#include "forms/layout.h"
#include "forms/picture.h"
#include "os/handles.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TControl;

// Where a control's window is made: in its form's client area, at the form's scale, after the
// controls made before it.
struct ControlParent {
    HWND window;
    int id; // the control's own window's
    int dpi;
    Rect rect; // the row's, with the room its text needs

    std::span<const std::unique_ptr<TControl>> made;
};

// A text colour and the background it is designed to be drawn on, as COLOR_ indexes.
struct Colours {
    int text, background;
};

class TControl {
public:
    // Over a window made elsewhere; none for a painted kind.
    TControl(const ControlRow& row, HWND window) : row_(row), window_(window), design_(row.rect) {}
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const ControlRow& Row() const { return row_; }
    HWND Handle() const { return window_; }
    std::string Text() const;
    // Where it lies at 96 dpi: its row's rect, with the room its text needs in the chosen language.
    void SetDesignRect(const Rect& rect) { design_ = rect; }
    // Sizes and places the control for a screen of the given dpi; its font is the form's.
    virtual void ScaleTo(int dpi);
    // Where it lies in the form's client area at the last scale.
    virtual RECT Bounds() const { return bounds_; }
    // For a kind without a window: paints it onto the form.
    virtual void Paint(HDC) const {}
    // For an owner-drawn kind: draws it; false for a kind the system draws.
    virtual bool Draw(const DRAWITEMSTRUCT&, bool /*showFocus*/) const { return false; }
    // The colours its text is drawn in, given the form's.
    virtual Colours ColoursOn(Colours form) const { return form; }

protected:
    struct WindowClass {
        const wchar_t* name;
        DWORD style; // besides WS_CHILD and WS_VISIBLE
        DWORD exStyle = 0;
    };
    // Makes the control's window, at the parent's scale; throws an os::Failure when it cannot.
    TControl(const ControlRow& row, const ControlParent& parent, const WindowClass& windowClass);

private:
    const ControlRow& row_;
    HWND window_; // owned by the form's window
    Rect design_;
    RECT bounds_{};
};

// The control of a row's kind, made in the parent: of the class that names that kind as its
// kKind.
std::unique_ptr<TControl> MakeControl(const ControlRow& row, const ControlParent& parent);

// Whether a row's clicks run a handler. Known from the row alone, before any control is made.
constexpr bool IsButton(Kind kind) { return kind == Kind::Button || kind == Kind::SpeedButton; }

class TButton : public TControl {
public:
    static constexpr Kind kKind = Kind::Button;
    TButton(const ControlRow& row, const ControlParent& parent);
};

// Draws a bitmap glyph; the colour of its bottom-left pixel is see-through.
class TSpeedButton : public TControl {
public:
    static constexpr Kind kKind = Kind::SpeedButton;
    TSpeedButton(const ControlRow& row, const ControlParent& parent);
    // The round glyph grows with the button, and so does the area that takes the clicks.
    void ScaleTo(int dpi) override;
    bool Draw(const DRAWITEMSTRUCT& item, bool showFocus) const override;

private:
    Picture glyph_;
};

class TStaticText : public TControl {
public:
    static constexpr Kind kKind = Kind::StaticText;
    TStaticText(const ControlRow& row, const ControlParent& parent);
};

class TEdit : public TControl {
public:
    static constexpr Kind kKind = Kind::Edit;
    TEdit(const ControlRow& row, const ControlParent& parent);
    // A read-only field keeps the white of an ordinary one.
    Colours ColoursOn(Colours) const override { return {COLOR_WINDOWTEXT, COLOR_WINDOW}; }
};

class TComboBox : public TControl {
public:
    static constexpr Kind kKind = Kind::ComboBox;
    TComboBox(const ControlRow& row, const ControlParent& parent);
    // Also gives the drop-down its row's closed height and list item height.
    void ScaleTo(int dpi) override;
};

// Moves for as long as it shows, telling how much is done (marquee), until it is given a share
// of a known whole.
class TProgressBar : public TControl {
public:
    static constexpr Kind kKind = Kind::ProgressBar;
    TProgressBar(const ControlRow& row, const ControlParent& parent);
    // Filled to done / whole; Moving() goes back to the marquee.
    void ShowDone(unsigned long long done, unsigned long long whole);
    void Moving();
};

class TUpDown : public TControl {
public:
    static constexpr Kind kKind = Kind::UpDown;
    using TControl::TControl;
    // Drives the field its row names, which must be made before it.
    TUpDown(const ControlRow& row, const ControlParent& parent);
    int Position() const;
    void SetPosition(int position);
};

// A picture at its natural size; the colour of its bottom-left pixel is see-through.
class TImage : public TControl {
public:
    static constexpr Kind kKind = Kind::Image;
    explicit TImage(const ControlRow& row) : TControl(row, nullptr) {}
    void ScaleTo(int dpi) override;
    // Sized to its picture: the picture's own size wins over the row's.
    RECT Bounds() const override;
    void Paint(HDC dc) const override;

private:
    Picture picture_;
};

// A text painted over a picture; the form gives it its font.
class TLabel : public TControl {
public:
    static constexpr Kind kKind = Kind::Label;
    explicit TLabel(const ControlRow& row) : TControl(row, nullptr) {}
    void SetFont(HFONT font) { font_ = font; }
    // Its text has no letter beyond ASCII: a name or a word the named face has in every language.
    bool InLatinLetters() const;
    void Paint(HDC dc) const override;
    // The rect its text takes, wrapped as it is painted.
    RECT TextBounds(HDC dc) const;
    // Its text in the lines it is painted in, broken at spaces to the rect's width; a word wider
    // than that is a line of its own, and wider than the rect.
    std::vector<std::wstring> Lines(HDC dc) const;

private:
    HFONT font_ = nullptr; // the form's
};

// A lowered box.
class TBevel : public TControl {
public:
    static constexpr Kind kKind = Kind::Bevel;
    explicit TBevel(const ControlRow& row) : TControl(row, nullptr) {}
    void Paint(HDC dc) const override;
};

} // namespace forms
