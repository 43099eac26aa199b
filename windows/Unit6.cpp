#include "windows/Unit6.h"

#include "os/process.h"

using namespace forms;

TForm6* Form6 = nullptr;

namespace {

const FormLook kForm{.className = "TForm6",
                     .caption = IDS_APPLICATION_CAPTION,
                     .clientWidth = 384,
                     .clientHeight = 97,
                     .dialog = true};

// clang-format off
const ControlRow kLayout[] = {
    {.kind = Kind::StaticText, .name = "StaticText1", .rect = {16, 16, 352, 18},
     .text = IDS_PREPARING, .font = Arial8, .tabOrder = 0},
    {.kind = Kind::ProgressBar, .name = "ProgressBar1", .rect = {16, 40, 352, 16}, .tabOrder = 1},
    {.kind = Kind::Button, .name = "Button1", .rect = {154, 68, 75, 17}, .text = IDS_CANCEL, .font = Arial8Bold,
     .hint = IDS_HINT_EXIT_APPLICATION, .cursor = Cursor::HandPoint, .tabOrder = 2},
};
// clang-format on

} // namespace

TForm6::TForm6() : TForm(kForm, kLayout), ProgressBar1(*this, "ProgressBar1") {
    OnClick("Button1", &TForm6::Button1Click);
}

void TForm6::StartWaiting(TForm* inPlaceOf, std::function<void()> cancel) {
    cancel_ = std::move(cancel);
    ShowInPlaceOf(inPlaceOf);
}

void TForm6::ShowChecked(unsigned long long checked, unsigned long long total) {
    if (checked < total)
        ProgressBar1->ShowDone(checked, total);
    else
        ProgressBar1->Moving();
}

// Nothing is written or started after it.
void TForm6::Button1Click() {
    if (cancel_) cancel_();
    os::Exit(1);
}

void TForm6::Close() { Button1Click(); }
