#pragma once
// A window's layout as data: one row per control, in pixels at 96 dpi, relative to the
// client area.
#include <span>

namespace forms {

struct Font {
    const char* name = nullptr; // none: the form's own font
    int height = 0;             // character height in pixels, negative as CreateFont takes it
    bool bold = false;
};

inline constexpr Font MsSansSerif8{"MS Sans Serif", -11, false};
inline constexpr Font Arial8{"Arial", -11, false};
inline constexpr Font Arial8Bold{"Arial", -11, true};

struct Rect {
    int left, top, width, height;
};

enum class Kind { Image, Bevel, SpeedButton, Button, StaticText, Edit, ComboBox, UpDown };
enum class Cursor { Default, HandPoint };

struct ControlRow {
    Kind kind;
    const char* name;
    Rect rect;
    const char* text = "";
    Font font = {};
    const char* hint = nullptr;
    Cursor cursor = Cursor::Default;
    int tabOrder = -1; // creation and z-order among the windowed controls; painted kinds have none

    // Only for some kinds.
    const char* picture = nullptr;           // Image, SpeedButton: bitmap resource name
    std::span<const char* const> items = {}; // ComboBox
    int itemHeight = 0;                      // ComboBox: height of a list item
    const char* buddy = nullptr;             // UpDown: the field it drives
    int min = 0, max = 0, position = 0;      // UpDown
    bool readOnly = false;                   // Edit
};

enum class Face { ButtonFace, InactiveBorder };

struct FormSpec {
    const char* className; // window class, so tools can tell the windows apart
    const char* caption;
    int clientWidth, clientHeight;
    Face face = Face::ButtonFace;
    Font font = MsSansSerif8;
};

} // namespace forms
