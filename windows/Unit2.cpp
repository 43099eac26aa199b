#include "windows/Unit2.h"

using namespace forms;

TForm2* Form2 = nullptr;

namespace {

const FormSpec kForm{.className = "TForm2", .caption = "Veltara Quarlo-5 USB ADSL Modem Application", .clientWidth = 312, .clientHeight = 109};

} // namespace

TForm2::TForm2() : TForm(kForm, {}) {}

void TForm2::Click(std::string_view) {}
