#include "windows/Unit2.h"

#include "forms/application.h"
#include "medium/list.h"
#include "os/process.h"
#include "staging/staging.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/Unit6.h"

#include <string>

using namespace forms;

TForm2* Form2 = nullptr;

namespace {

const FormLook kForm{.className = "TForm2",
                     .caption = "Veltara Quarlo-5 USB ADSL Modem Application",
                     .clientWidth = 312,
                     .clientHeight = 109,
                     .face = Face::InactiveBorder};

// clang-format off
const ControlRow kLayout[] = {
    {.kind = Kind::Bevel, .name = "Bevel1", .rect = {24, 8, 257, 73}},
    {.kind = Kind::StaticText, .name = "StaticText1", .rect = {32, 24, 146, 18},
     .text = "Please select you driver type!", .font = Arial8, .tabOrder = 0},
    {.kind = Kind::Button, .name = "Button1", .rect = {32, 48, 65, 18}, .text = "LAN", .font = Arial8Bold,
     .hint = "Install Lan(RFC1483 ) Driver", .cursor = Cursor::HandPoint, .tabOrder = 1},
    {.kind = Kind::Button, .name = "Button2", .rect = {120, 48, 65, 18}, .text = "PPPoA", .font = Arial8Bold,
     .hint = "Install PPPoA Driver", .cursor = Cursor::HandPoint, .tabOrder = 2},
    {.kind = Kind::Button, .name = "Button3", .rect = {208, 48, 65, 18}, .text = "PPPoE", .font = Arial8Bold,
     .hint = "Install PPPoE Driver", .cursor = Cursor::HandPoint, .tabOrder = 3},
    {.kind = Kind::Button, .name = "Button4", .rect = {120, 88, 65, 18}, .text = "Cancel", .font = Arial8Bold,
     .hint = "Exit Veltara Quarlo-5 USB ADSL Modem Application", .cursor = Cursor::HandPoint, .tabOrder = 4},
    {.kind = Kind::StaticText, .name = "StaticText2", .rect = {32, 0, 121, 18}, .text = "Driver Type Selection",
     .font = Arial8Bold, .tabOrder = 5},
};
// clang-format on

// An earlier installation by another account left the staging folder, which this account may not
// change. Asks to remove it with administrator rights; every other way ends the program.
void RemoveFolderOfAnotherAccount(TForm& chooser) {
    const std::string folder = staging::kFolder;
    int answer = Application.MessageBox(
        "An earlier installation by another account of this computer left the folder " + folder +
            ", and this account may not change it.\n\nRemove " + folder +
            " with administrator rights and go on with the installation?\n\nIf you answer No, nothing is "
            "installed: have an administrator remove " +
            folder + ", or install from the account that installed before.",
        Application.Title(), MB_YESNO | MB_ICONWARNING);
    if (answer != IDYES) os::Exit(1);
    // The user may read the system's prompt for minutes: the wait is in sight meanwhile, and its
    // Cancel ends the program. The copy with administrator rights is not ours to end.
    Form6->StartWaiting(chooser, {});
    if (auto failure = staging::RemoveWithAdministratorRights(Form6->Handle(), WaitServingMessages)) {
        ShowError(failure->what());
        os::Exit(1);
    }
}

// Empties the staging folder, has the copy script fill it again, and goes on to the
// configuration window of the chosen kind. Every way out ends the program.
[[noreturn]] void Prepare(TForm& chooser, TConfigurationForm& configuration) {
    if (staging::LeftByAnotherAccount()) RemoveFolderOfAnotherAccount(chooser);
    // Lives until the program ends: it holds the folder until the setup program has started.
    staging::Preparation preparation;
    auto list = medium::ThisProgramsList();
    if (!list) {
        ShowError(list.error().what());
        os::Exit(1);
    }
    // In sight for the whole preparation, with Cancel, while a slow disc is read: a second start
    // has it to bring forward. It takes the driver type window's place before that hides, so the
    // program is never without a window.
    Form6->StartWaiting(chooser, [&preparation] { preparation.Cancel(); });
    if (auto failure = preparation.Start(*list, WaitServingMessages)) {
        ShowError(failure->what());
        os::Exit(1);
    }
    ShowMessage(
        " Preparing for installation...This may take few minutes!\n Click OK to continue and please wait...");
    auto progress = [](unsigned long long checked, unsigned long long total) {
        Form6->ShowChecked(checked, total);
    };
    if (auto failure = preparation.Finish(WaitServingMessages, progress)) {
        ShowError(failure->what());
        os::Exit(1);
    }
    configuration.ShowModalFor(preparation, Form6);
    os::Exit(1);
}

} // namespace

TForm2::TForm2() : TForm(kForm, kLayout) {
    OnClick("Button1", &TForm2::Button1Click);
    OnClick("Button2", &TForm2::Button2Click);
    OnClick("Button3", &TForm2::Button3Click);
    OnClick("Button4", &TForm2::Button4Click);
}

void TForm2::Button1Click() { Prepare(*this, *Form3); }

void TForm2::Button2Click() { Prepare(*this, *Form4); }

void TForm2::Button3Click() { Prepare(*this, *Form5); }

void TForm2::Button4Click() { os::Exit(1); }
