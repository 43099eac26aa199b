#include "windows/Unit2.h"

#include "forms/application.h"
#include "install/installation.h"
#include "install/log.h"
#include "os/process.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/Unit6.h"

#include <functional>
#include <utility>

using namespace forms;

TForm2* Form2 = nullptr;

namespace {

const FormLook kForm{.className = "TForm2",
                     .caption = IDS_APPLICATION_CAPTION,
                     .clientWidth = 312,
                     .clientHeight = 109,
                     .face = Face::InactiveBorder};

// clang-format off
const ControlRow kLayout[] = {
    {.kind = Kind::Bevel, .name = "Bevel1", .rect = {24, 8, 257, 73}},
    {.kind = Kind::StaticText, .name = "StaticText1", .rect = {32, 24, 146, 18},
     .text = IDS_SELECT_DRIVER_TYPE, .font = Arial8, .tabOrder = 0},
    {.kind = Kind::Button, .name = "Button1", .rect = {32, 48, 65, 18}, .text = IDS_LAN, .font = Arial8Bold,
     .hint = IDS_HINT_INSTALL_LAN, .cursor = Cursor::HandPoint, .tabOrder = 1},
    {.kind = Kind::Button, .name = "Button2", .rect = {120, 48, 65, 18}, .text = IDS_PPPOA, .font = Arial8Bold,
     .hint = IDS_HINT_INSTALL_PPPOA, .cursor = Cursor::HandPoint, .tabOrder = 2},
    {.kind = Kind::Button, .name = "Button3", .rect = {208, 48, 65, 18}, .text = IDS_PPPOE, .font = Arial8Bold,
     .hint = IDS_HINT_INSTALL_PPPOE, .cursor = Cursor::HandPoint, .tabOrder = 3},
    {.kind = Kind::Button, .name = "Button4", .rect = {120, 88, 65, 18}, .text = IDS_CANCEL, .font = Arial8Bold,
     .hint = IDS_HINT_EXIT_APPLICATION, .cursor = Cursor::HandPoint, .tabOrder = 4},
    {.kind = Kind::StaticText, .name = "StaticText2", .rect = {32, 0, 121, 18}, .text = IDS_DRIVER_TYPE_SELECTION,
     .font = Arial8Bold, .tabOrder = 5},
};
// clang-format on

// Empties the staging folder, has the copy script fill it again, and goes on to the
// configuration window of the chosen kind. Every way out ends the program.
[[noreturn]] void Prepare(TForm& chooser, TConfigurationForm& configuration, answerfile::DriverKind kind,
                          const install::Options& options) {
    install::Audience audience{
        .person = true,
        .wait = WaitServingMessages,
        // The wait takes the driver type window's place before that hides, so the program is
        // never without a window; a second start has it to bring forward.
        .showWait =
            [&chooser](std::function<void()> cancel) {
                Form6->StartWaiting(&chooser, std::move(cancel));
                return Form6->Handle();
            },
        .progress = [](unsigned long long checked,
                       unsigned long long total) { Form6->ShowChecked(checked, total); },
    };
    // Lives until the program ends: it holds the folder until the setup program has started.
    install::Installation installation(std::move(audience), options);
    if (auto failure = installation.Prepare(kind)) {
        install::ShowFailure(*failure);
        os::Exit(1);
    }
    configuration.ShowModalFor(installation, Form6);
    os::Exit(1);
}

} // namespace

TForm2::TForm2() : TForm(kForm, kLayout) {
    OnClick("Button1", &TForm2::Button1Click);
    OnClick("Button2", &TForm2::Button2Click);
    OnClick("Button3", &TForm2::Button3Click);
    OnClick("Button4", &TForm2::Button4Click);
}

void TForm2::SetOptions(install::Options options) { options_ = std::move(options); }

void TForm2::Button1Click() { Prepare(*this, *Form3, answerfile::DriverKind::LAN, options_); }

void TForm2::Button2Click() { Prepare(*this, *Form4, answerfile::DriverKind::PPPoA, options_); }

void TForm2::Button3Click() { Prepare(*this, *Form5, answerfile::DriverKind::PPPoE, options_); }

void TForm2::Button4Click() { os::Exit(1); }
