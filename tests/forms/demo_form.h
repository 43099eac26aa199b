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
    void BrokenClick();
};

inline DemoForm* Demo = nullptr;

// A form whose first show fails: its picture is missing from the program.
class BrokenForm : public forms::TForm {
public:
    BrokenForm();

private:
    void MissingClick() {}
};

inline BrokenForm* Broken = nullptr;

// The message the throwing button's handler raises.
inline constexpr const char* kDemoFailure = "The handler failed on purpose.";
// The status the quit button ends with.
inline constexpr int kDemoQuitStatus = 7;
