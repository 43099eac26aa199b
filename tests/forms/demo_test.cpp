// The demo form's program driven from outside: what the application object does with an
// exception that reaches the message loop.
#include "demo_form.h"
#include "support/process.h"
#include "support/ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(ApplicationObject, ShowsAnExceptionFromAHandlerAndGoesOn) {
    rig::Process demo(rig::ProgramFolder() + L"forms_demo.exe", rig::ProgramFolder());
    HWND form = demo.WaitForWindow(L"DemoForm");
    HWND throwButton = rig::Child(form, L"Button", L"Throw");
    for (int round = 0; round < 2; ++round) {
        rig::Click(throwButton);
        HWND box = demo.WaitForMessageBox();
        EXPECT_EQ(rig::MessageText(box), std::wstring(kDemoFailure, kDemoFailure + strlen(kDemoFailure)));
        EXPECT_EQ(rig::Text(box), L"forms_demo");
        rig::Answer(box, IDOK);
        ASSERT_TRUE(rig::WaitUntil([&] { return demo.Windows(L"#32770").empty(); }));
    }
    rig::Click(rig::Child(form, L"Button", L"Quit"));
    EXPECT_EQ(demo.WaitForExit(), kDemoQuitStatus);
}

// The demo form hides itself and shows a form that cannot be made: with no window left on screen,
// the failure is shown and ends the program, not left running unseen.
TEST(ApplicationObject, AFailureAfterTheOnlyWindowWasHiddenIsShownAndEndsWithOne) {
    rig::Process demo(rig::ProgramFolder() + L"forms_demo.exe", rig::ProgramFolder());
    rig::Click(rig::Child(demo.WaitForWindow(L"DemoForm"), L"Button", L"Broken"));
    HWND box = demo.WaitForMessageBox();
    EXPECT_THAT(rig::MessageText(box), testing::StartsWith(L"Could not load the picture MISSING:"));
    rig::Answer(box, IDOK);
    EXPECT_EQ(demo.WaitForExit(), 1u);
}

} // namespace
