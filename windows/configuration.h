#pragma once
#include "answerfile/answerfile.h"
#include "forms/form.h"
#include "install/installation.h"

// What the three configuration windows share: their Next hands the answers to the installation
// that prepared the staging folder.
class TConfigurationForm : public forms::TForm {
public:
    using TForm::TForm;
    // Shows the window modally in place of `over`; Next hands over to the installation given.
    void ShowModalFor(install::Installation& installation, forms::TForm* over);

protected:
    // Writes the answer file and starts the setup program, or says why not; then ends the program.
    [[noreturn]] void HandOver(answerfile::DriverKind kind, const answerfile::LineSettings& settings);

private:
    install::Installation* installation_ = nullptr;
};
