#pragma once
// A form with one control of each kind, for testing the form library on its own.
#include "forms/form.h"

#include <string>

class DemoForm : public forms::TForm {
public:
    DemoForm();

private:
    void ThrowClick();
    void QuitClick();
};

inline DemoForm* Demo = nullptr;

// The message the throwing button's handler raises.
inline constexpr const char* kDemoFailure = "The handler failed on purpose.";
// The status the quit button ends with.
inline constexpr int kDemoQuitStatus = 7;
