#pragma once
// A window's layout as data: one row per control, in pixels at 96 dpi, relative to the
// client area.
#include "texts/texts.h"

#include <span>
#include <string_view>
#include <windows.h>

namespace forms {

struct Font {
    const char* name = nullptr; // none: the form's own font
    int points = 0;             // 8 points are 11 pixels high at 96 dpi
    bool bold = false;
    // Instead of points: the em in pixels at 96 dpi, for lettering that matches a picture's.
    int pixels = 0;
    // The face where the system lacks the named one.
    const char* fallback = nullptr;
    // A weight of the face's own (FW_SEMIBOLD), where bold would be one made up from another.
    int weight = 0;
};

inline constexpr Font MsSansSerif8{"MS Sans Serif", 8, false};
inline constexpr Font Arial8{"Arial", 8, false};
inline constexpr Font Arial8Bold{"Arial", 8, true};

struct Rect {
    int left, top, width, height;
};

// A drop-down item and the value it stands for.
struct Item {
    const char* text;
    int value = 0;
};

// The value of the first item whose text equals the given text exactly, case and spaces
// included; the fallback when none does.
constexpr int ValueOf(std::span<const Item> items, std::string_view text, int fallback) {
    for (const Item& item : items)
        if (text == item.text) return item.value;
    return fallback;
}

enum class Kind { Image, Bevel, Label, SpeedButton, Button, StaticText, Edit, ComboBox, UpDown, ProgressBar };
enum class Align { Left, Right };
enum class Cursor { Default, HandPoint };

struct ControlRow {
    Kind kind;
    const char* name;
    Rect rect;
    // What a person reads on it, in the chosen language; none for a field.
    texts::Id text = 0;
    // Edit, ComboBox: what it holds first; Label: a name it shows: the same in every language.
    const char* value = "";
    Font font = {};
    texts::Id hint = 0;
    Cursor cursor = Cursor::Default;
    int tabOrder = -1; // creation and z-order among the windowed controls; painted kinds have none

    // Only for some kinds.
    const char* picture = nullptr;      // Image, SpeedButton: bitmap resource name
    std::span<const Item> items = {};   // ComboBox
    int itemHeight = 0;                 // ComboBox: height of a list item
    const char* buddy = nullptr;        // UpDown: the field it drives
    int min = 0, max = 0, position = 0; // UpDown
    bool readOnly = false;              // Edit
    // Label: a text painted over a picture, in its colour, wrapped within the rect's width and
    // centred on its height (or from its top), its lines starting at the left edge or ending at
    // the right.
    COLORREF colour = 0;
    Align align = Align::Left;
    bool fromTop = false;
};

enum class Face { ButtonFace, InactiveBorder };

struct FormLook {
    const char* className; // window class, so tools can tell the windows apart
    texts::Id caption;
    int clientWidth, clientHeight;
    Face face = Face::ButtonFace;
    Font font = MsSansSerif8;
    // A dialog: Esc closes it, and its frame has neither a sizing border nor a maximize box.
    bool dialog = false;
};

} // namespace forms
