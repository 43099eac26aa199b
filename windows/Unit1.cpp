#include "windows/Unit1.h"

#include "forms/application.h"
#include "forms/registry.h"
#include "os/process.h"
#include "os/shell.h"
#include "os/worker.h"
#include "windows/Unit2.h"

using namespace forms;

TForm1* Form1 = nullptr;

namespace {

const FormLook kForm{
    .className = "TForm1", .caption = IDS_APPLICATION_CAPTION, .clientWidth = 448, .clientHeight = 335};

// The artwork holds no words: its texts are painted over it in the chosen language, in English
// where its lettering was drawn; the maker's and the product's names are the same in every
// language. Each button's text is its accessible name.
constexpr Font kLettering{.name = "Verdana", .bold = true, .pixels = 13};
constexpr Font kBrand{.name = "Century Gothic", .pixels = 25, .fallback = "Verdana", .weight = FW_MEDIUM};
constexpr Font kProduct{.name = "Verdana", .bold = true, .pixels = 16};
constexpr Font kHeading{.name = "Century Gothic", .pixels = 20, .fallback = "Verdana", .weight = FW_MEDIUM};
constexpr Font kLine{.name = "Verdana", .pixels = 11};
constexpr Font kFooter{.name = "Verdana", .pixels = 9};
constexpr COLORREF kLabelColour = RGB(0x14, 0x3B, 0x63);

// clang-format off
const ControlRow kLayout[] = {
    {.kind = Kind::Image, .name = "Image1", .rect = {0, 0, 448, 335}, .picture = "ARTWORK"},
    {.kind = Kind::Label, .name = "Maker", .rect = {55, 8, 380, 34}, .value = "Veltara", .font = kBrand,
     .colour = RGB(0xFF, 0xFF, 0xFF)},
    {.kind = Kind::Label, .name = "Product", .rect = {54, 40, 386, 20}, .value = "Quarlo-5 USB ADSL Modem", .font = kProduct,
     .colour = RGB(0xDC, 0xEB, 0xFA)},
    {.kind = Kind::Label, .name = "Welcome", .rect = {23, 82, 220, 28}, .text = IDS_WELCOME, .font = kHeading,
     .colour = RGB(0x1C, 0x5A, 0x99)},
    {.kind = Kind::Label, .name = "WelcomeLine", .rect = {23, 110, 222, 44}, .text = IDS_WELCOME_LINE,
     .font = kLine, .colour = RGB(0x3C, 0x5D, 0x7E), .fromTop = true},
    {.kind = Kind::Label, .name = "DriverInstallLabel", .rect = {250, 83, 148, 32}, .text = IDS_DRIVER_INSTALL,
     .font = kLettering, .colour = kLabelColour, .align = Align::Right},
    {.kind = Kind::Label, .name = "AcrobatReaderLabel", .rect = {250, 116, 148, 32}, .text = IDS_ACROBAT_READER,
     .font = kLettering, .colour = kLabelColour, .align = Align::Right},
    {.kind = Kind::Label, .name = "UsersGuideLabel", .rect = {250, 150, 148, 32}, .text = IDS_USERS_GUIDE,
     .font = kLettering, .colour = kLabelColour, .align = Align::Right},
    {.kind = Kind::Label, .name = "ExitLabel", .rect = {250, 181, 148, 28}, .text = IDS_EXIT,
     .font = kLettering, .colour = kLabelColour, .align = Align::Right},
    {.kind = Kind::Label, .name = "PackageLabel", .rect = {12, 318, 300, 14}, .text = IDS_INSTALLATION_PACKAGE,
     .font = kFooter, .colour = RGB(0xC9, 0xDC, 0xEF)},
    {.kind = Kind::SpeedButton, .name = "SpeedButton1", .rect = {408, 88, 22, 21}, .text = IDS_DRIVER_INSTALL,
     .hint = IDS_HINT_INSTALL_DRIVER, .cursor = Cursor::HandPoint, .tabOrder = 0,
     .picture = "GLYPH"},
    {.kind = Kind::SpeedButton, .name = "SpeedButton2", .rect = {408, 121, 22, 21}, .text = IDS_ACROBAT_READER,
     .hint = IDS_HINT_INSTALL_READER, .cursor = Cursor::HandPoint, .tabOrder = 1, .picture = "GLYPH"},
    {.kind = Kind::SpeedButton, .name = "SpeedButton3", .rect = {408, 155, 22, 21}, .text = IDS_USERS_GUIDE,
     .hint = IDS_HINT_USERS_GUIDE,
     .cursor = Cursor::HandPoint, .tabOrder = 2, .picture = "GLYPH"},
    {.kind = Kind::SpeedButton, .name = "SpeedButton5", .rect = {408, 184, 22, 21}, .text = IDS_EXIT,
     .hint = IDS_HINT_QUIT, .cursor = Cursor::HandPoint, .tabOrder = 3, .picture = "GLYPH"},
};
// clang-format on

// Both lie in the current folder, the installation package's.
constexpr const char* kReaderInstaller = "readerkit.exe";
constexpr const char* kUsersGuide = "handbook.pdf";

// Read access is enough to tell: a key the user may not change still means the reader is there.
bool ReaderInstalled() {
    TRegistry registry(KEY_READ);
    registry.RootKey = HKEY_CURRENT_USER;
    return registry.OpenKey("\\Software\\Adobe\\Acrobat\\");
}

// The medium's file of that name checked against this program's list, and held, so that what
// starts or opens it gets what was checked; or the whole message that says why it is not used, with
// `whatNow` after a failed check. A name the list does not hold was not shipped: whatever lies
// there now is not used. A large file on a CD takes a while: the window answers meanwhile but takes
// no input.
std::expected<medium::Check, texts::Message> Checked(const TForm& form, const char* name, texts::Id whatNow) {
    auto failed = [&](const os::Failure& failure) {
        return std::unexpected(texts::Message(IDS_TWO_SENTENCES, {failure.Text(), whatNow}));
    };
    auto list = medium::ThisProgramsList();
    if (!list) return failed(list.error());
    if (!medium::Ships(*list, name)) return std::unexpected(texts::Named(IDS_NOT_SHIPPED, name));
    // On a worker: a CD that spun down, or a scratched sector, can take seconds to answer.
    std::optional<medium::Check> check;
    auto worker = os::Worker::Start([&]() -> std::optional<os::Failure> {
        auto opened = medium::Check::OpenOne(*list, name);
        if (!opened) return opened.error();
        check = std::move(*opened);
        return check->Finish([] {});
    });
    if (!worker) return failed(worker.error());
    EnableWindow(form.Handle(), FALSE);
    while (!WaitServingMessages(worker->Thread(), std::chrono::milliseconds(100))) continue;
    EnableWindow(form.Handle(), TRUE);
    if (auto failure = worker->Outcome()) return failed(*failure);
    return std::move(*check);
}

} // namespace

