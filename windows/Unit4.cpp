#include "windows/Unit4.h"

#include "answerfile/answerfile.h"
#include "forms/application.h"
#include "os/process.h"
#include "windows/line_settings.h"

using namespace forms;

TForm4* Form4 = nullptr;

namespace {

const FormLook kForm{
    .className = "TForm4", .caption = IDS_PPPOA_CAPTION, .clientWidth = 287, .clientHeight = 148};

// clang-format off
const ControlRow kLayout[] = {
    {.kind = Kind::Edit, .name = "Edit1", .rect = {56, 40, 49, 21}, .value = "0", .tabOrder = 0, .readOnly = true},
    {.kind = Kind::Edit, .name = "Edit2", .rect = {192, 40, 49, 21}, .value = "36", .tabOrder = 1, .readOnly = true},
    {.kind = Kind::ComboBox, .name = "ComboBox1", .rect = {120, 80, 81, 21}, .value = line_settings::kPppoa.encapsulation,
     .cursor = Cursor::HandPoint, .tabOrder = 2, .items = line_settings::kPppoa.encapsulations, .itemHeight = 13},
    {.kind = Kind::Button, .name = "Button1", .rect = {56, 120, 75, 17}, .text = IDS_NEXT, .font = Arial8Bold,
     .hint = IDS_HINT_NEXT, .cursor = Cursor::HandPoint, .tabOrder = 3},
    {.kind = Kind::Button, .name = "Button2", .rect = {160, 120, 75, 17}, .text = IDS_CANCEL, .font = Arial8Bold,
     .hint = IDS_HINT_EXIT_APPLICATION, .cursor = Cursor::HandPoint, .tabOrder = 4},
    {.kind = Kind::UpDown, .name = "UpDown1", .rect = {105, 40, 15, 21}, .cursor = Cursor::HandPoint, .tabOrder = 5,
     .buddy = "Edit1", .min = 0, .max = answerfile::kVpiMax, .position = line_settings::kPppoa.vpi},
    {.kind = Kind::UpDown, .name = "UpDown2", .rect = {241, 40, 15, 21}, .cursor = Cursor::HandPoint, .tabOrder = 6,
     .buddy = "Edit2", .min = 0, .max = answerfile::kVciMax, .position = line_settings::kPppoa.vci},
    {.kind = Kind::StaticText, .name = "StaticText1", .rect = {24, 8, 241, 18},
     .text = IDS_CONFIG_VPI_VCI_ENCAPSULATION, .font = Arial8, .tabOrder = 7},
    {.kind = Kind::StaticText, .name = "StaticText2", .rect = {24, 40, 28, 18}, .text = IDS_VPI_LABEL, .font = Arial8Bold,
     .tabOrder = 8},
    {.kind = Kind::StaticText, .name = "StaticText3", .rect = {160, 40, 32, 18}, .text = IDS_VCI_LABEL_SPACED, .font = Arial8Bold,
     .tabOrder = 9},
    {.kind = Kind::StaticText, .name = "StaticText4", .rect = {24, 80, 89, 18}, .text = IDS_ENCAPSULATION_LABEL,
     .font = Arial8Bold, .tabOrder = 10},
};
// clang-format on

} // namespace

TForm4::TForm4()
    : TConfigurationForm(kForm, kLayout), UpDown1(*this, "UpDown1"), UpDown2(*this, "UpDown2"),
      ComboBox1(*this, "ComboBox1") {
    OnClick("Button1", &TForm4::Button1Click);
    OnClick("Button2", &TForm4::Button2Click);
}

answerfile::Encapsulation TForm4::EncapsulationCode(std::string_view text) {
    return {ValueOf(line_settings::kPppoa.encapsulations, text, line_settings::kPppoa.fallbackEncapsulation)};
}

void TForm4::Button1Click() {
    answerfile::LineSettings settings{UpDown1->Position(), UpDown2->Position(),
                                      EncapsulationCode(ComboBox1->Text())};
    HandOver(answerfile::DriverKind::PPPoA, settings);
}

void TForm4::Button2Click() { os::Exit(1); }
