// The room texts of another language take: a control widens by what its text needs at the form's
// scale, what lies beside it to its right moves by as much, the form grows by the most any row
// needed, and a layout whose texts fit keeps its geometry.
#include "forms/room.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using forms::ControlRow;
using forms::Kind;
using forms::Rect;

// A label and its field with a spin control on one line, a second label and field beside them,
// two buttons on the line below.
const ControlRow kRows[] = {
    {.kind = Kind::StaticText, .name = "VpiLabel", .rect = {24, 40, 30, 18}},
    {.kind = Kind::Edit, .name = "Vpi", .rect = {56, 40, 49, 21}},
    {.kind = Kind::UpDown, .name = "VpiSpin", .rect = {105, 40, 15, 21}},
    {.kind = Kind::StaticText, .name = "VciLabel", .rect = {160, 40, 30, 18}},
    {.kind = Kind::Edit, .name = "Vci", .rect = {192, 40, 49, 21}},
    {.kind = Kind::Button, .name = "Next", .rect = {56, 120, 75, 17}},
    {.kind = Kind::Button, .name = "Cancel", .rect = {160, 120, 75, 17}},
};
constexpr int kClientWidth = 289;

bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST(Room, TextsThatFitLeaveTheLayoutAsItIs) {
    // Up to the control's width at the scale, however a text rounds there.
    for (int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        std::vector<int> widths;
        for (const ControlRow& row : kRows)
            widths.push_back(row.kind == Kind::Edit ? 0 : row.rect.width * dpi / 96);
        forms::Room room = forms::MakeRoom(kRows, kClientWidth, dpi, widths);
        EXPECT_EQ(room.clientWidth, kClientWidth);
        for (size_t i = 0; i < std::size(kRows); ++i)
            EXPECT_TRUE(room.rects[i] == kRows[i].rect) << kRows[i].name;
    }
}

TEST(Room, AWiderTextWidensItsControlAndMovesWhatLiesBesideIt) {
    const struct {
        const char* name;
        int dpi;
        std::vector<int> widths;
        std::vector<Rect> rects;
        int clientWidth;
    } cases[] = {
        {"the first label needs 10 more",
         96,
         {40, 0, 0, 30, 0, 75, 75},
         {{24, 40, 40, 18},
          {66, 40, 49, 21},
          {115, 40, 15, 21},
          {170, 40, 30, 18},
          {202, 40, 49, 21},
          {56, 120, 75, 17},
          {160, 120, 75, 17}},
         kClientWidth + 10},
        // The second moves by the first's growth and grows itself: what follows moves by both.
        {"both labels need more",
         96,
         {35, 0, 0, 37, 0, 75, 75},
         {{24, 40, 35, 18},
          {61, 40, 49, 21},
          {110, 40, 15, 21},
          {165, 40, 37, 18},
          {204, 40, 49, 21},
          {56, 120, 75, 17},
          {160, 120, 75, 17}},
         kClientWidth + 12},
        // Cancel moves with Next, on its line alone.
        {"a button needs more",
         96,
         {30, 0, 0, 30, 0, 90, 75},
         {{24, 40, 30, 18},
          {56, 40, 49, 21},
          {105, 40, 15, 21},
          {160, 40, 30, 18},
          {192, 40, 49, 21},
          {56, 120, 90, 17},
          {175, 120, 75, 17}},
         kClientWidth + 15},
        // 61 pixels at 200 %, where 30 design pixels are 60: one design pixel more.
        {"a pixel more at 200 %",
         192,
         {60, 0, 0, 61, 0, 150, 150},
         {{24, 40, 30, 18},
          {56, 40, 49, 21},
          {105, 40, 15, 21},
          {160, 40, 31, 18},
          {193, 40, 49, 21},
          {56, 120, 75, 17},
          {160, 120, 75, 17}},
         kClientWidth + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Room room = forms::MakeRoom(kRows, kClientWidth, c.dpi, c.widths);
        EXPECT_EQ(room.clientWidth, c.clientWidth);
        ASSERT_EQ(room.rects.size(), c.rects.size());
        for (size_t i = 0; i < c.rects.size(); ++i) {
            const Rect& got = room.rects[i];
            EXPECT_TRUE(got == c.rects[i]) << kRows[i].name << ": {" << got.left << ", " << got.top << ", "
                                           << got.width << ", " << got.height << "}";
        }
    }
}

} // namespace
