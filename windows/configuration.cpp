#include "windows/configuration.h"

#include "forms/application.h"
#include "forms/check.h"
#include "install/log.h"
#include "os/process.h"

void TConfigurationForm::ShowModalFor(install::Installation& installation, forms::TForm* over) {
    installation_ = &installation;
    ShowModal(over);
}

void TConfigurationForm::HandOver(answerfile::DriverKind kind, const answerfile::LineSettings& settings) {
    forms::Check(installation_, "A configuration window was shown without an installation to hand over to.");
    if (auto started = installation_->HandOver({kind, settings}); !started)
        install::ShowFailure(started.error());
    os::Exit(1);
}