TForm1::TForm1() : TForm(kForm, kLayout) {
    OnClick("SpeedButton1", &TForm1::SpeedButton1Click);
    OnClick("SpeedButton2", &TForm1::SpeedButton2Click);
    OnClick("SpeedButton3", &TForm1::SpeedButton3Click);
    OnClick("SpeedButton5", &TForm1::SpeedButton5Click);
}

void TForm1::ActivateRunningCopy() { forms::ActivateRunningCopy(kForm); }

void TForm1::SpeedButton1Click() {
    Hide();
    Form2->ShowModal();
    os::Exit(1);
}

void TForm1::SpeedButton2Click() {
    if (ReaderInstalled()) {
        ShowMessage(IDS_READER_INSTALLED);
        return;
    }
    if (Application.MessageBox(IDS_READER_QUESTION, IDS_READER_QUESTION_CAPTION, MB_YESNO) != IDYES) return;
    auto installer = Checked(*this, kReaderInstaller, IDS_INSTALL_AGAIN);
    if (!installer) {
        ShowError(installer.error());
        return;
    }
    if (auto failure = os::Start(kReaderInstaller)) ShowError(failure->Text());
}

void TForm1::SpeedButton3Click() {
    if (!ReaderInstalled()) {
        ShowMessage(IDS_READER_FIRST);
        return;
    }
    auto guide = Checked(*this, kUsersGuide, IDS_GUIDE_AGAIN);
    if (!guide) {
        ShowError(guide.error());
        return;
    }
    guide_ = std::move(*guide);
    if (auto failure = os::Open(kUsersGuide)) ShowError(failure->Text());
}

void TForm1::SpeedButton5Click() { os::Exit(1); }
