#pragma once
#include "forms/form.h"

// The LAN (RFC 1483) line settings: VPI, VCI and encapsulation.
class TForm3 : public forms::TForm {
public:
    TForm3();

private:
    void Click(std::string_view control) override;
    void Button1Click();
    void Button2Click();
};

extern TForm3* Form3;
