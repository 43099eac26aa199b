#include "windows/Unit4.h"

using namespace forms;

TForm4* Form4 = nullptr;

namespace {

const FormSpec kForm{.className = "TForm4", .caption = "PPPoA Driver Configuration", .clientWidth = 287, .clientHeight = 148};

} // namespace

TForm4::TForm4() : TForm(kForm, {}) {}

void TForm4::Click(std::string_view) {}
