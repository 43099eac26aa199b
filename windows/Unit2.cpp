#include "windows/Unit2.h"

#include "forms/application.h"
#include "os/process.h"
#include "os/script.h"
#include "staging/staging.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/Unit6.h"

#include <chrono>
#include <optional>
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

// The copy script has at least the time the preparation message has always given it, and on
// slow media as long as it takes, up to a bound.
constexpr std::chrono::seconds kLeastCopyTime{10};
constexpr std::chrono::minutes kCopyTimeBound{10};

// Waits for the copy script, serving messages; a script that did not end, or failed, is a
// failure. One that did not end is ended, with all it started.
std::optional<os::Failure> WaitForCopy(os::Script& script) {
    auto start = std::chrono::steady_clock::now();
    if (!WaitServingMessages(script.Process(), kCopyTimeBound)) {
        script.End();
        return os::Failure(std::string("The copy script ") + staging::kCopyScript +
                           " did not finish within " + std::to_string(kCopyTimeBound.count()) +
                           " minutes. The installation stops.");
    }
    if (unsigned long status = script.ExitStatus(); status != 0)
        return os::Failure(std::string("The copy script ") + staging::kCopyScript + " ended with status " +
                           std::to_string(status) + ", so the installation files in " + staging::kFolder +
                           " may be incomplete. The installation stops.");
    script.Release();
    auto waited = std::chrono::steady_clock::now() - start;
    if (waited < kLeastCopyTime)
        WaitServingMessages(nullptr,
                            std::chrono::duration_cast<std::chrono::milliseconds>(kLeastCopyTime - waited));
    return {};
}

// Empties the staging folder, has the copy script fill it again, and goes on to the
// configuration window of the chosen kind. Every way out ends the program.
[[noreturn]] void Prepare(TForm& chooser, TForm& configuration) {
    if (auto refusal = staging::Clean()) {
        ShowError(refusal->what());
        os::Exit(1);
    }
    // Held until the program ends, after the setup program's start.
    std::optional<staging::Hold> folder;
    if (auto refusal = staging::MakeFolder(folder)) {
        ShowError(refusal->what());
        os::Exit(1);
    }
    chooser.Hide();
    os::Script copy;
    if (auto failure = staging::StartCopyScript(copy)) {
        // Without the copy script there is nothing to install from.
        ShowError(failure->what());
        os::Exit(1);
    }
    ShowMessage(
        " Preparing for installation...This may take few minutes!\n Click OK to continue and please wait...");
    // In sight for the whole wait, with Cancel: a second start has it to bring forward.
    Form6->Show();
    if (auto failure = WaitForCopy(copy)) {
        ShowError(failure->what());
        os::Exit(1);
    }
    configuration.ShowModal(Form6);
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
