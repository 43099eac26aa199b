#include "demo_form.h"

#include "demo_texts.h"
#include "os/process.h"

#include <stdexcept>

using namespace forms;

namespace {

const FormLook kForm{
    .className = "DemoForm", .caption = IDS_DEMO_CAPTION, .clientWidth = 300, .clientHeight = 200};

const Item kItems[] = {{"One", 1}, {"Two", 2}};

// clang-format off
const ControlRow kLayout[] = {
    {.kind = Kind::Image, .name = "Image1", .rect = {0, 0, 23, 26}, .picture = "GLYPH"},
    {.kind = Kind::Bevel, .name = "Bevel1", .rect = {30, 2, 100, 30}},
    {.kind = Kind::Edit, .name = "Edit1", .rect = {56, 40, 49, 21}, .value = "0", .tabOrder = 1, .readOnly = true},
    {.kind = Kind::UpDown, .name = "UpDown1", .rect = {105, 40, 15, 21}, .cursor = Cursor::HandPoint, .tabOrder = 4,
     .buddy = "Edit1", .min = 0, .max = 32676, .position = 999},
    {.kind = Kind::ComboBox, .name = "ComboBox1", .rect = {120, 80, 113, 22}, .value = "Two", .font = Arial8,
     .cursor = Cursor::HandPoint, .tabOrder = 0, .items = kItems, .itemHeight = 14},
    {.kind = Kind::StaticText, .name = "StaticText1", .rect = {24, 8, 100, 18}, .text = IDS_DEMO_LABEL, .font = Arial8Bold,
     .tabOrder = 5},
    {.kind = Kind::Button, .name = "Throw", .rect = {24, 120, 75, 17}, .text = IDS_DEMO_THROW, .font = Arial8Bold,
     .hint = IDS_DEMO_THROW_HINT, .cursor = Cursor::HandPoint, .tabOrder = 2},
    {.kind = Kind::SpeedButton, .name = "Quit", .rect = {200, 120, 22, 21}, .text = IDS_DEMO_QUIT, .hint = IDS_DEMO_QUIT,
     .cursor = Cursor::HandPoint, .tabOrder = 3, .picture = "GLYPH"},
    {.kind = Kind::Button, .name = "Broken", .rect = {24, 160, 75, 17}, .text = IDS_DEMO_BROKEN, .tabOrder = 6},
};
// clang-format on

const FormLook kBrokenForm{
    .className = "BrokenForm", .caption = IDS_DEMO_BROKEN, .clientWidth = 100, .clientHeight = 50};

// clang-format off
const ControlRow kBrokenLayout[] = {
    {.kind = Kind::StaticText, .name = "StaticText1", .rect = {8, 8, 75, 17}, .text = IDS_DEMO_MADE_FIRST,
     .tabOrder = 0},
    {.kind = Kind::SpeedButton, .name = "Missing", .rect = {8, 28, 22, 21}, .tabOrder = 1,
     .picture = "MISSING"},
};
// clang-format on

} // namespace

DemoForm::DemoForm() : TForm(kForm, kLayout) {
    OnClick("Throw", &DemoForm::ThrowClick);
    OnClick("Quit", &DemoForm::QuitClick);
    OnClick("Broken", &DemoForm::BrokenClick);
}

void DemoForm::ThrowClick() { throw std::runtime_error(kDemoFailure); }

void DemoForm::QuitClick() { os::Exit(kDemoQuitStatus); }

void DemoForm::BrokenClick() {
    // As the driver install button does: this form gives way to the next.
    Hide();
    Broken->ShowModal();
    os::Exit(kDemoQuitStatus);
}

BrokenForm::BrokenForm() : TForm(kBrokenForm, kBrokenLayout) {
    OnClick("Missing", &BrokenForm::MissingClick);
}
