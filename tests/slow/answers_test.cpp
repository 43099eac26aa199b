// welcome.exe on a medium that answers slowly, as an optical drive does (slow_medium.sh): every
// read of the copy script and of a driver file held for seconds. The program, built with the list
// of the test medium's files, reads and checks the copy script in the preparation, which then reads
// the driver's files; its windows must answer throughout, and Cancel must end it at once, whatever
// the drive holds.
#include "support/answers.h"
#include "support/process.h"
#include "support/slow_medium.h"
#include "support/staging_folder.h"
#include "support/ui.h"
#include "support/welcome.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

class OnASlowMedium : public testing::Test {
protected:
    void SetUp() override {
        if (root.empty()) GTEST_SKIP() << "runs on the slow medium that tests/slow/slow_medium.sh mounts";
        staging_folder::Remove();
    }
    void TearDown() override {
        if (!root.empty()) staging_folder::Remove();
    }

    // As AutoPlay starts it, from the medium's root.
    rig::Process StartProgram() const { return rig::Process(root + L"welcome.exe", root); }

    const std::wstring root = slow_medium::Root();
};

// Through the whole preparation, from the click on a driver type to the configuration window,
// while the medium holds each of the program's reads for 3 s, the wait window answers: well within
// a second however busy the machine, where a read on the window's thread would hold it for the
// whole 3 s (after 5 s Windows calls the program "Not Responding"). The benchmark
// (bench/answers.sh) measures how far within, against its goal of a tenth of a second.
TEST_F(OnASlowMedium, TheWaitAnswersWhileTheMediumHoldsAReadThroughThePreparation) {
    rig::Process program = StartProgram();
    HWND chooser = welcome::OpenDriverTypeWindow(program);
    rig::AnswerProbe probe(program, L"TForm6");
    welcome::ChoosePppoa(program, chooser);
    welcome::ConfirmThePreparation(program);
    // The preparation's 10 s at least, and the holds of the program's reads and the copy script's.
    program.WaitForWindow(L"TForm4", true, 150s);
    rig::AnswerProbe::Answers answers = probe.Stop();

    EXPECT_GT(slow_medium::OfWelcome().begun, 0) << "the medium held no read of welcome.exe's";
    EXPECT_GT(answers.count, 0);
    EXPECT_LE(answers.longest, rig::Bound(1s))
        << rig::Ascii(answers.window) << " took " << answers.longest.count() << " ms to answer";
}

// Cancel in the wait, while the medium holds a read of the program's, ends the program within a
// second, with 1.
TEST_F(OnASlowMedium, CancelEndsTheProgramWithinASecondWhileAReadIsHeld) {
    rig::Process program = StartProgram();
    HWND wait = welcome::ChoosePppoa(program, welcome::OpenDriverTypeWindow(program));
    // By its class alone: reading a control's text waits for a program that may not answer.
    HWND cancel = rig::NthChild(wait, L"Button");
    ASSERT_TRUE(rig::WaitUntil(
        [] {
            slow_medium::Holds holds = slow_medium::OfWelcome();
            return holds.begun > holds.released;
        },
        60s))
        << "the medium held no read of welcome.exe's";

    auto clicked = steady_clock::now();
    rig::Click(cancel);
    std::optional<DWORD> status = program.WaitForExit(60s);
    auto took = std::chrono::duration_cast<rig::Duration>(steady_clock::now() - clicked);
    ASSERT_TRUE(status) << "welcome.exe was still running a minute after Cancel";
    slow_medium::Holds holds = slow_medium::OfWelcome();
    EXPECT_EQ(*status, 1u);
    EXPECT_LE(took, rig::Bound(1s)) << "welcome.exe ended " << took.count() << " ms after Cancel";
    // Ended while the read was still held: the medium logs a hold's end before it answers the read,
    // so a program that ended only on the answer shows here, whatever the bound.
    EXPECT_GT(holds.begun, holds.released) << "welcome.exe ended only once the medium had answered its read";
}

} // namespace
