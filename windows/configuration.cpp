#include "windows/configuration.h"

#include "forms/application.h"
#include "forms/check.h"
#include "os/process.h"

void TConfigurationForm::ShowModalFor(staging::Preparation& preparation, forms::TForm* over) {
    preparation_ = &preparation;
    ShowModal(over);
}

void TConfigurationForm::HandOver(answerfile::DriverKind kind, const answerfile::LineSettings& settings) {
    forms::Check(preparation_, "A configuration window was shown without a preparation to hand over to.");
    if (auto failure = preparation_->HandOver(kind, settings)) forms::ShowError(failure->what());
    os::Exit(1);
}
