#include "windows/Unit3.h"

using namespace forms;

TForm3* Form3 = nullptr;

namespace {

const FormSpec kForm{.className = "TForm3", .caption = "Lan (RFC1483) Driver Configuration", .clientWidth = 289, .clientHeight = 147};

} // namespace

TForm3::TForm3() : TForm(kForm, {}) {}

void TForm3::Click(std::string_view) {}
