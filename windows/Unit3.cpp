#include "windows/Unit3.h"

#include "os/shell.h"
#include "windows/line_settings.h"

using namespace forms;

TForm3* Form3 = nullptr;

namespace {

const FormSpec kForm{.className = "TForm3",
                     .caption = "Lan (RFC1483) Driver Configuration",
                     .clientWidth = 289,
                     .clientHeight = 147};

const char* const kEncapsulations[] = {"Bridged LLC", "Bridged VC MUX", "Routed LLC", "Routed VC MUX", " "};

const ControlRow kLayout[] = {
    {.kind = Kind::ComboBox, .name = "ComboBox1", .rect = {120, 80, 113, 22}, .text = "Bridged LLC", .font = Arial8,
     .cursor = Cursor::HandPoint, .tabOrder = 0, .items = kEncapsulations, .itemHeight = 14},
    {.kind = Kind::Edit, .name = "Edit1", .rect = {56, 40, 49, 21}, .text = "0", .tabOrder = 1, .readOnly = true},
    {.kind = Kind::Edit, .name = "Edit2", .rect = {192, 40, 49, 21}, .text = "35", .tabOrder = 2, .readOnly = true},
    {.kind = Kind::Button, .name = "Button1", .rect = {56, 120, 75, 17}, .text = "Next", .font = Arial8Bold,
     .hint = "Driver Install", .cursor = Cursor::HandPoint, .tabOrder = 3},
    {.kind = Kind::Button, .name = "Button2", .rect = {160, 120, 75, 17}, .text = "Cancel", .font = Arial8Bold,
     .hint = "Exit Veltara Quarlo-5 USB ADSL Modem Application", .cursor = Cursor::HandPoint, .tabOrder = 4},
    {.kind = Kind::UpDown, .name = "UpDown1", .rect = {105, 40, 15, 21}, .cursor = Cursor::HandPoint, .tabOrder = 5,
     .buddy = "Edit1", .min = 0, .max = 255, .position = 0},
    {.kind = Kind::UpDown, .name = "UpDown2", .rect = {241, 40, 15, 21}, .cursor = Cursor::HandPoint, .tabOrder = 6,
     .buddy = "Edit2", .min = 0, .max = 32676, .position = 35},
    {.kind = Kind::StaticText, .name = "StaticText1", .rect = {24, 8, 241, 18},
     .text = "Please config your VPI , VCI , and Encapsulation !", .font = Arial8, .tabOrder = 7},
    {.kind = Kind::StaticText, .name = "StaticText2", .rect = {24, 40, 31, 18}, .text = "VPI : ", .font = Arial8Bold,
     .tabOrder = 8},
    {.kind = Kind::StaticText, .name = "StaticText3", .rect = {160, 40, 29, 18}, .text = "VCI :", .font = Arial8Bold,
     .tabOrder = 9},
    {.kind = Kind::StaticText, .name = "StaticText4", .rect = {24, 80, 89, 18}, .text = "Encapsulation : ",
     .font = Arial8Bold, .tabOrder = 10},
};

} // namespace

TForm3::TForm3() : TForm(kForm, kLayout) {}

void TForm3::Click(std::string_view control) {
    if (control == "Button1") Button1Click();
    if (control == "Button2") Button2Click();
}

void TForm3::Button1Click() {
    HandOff(answerfile::DriverKind::LAN, Find<TUpDown>("UpDown1"), Find<TUpDown>("UpDown2"),
            Find<TComboBox>("ComboBox1").Text());
}

void TForm3::Button2Click() { os::Exit(1); }
