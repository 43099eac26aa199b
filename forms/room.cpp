#include "forms/room.h"

#include "forms/scale.h"

#include <algorithm>
#include <numeric>

namespace forms {

Room MakeRoom(std::span<const ControlRow> layout, int clientWidth, int dpi, std::span<const int> textWidths) {
    const size_t count = layout.size();
    std::vector<int> grow(count), shift(count);
    for (size_t i = 0; i < count; ++i) {
        const int width = layout[i].rect.width;
        // Measured at the form's scale: a text that fits there takes no room of a design pixel.
        if (textWidths[i] > Scaled(width, dpi))
            grow[i] = (textWidths[i] * kDesignDpi + dpi - 1) / dpi - width;
    }
    // Left to right, each row moves by the most that a row before it beside it moved and grew.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return layout[a].rect.left < layout[b].rect.left; });
    int most = 0;
    for (size_t i : order) {
        const Rect& r = layout[i].rect;
        for (size_t j : order) {
            const Rect& q = layout[j].rect;
            const bool before = q.left + q.width <= r.left;
            const bool beside = q.top < r.top + r.height && r.top < q.top + q.height;
            if (j != i && before && beside) shift[i] = std::max(shift[i], shift[j] + grow[j]);
        }
        most = std::max(most, shift[i] + grow[i]);
    }
    Room room{{}, clientWidth + most};
    for (size_t i = 0; i < count; ++i) {
        const Rect& r = layout[i].rect;
        room.rects.push_back({r.left + shift[i], r.top, r.width + grow[i], r.height});
    }
    return room;
}

} // namespace forms
