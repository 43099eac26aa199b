#pragma once
#include "forms/form.h"

// The LAN line settings.
class TForm3 : public forms::TForm {
public:
    TForm3();

private:
    void Click(std::string_view control) override;
};

extern TForm3* Form3;
