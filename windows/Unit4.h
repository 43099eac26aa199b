#pragma once
#include "answerfile/answerfile.h"
#include "forms/form.h"
#include "windows/configuration.h"

#include <string_view>

// The PPPoA line settings: VPI, VCI and encapsulation.
class TForm4 : public TConfigurationForm {
public:
    TForm4();
    // The code the drop-down's text stands for: the first item that matches it exactly, else the
    // default.
    static answerfile::Encapsulation EncapsulationCode(std::string_view text);

private:
    void Button1Click();
    void Button2Click();

    // What Next reads.
    forms::Bound<forms::TUpDown> UpDown1, UpDown2;
    forms::Bound<forms::TComboBox> ComboBox1;
};

extern TForm4* Form4;
