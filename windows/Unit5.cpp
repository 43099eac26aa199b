#include "windows/Unit5.h"

using namespace forms;

TForm5* Form5 = nullptr;

namespace {

const FormSpec kForm{.className = "TForm5", .caption = "PPPoE Driver Configuration", .clientWidth = 286, .clientHeight = 108};

} // namespace

TForm5::TForm5() : TForm(kForm, {}) {}

void TForm5::Click(std::string_view) {}
