#include "windows/Unit5.h"

#include "answerfile/answerfile.h"
#include "forms/application.h"
#include "os/process.h"
#include "windows/line_settings.h"

using namespace forms;

TForm5* Form5 = nullptr;

namespace {

const FormLook kForm{
    .className = "TForm5", .caption = IDS_PPPOE_CAPTION, .clientWidth = 286, .clientHeight = 108};

// clang-format off
const ControlRow kLayout[] = {
    {.kind = Kind::Edit, .name = "Edit1", .rect = {56, 40, 49, 21}, .value = "0", .tabOrder = 0, .readOnly = true},
    {.kind = Kind::Edit, .name = "Edit2", .rect = {192, 40, 49, 21}, .value = "35", .tabOrder = 1, .readOnly = true},
    {.kind = Kind::Button, .name = "Button1", .rect = {56, 80, 75, 17}, .text = IDS_NEXT, .font = Arial8Bold,
     .hint = IDS_HINT_NEXT, .cursor = Cursor::HandPoint, .tabOrder = 2},
    {.kind = Kind::Button, .name = "Button2", .rect = {160, 80, 75, 17}, .text = IDS_CANCEL, .font = Arial8Bold,
     .hint = IDS_HINT_EXIT_APPLICATION, .cursor = Cursor::HandPoint, .tabOrder = 3},
    {.kind = Kind::UpDown, .name = "UpDown1", .rect = {105, 40, 15, 21}, .cursor = Cursor::HandPoint, .tabOrder = 4,
     .buddy = "Edit1", .min = 0, .max = answerfile::kVpiMax, .position = line_settings::kPppoe.vpi},
    {.kind = Kind::UpDown, .name = "UpDown2", .rect = {241, 40, 15, 21}, .cursor = Cursor::HandPoint, .tabOrder = 5,
     .buddy = "Edit2", .min = 0, .max = answerfile::kVciMax, .position = line_settings::kPppoe.vci},
    {.kind = Kind::StaticText, .name = "StaticText1", .rect = {24, 8, 159, 18}, .text = IDS_CONFIG_VPI_VCI,
     .font = Arial8, .tabOrder = 6},
    {.kind = Kind::StaticText, .name = "StaticText2", .rect = {24, 40, 28, 18}, .text = IDS_VPI_LABEL, .font = Arial8Bold,
     .tabOrder = 7},
    {.kind = Kind::StaticText, .name = "StaticText3", .rect = {152, 40, 32, 18}, .text = IDS_VCI_LABEL_SPACED, .font = Arial8Bold,
     .tabOrder = 8},
};
// clang-format on

} // namespace

TForm5::TForm5() : TConfigurationForm(kForm, kLayout), UpDown1(*this, "UpDown1"), UpDown2(*this, "UpDown2") {
    OnClick("Button1", &TForm5::Button1Click);
    OnClick("Button2", &TForm5::Button2Click);
}

void TForm5::Button1Click() {
    answerfile::LineSettings settings{UpDown1->Position(), UpDown2->Position(),
                                      answerfile::kPppoeEncapsulation};
    HandOver(answerfile::DriverKind::PPPoE, settings);
}

void TForm5::Button2Click() { os::Exit(1); }
