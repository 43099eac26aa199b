#pragma once
// Room for the texts of the chosen language. Where a text needs more than its control's rect
// gives at the form's scale, the control widens, what lies to its right (beside it) moves by as
// much, and the form grows by the most any row needed. A layout whose texts fit keeps its
// geometry exactly, as English does.
#include "forms/layout.h"

#include <span>
#include <vector>

namespace forms {

struct Room {
    std::vector<Rect> rects; // in design pixels, one a row, in the layout's order
    int clientWidth;
    int dpi = 0; // the scale it was measured at
};

// textWidths: what each row's text takes at that dpi, in device pixels, with what its control
// draws around it; 0 for a row that never widens.
Room MakeRoom(std::span<const ControlRow> layout, int clientWidth, int dpi, std::span<const int> textWidths);

} // namespace forms
