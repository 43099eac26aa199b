// Whether another copy of the program runs, told by the names that each copy holds.
#include "os/one_copy.h"

#include "os/text.h"

#include <gtest/gtest.h>
#include <sddl.h>
#include <string>
#include <windows.h>

namespace {

// A name of this test run's own, so that no running program or other test holds it.
std::string TestName() { return "Welcome.OneCopyTest." + std::to_string(GetCurrentProcessId()); }

TEST(OneCopy, ASecondCopyOfTheSameNameSeesAnotherWhileTheFirstRuns) {
    {
        os::OneCopy first(TestName().c_str());
        EXPECT_FALSE(first.Another());
        EXPECT_FALSE(first.Elsewhere());
        os::OneCopy second(TestName().c_str());
        EXPECT_TRUE(second.Another());
    }
    // Both have ended: the name is free again.
    os::OneCopy next(TestName().c_str());
    EXPECT_FALSE(next.Another());
    EXPECT_FALSE(next.Elsewhere());
}

// A copy in another session holds the machine-wide name, and its own session's, which is not ours.
TEST(OneCopy, ACopyInAnotherSessionIsSeenElsewhere) {
    os::UniqueHandle other(
        CreateMutexW(nullptr, FALSE, os::Widen("Global\\" + TestName() + ".Machine").c_str()));
    ASSERT_TRUE(other);
    os::OneCopy copy(TestName().c_str());
    EXPECT_FALSE(copy.Another());
    EXPECT_TRUE(copy.Elsewhere());
}

// A copy started elevated, or by another user, holds the name with rights this one lacks: here,
// a name whose access list lets no one in.
TEST(OneCopy, ANameHeldWithRightsThisCopyLacksIsAnotherCopy) {
    PSECURITY_DESCRIPTOR closed = nullptr;
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P", SDDL_REVISION_1, &closed, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, closed, FALSE};
    os::UniqueHandle other(CreateMutexW(&attributes, FALSE, os::Widen("Local\\" + TestName()).c_str()));
    LocalFree(closed);
    ASSERT_TRUE(other);
    os::OneCopy copy(TestName().c_str());
    EXPECT_TRUE(copy.Another());
}

} // namespace
