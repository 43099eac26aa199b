#pragma once
// A top-level window built from a layout table. Subclasses bind a handler to each button row,
// and each control they read to a typed member; the form does the rest (painting, fonts, hints,
// cursors, keyboard focus).
#include "forms/check.h"
#include "forms/controls.h"
#include "forms/hints.h"
#include "forms/layout.h"
#include "forms/room.h"
#include "forms/scale.h"
#include "os/handles.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TForm {
public:
    TForm(const FormLook& form, std::span<const ControlRow> layout);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // A hidden form shows centred on the screen the front window (the main form) is on.
    void Show(int showCommand = SW_SHOW);
    void Hide();
    // Shows the form with every other window of the program disabled and returns once it is
    // closed through its frame or the program quits. It tells nothing back: whatever a form's
    // buttons decide, their handlers act on it themselves. In place of another form, that one
    // hides once this one shows, so the program is never without a window on screen (nor the
    // foreground lost to another).
    void ShowModal(TForm* inPlaceOf = nullptr);
    // Shows the form in front, then hides the other one, if any: the program keeps a window in
    // sight, and the foreground.
    void ShowInPlaceOf(TForm* other);

    HWND Handle() const { return window_.get(); }
    // A form makes its controls, hints and icon when it first shows, so that the hidden forms
    // cost nothing at start-up; this makes them now. It counts as made once all of them exist.
    void CreateContents();

    // The form behind a top-level window of this program, or null.
    static TForm* FromHandle(HWND window);
    // Focus rectangles show only once the keyboard has been used, as in dialogs.
    void KeyPressed();
    // Every button row has a handler; called once the subclass has made its bindings.
    void CheckBindings() const;

    // The dpi of the screen the form is on, which its layout is scaled to.
    int Dpi() const { return dpi_; }
    const FormLook& Look() const { return look_; }
    // The controls made so far, in tab order.
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }

protected:
    // Closing through the frame (close box, Alt+F4): ends a modal show, ends the program's loop
    // for the main form, and hides any other form.
    virtual void Close();

    // Binds a handler to a button row of the layout; the name is checked at once.
    template <class Form>
    void OnClick(std::string_view button, void (Form::*handler)(),
                 std::source_location where = std::source_location::current()) {
        Bind(button, static_cast<Handler>(handler), where);
    }

private:
    template <class Control> friend class Bound;
    using Handler = void (TForm::*)();
    struct Binding {
        const ControlRow* row;
        Handler handler;
    };
    void Bind(std::string_view button, Handler handler, std::source_location where);

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    const ControlRow* FindRow(std::string_view name) const;
    // The row of that name and kind; checked, for a binding.
    const ControlRow& BindRow(std::string_view name, Kind kind, std::source_location where) const;
    // The control made for a row, the form's contents made first if need be.
    TControl& ControlOf(const ControlRow& row);
    const TControl* FromWindow(HWND child) const;
    void CreateControls();
    void LayOut();
    void ChangeDpi(int dpi, const RECT& suggested);
    // Centred on the screen the front window is on, at that screen's scale.
    void Place();
    DWORD FrameStyle() const;
    // Its client area at a dpi.
    SIZE ScaledClient(int dpi) const {
        return {Scaled(room_.clientWidth, dpi), Scaled(look_.clientHeight, dpi)};
    }
    // The room the texts of the chosen language need at the form's scale.
    Room MeasureRoom();
    // Latin: for a text in Latin letters alone, which the named face has in any language.
    HFONT FontFor(const Font& font, bool latin = false);
    void Paint();
    void Activate(bool active);
    bool HandleSetCursor(HWND child);
    // The form's face and its labels' text.
    Colours FaceColours() const;
    HBRUSH ColourStatic(HDC dc, HWND child);

    const FormLook& look_;
    std::span<const ControlRow> layout_;
    Room room_;
    // The fonts outlive the windows that use them.
    struct MadeFont {
        Font font;
        bool latin;
        int dpi;
        os::UniqueFont handle;
    };
    std::vector<MadeFont> fonts_;
    os::UniqueIcon smallIcon_;
    os::UniqueWindow window_;
    std::optional<THints> hints_;
    std::vector<std::unique_ptr<TControl>> controls_;
    std::vector<Binding> bindings_;
    int dpi_;
    HWND lastFocus_ = nullptr;
    bool contentsCreated_ = false;
    bool highContrast_; // read again on each change of the system's settings
    bool keyboardUsed_ = false;
    bool inModalLoop_ = false;
    bool clicking_ = false;
    bool modalDone_ = false;
};

// A control of the form's layout as a typed member of the form, bound to its row by name when
// the form is made: a wrong name or kind fails there, not when the control is first used.
template <class Control> class Bound {
public:
    Bound(TForm& form, std::string_view name, std::source_location where = std::source_location::current())
        : form_(form), row_(form.BindRow(name, Control::kKind, where)) {}

    // The row's kind is the control's, so the control made for it is one.
    Control& operator*() const { return static_cast<Control&>(form_.ControlOf(row_)); }
    Control* operator->() const { return &**this; }

private:
    TForm& form_;
    const ControlRow& row_;
};

} // namespace forms
