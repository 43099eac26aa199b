#pragma once
#include "forms/form.h"

// The PPPoA line settings.
class TForm4 : public forms::TForm {
public:
    TForm4();

private:
    void Click(std::string_view control) override;
};

extern TForm4* Form4;
