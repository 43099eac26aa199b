#pragma once
#include "answerfile/answerfile.h"
#include "forms/form.h"
#include "staging/staging.h"

// What the three configuration windows share: their Next hands the answers to the preparation
// that checked the staging folder.
class TConfigurationForm : public forms::TForm {
public:
    using TForm::TForm;
    // Shows the window modally in place of `over`; Next hands over to the preparation given.
    void ShowModalFor(staging::Preparation& preparation, forms::TForm* over);

protected:
    // Writes the answer file and starts the setup program, or says why not; then ends the program.
    [[noreturn]] void HandOver(answerfile::DriverKind kind, const answerfile::LineSettings& settings);

private:
    staging::Preparation* preparation_ = nullptr;
};
