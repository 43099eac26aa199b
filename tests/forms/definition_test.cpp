// A mistake in a window's definition (a misspelt name in a binding or a typed member, a member of
// the wrong kind, a button left without a handler) fails when the form is made, in every build,
// and says where and what.
#include "demo_texts.h"
#include "forms/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using namespace forms;
using testing::HasSubstr;

const FormLook kProbe{
    .className = "ProbeForm", .caption = IDS_DEMO_PROBE, .clientWidth = 100, .clientHeight = 60};

// clang-format off
const ControlRow kProbeLayout[] = {
    {.kind = Kind::Button, .name = "Button1", .rect = {8, 8, 75, 17}, .text = IDS_DEMO_NEXT, .tabOrder = 0},
    {.kind = Kind::StaticText, .name = "StaticText1", .rect = {8, 30, 75, 17}, .text = IDS_DEMO_PLAIN_LABEL, .tabOrder = 1},
};
// clang-format on

class ProbeForm : public TForm {
public:
    ProbeForm() : TForm(kProbe, kProbeLayout) {}
    using TForm::OnClick;
    void Button1Click() {}
};

class FormDefinition : public testing::Test {
protected:
    static void SetUpTestSuite() { Application.Initialize(); }
};

// Each misuse sits on the line its row starts on, which the error must name.
struct Misuse {
    int line;
    const char* name;
    void (*apply)(ProbeForm&);
};

TEST_F(FormDefinition, AWrongNameFailsAtOnceNamingTheFileTheLineAndTheName) {
    const Misuse cases[] = {
        {__LINE__, "Buton1", [](ProbeForm& f) { f.OnClick("Buton1", &ProbeForm::Button1Click); }},
        {__LINE__, "StaticText1", [](ProbeForm& f) { f.OnClick("StaticText1", &ProbeForm::Button1Click); }},
        {__LINE__, "Edit1", [](ProbeForm& f) { Bound<TEdit>(f, "Edit1"); }},
        {__LINE__, "StaticText1", [](ProbeForm& f) { Bound<TButton>(f, "StaticText1"); }},
    };
    for (const Misuse& misuse : cases) {
        SCOPED_TRACE(misuse.line);
        ProbeForm form;
        try {
            misuse.apply(form);
            ADD_FAILURE() << "no error for " << misuse.name;
        } catch (const std::logic_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("definition_test.cpp:" + std::to_string(misuse.line) + ": "));
            EXPECT_THAT(error.what(), HasSubstr(misuse.name));
        }
    }
}

TEST_F(FormDefinition, ATypedMemberIsCheckedWithItsFormAndReachesTheControlMadeForItsRow) {
    struct Misbound : ProbeForm {
        Bound<TEdit> label{*this, "StaticText1"};
    };
    EXPECT_THROW(Misbound(), std::logic_error);

    struct Labelled : ProbeForm {
        Bound<TStaticText> label{*this, "StaticText1"};
    } form;
    // Made when first used, as the form's contents are.
    HWND label = form.label->Handle();
    ASSERT_TRUE(label) << "the bound label has no window";
    EXPECT_EQ(label, FindWindowExW(form.Handle(), nullptr, L"Static", L"Label"));
}

TEST_F(FormDefinition, EveryButtonNeedsExactlyOneHandler) {
    ProbeForm form;
    try {
        form.CheckBindings();
        ADD_FAILURE() << "a button without a handler passed";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Button1 in ProbeForm has no click handler"));
    }
    form.OnClick("Button1", &ProbeForm::Button1Click);
    EXPECT_NO_THROW(form.CheckBindings());
    EXPECT_THROW(form.OnClick("Button1", &ProbeForm::Button1Click), std::logic_error);
}

TEST_F(FormDefinition, AClickRunsTheHandlerBoundToItsRow) {
    struct Counting : ProbeForm {
        Counting() { OnClick("Button1", &Counting::Count); }
        void Count() { ++clicks; }
        int clicks = 0;
    } form;
    form.CreateContents();
    HWND button = FindWindowExW(form.Handle(), nullptr, L"Button", L"Next");
    ASSERT_TRUE(button) << "the form made no button";
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(form.clicks, 1);
}

} // namespace
