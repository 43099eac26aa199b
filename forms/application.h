#pragma once
// The application object: owns the forms, runs the message loop and shows what goes wrong.
#include "forms/form.h"
#include "os/failure.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The program's icon is its icon resource 1; every form carries it.
inline constexpr int kProgramIconId = 1;

class TApplication {
public:
    // COM and the common controls, before any form is made.
    std::optional<os::Failure> Initialize();

    // Creates a form owned by the application; the first one created is the main form.
    template <class Form> void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        form->CheckBindings();
        reference = form.get();
        if (!mainForm_) mainForm_ = form.get();
        forms_.push_back(std::move(form));
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and serves messages until the main form is closed.
    void Run();

    // Every message of the program passes here. The system message box with the given text,
    // caption and MB_ flags; returns the button pressed. The window that was active before is
    // active again after it. The text goes to the record too, where one is kept; when nobody is
    // there to read it, only there, and a question is answered No (Cancel), which changes nothing.
    // It shows in the chosen language; the record has it in English.
    int MessageBox(const texts::Message& text, const texts::Message& caption, unsigned flags);
    // From now on every message is written with the record given too, and an error's message
    // ends with the footnote (where the record is).
    void KeepRecord(std::function<void(std::string_view)> record, texts::Message footnote);
    // Nobody is there to read a message: an unattended run.
    void Unattended() { unattended_ = true; }
    bool IsUnattended() const { return unattended_; }
    void ShowException(const std::exception& error);

    // The program file's name without its extension.
    texts::Message Title() const;

private:
    TForm* mainForm_ = nullptr;
    std::function<void(std::string_view)> record_;
    std::optional<texts::Message> footnote_;
    bool unattended_ = false;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication Application;

// A plain message with an OK button, captioned with the application's title.
void ShowMessage(const texts::Message& text);
// The same with the error icon, for what went wrong.
void ShowError(const texts::Message& text);

// Hands one message to its window, with the dialog keys (Tab, arrows, Enter) of its form.
void ProcessMessage(MSG& message);

// Serves messages until the object (a process, say) is signalled, true, or the time is up,
// false; with no object, for the whole time. A request to quit ends the wait early, false, and
// stays queued for the loop that follows.
bool WaitServingMessages(HANDLE object, std::chrono::milliseconds timeout);

// Brings another running copy of this program to the front: the window it waits in, restored if
// minimised. The copy is found by its main form's class and caption; nothing is created here.
void ActivateRunningCopy(const FormLook& mainForm);

} // namespace forms
