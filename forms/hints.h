#pragma once
// The hints of a form's controls: one tooltip window, owned by the form, that shows a control's
// hint while the mouse rests on it, in the font the system draws hints in at the form's scale.
#include "forms/controls.h"
#include "os/handles.h"

namespace forms {

class THints {
public:
    // Throws an os::Failure naming the form when the window cannot be made.
    THints(HWND form, const char* caption);
    // The hint of a windowed control, if its row has one.
    void Add(const TControl& control);
    void ScaleTo(int dpi);

private:
    HWND form_;
    const char* caption_;
    os::UniqueFont font_; // outlives the window that uses it
    os::UniqueWindow window_;
};

} // namespace forms
