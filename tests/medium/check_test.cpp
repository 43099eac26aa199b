// The list of the medium's files as the program reads it, and the check of a folder's files
// against a list: the digests here are sha256sum's of the contents written.
#include "medium/check.h"
#include "medium/list.h"
#include "os/failure.h"
#include "os/handles.h"

#include "support/files.h"
#include "support/temp_folder.h"
#include "support/wine.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kDriver = "modem driver";
const char* const kDriverSha = "4cc9f8acaba459e0f9b468b66822ac9927122a588e9e0758857201cbb8e5054c";
// More than two slices.
const std::string kLarge(2621440, 'q');
const char* const kLargeSha = "0c4f1edbeba4fdbbc729779bcbb170e288a55d663169f793e12368c9cbd91e3c";
const char* const kEmptySha = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

std::string Line(const char* sha, size_t size, const char* path) {
    return std::string(sha) + " " + std::to_string(size) + " " + path + "\n";
}

const std::string kListText = Line(kDriverSha, kDriver.size(), "driver\\modem.inf") +
                              Line(kLargeSha, kLarge.size(), "large.cab") + Line(kEmptySha, 0, "empty.txt");

medium::List TheList() {
    auto list = medium::ReadList(kListText);
    if (!list) throw list.error();
    return *list;
}

TEST(MediumList, ReadsEachLineAndRefusesADamagedOneNamingIt) {
    auto list = medium::ReadList(kListText + Line(kDriverSha, 7, "Treiber für Windows.txt"));
    ASSERT_TRUE(list) << list.error().what();
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ((*list)[0].path, "driver\\modem.inf");
    EXPECT_EQ((*list)[0].size, kDriver.size());
    EXPECT_EQ((*list)[0].sha256[0], 0x4c);
    EXPECT_EQ((*list)[0].sha256[31], 0x4c);
    EXPECT_EQ((*list)[1].size, 2621440u);
    EXPECT_EQ((*list)[1].sha256[1], 0x4f);
    EXPECT_EQ((*list)[2].size, 0u);
    EXPECT_EQ((*list)[3].path, "Treiber für Windows.txt");
    EXPECT_TRUE(medium::ReadList("")->empty());

    const std::string good = Line(kDriverSha, 12, "a.inf");
    const struct {
        const char* name;
        std::string text;
    } damaged[] = {
        {"no line feed at the end", good + std::string(kDriverSha) + " 12 b.inf"},
        {"a digest in capitals",
         good + Line("4CC9F8ACABA459E0F9B468B66822AC9927122A588E9E0758857201CBB8E5054C", 12, "b")},
        {"a digest too short", good + Line("4cc9f8", 12, "b.inf")},
        {"no size", good + std::string(kDriverSha) + "  b.inf\n"},
        {"a size that is no number", good + std::string(kDriverSha) + " twelve b.inf\n"},
        {"no path", good + std::string(kDriverSha) + " 12 \n"},
        {"only a digest", good + std::string(kDriverSha) + "\n"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        auto refused = medium::ReadList(c.text);
        ASSERT_FALSE(refused);
        EXPECT_STREQ(refused.error().what(),
                     "The list of the installation medium's files in this program is damaged at line 2.");
    }
}

// A medium laid out in a folder of its own, made the current folder, as the program's is.
class MediumCheck : public testing::Test {
protected:
    MediumCheck() {
        fs::create_directory(root / L"driver");
        files::Write(root / L"driver" / L"modem.inf", kDriver);
        files::Write(root / L"large.cab", kLarge);
        files::Write(root / L"empty.txt", "");
        files::Write(root / L"notes.txt", "not on the list");
        GetCurrentDirectoryW(MAX_PATH, previous_);
        SetCurrentDirectoryW(root.c_str());
    }
    ~MediumCheck() override { SetCurrentDirectoryW(previous_); }

    const fs::path root = rig::MakeTempFolder(L"medium_");

private:
    wchar_t previous_[MAX_PATH] = {};
};

TEST_F(MediumCheck, AWholeMediumPassesSliceBySlice) {
    auto check = medium::Check::Open(TheList());
    ASSERT_TRUE(check) << check.error().what();
    EXPECT_EQ(check->Total(), kDriver.size() + kLarge.size());
    int slices = 0;
    auto failure = check->Finish([&] {
        ++slices;
        EXPECT_LE(check->Checked(), check->Total());
    });
    EXPECT_FALSE(failure) << failure->what();
    EXPECT_TRUE(check->Done());
    EXPECT_EQ(check->Checked(), check->Total());
    // One for the driver, three for the large file, one for the empty one.
    EXPECT_EQ(slices, 5);
}

// Every way a listed file can differ from what was shipped, found where it first shows: on
// opening (nothing is read), or in the slice that reads the changed byte.
TEST_F(MediumCheck, EveryWayAFileDiffersIsFoundAndNamed) {
    const std::string changed = "The installation CD is damaged or has been changed: ";
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        bool onOpening;
        std::string message;
    } cases[] = {
        {"one byte changed at the end of the large file",
         [](const fs::path& copy) {
             files::Write(copy / L"large.cab", std::string(kLarge.size() - 1, 'q') + "Q");
         },
         false, changed + "large.cab is not the file that was shipped."},
        {"one byte changed in the driver",
         [](const fs::path& copy) { files::Write(copy / L"driver" / L"modem.inf", "modem driveR"); }, false,
         changed + "driver\\modem.inf is not the file that was shipped."},
        {"a byte more",
         [](const fs::path& copy) { files::Write(copy / L"driver" / L"modem.inf", kDriver + "\n"); }, true,
         changed + "driver\\modem.inf is not the file that was shipped."},
        {"an empty file no longer empty",
         [](const fs::path& copy) { files::Write(copy / L"empty.txt", " "); }, true,
         changed + "empty.txt is not the file that was shipped."},
        {"a file missing", [](const fs::path& copy) { fs::remove(copy / L"large.cab"); }, true,
         changed + "large.cab is missing."},
        {"its folder missing", [](const fs::path& copy) { fs::remove_all(copy / L"driver"); }, true,
         changed + "driver\\modem.inf is missing."},
        {"a folder in a file's place",
         [](const fs::path& copy) {
             fs::remove(copy / L"large.cab");
             fs::create_directory(copy / L"large.cab");
         },
         true, changed + "large.cab is a folder, not the file that was shipped."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the final backslash: a folder to copy into, not one that is there.
        fs::path copy = fs::path(rig::MakeTempFolder(L"medium_case_")).parent_path();
        fs::remove(copy);
        fs::copy(root.parent_path(), copy, fs::copy_options::recursive);
        c.change(copy);
        SetCurrentDirectoryW(copy.c_str());
        auto check = medium::Check::Open(TheList());
        if (c.onOpening) {
            ASSERT_FALSE(check);
            EXPECT_EQ(check.error().what(), c.message);
            continue;
        }
        ASSERT_TRUE(check) << check.error().what();
        auto failure = check->Finish([] {});
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->what(), c.message);
    }
}

TEST_F(MediumCheck, AFileAnotherProgramHoldsWithoutReadSharingCannotBeReadAndSaysWhy) {
    os::UniqueFile held(CreateFileW((root / L"driver" / L"modem.inf").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    auto check = medium::Check::Open(TheList());
    ASSERT_FALSE(check);
    EXPECT_EQ(check.error().what(), "The installation CD could not be read: driver\\modem.inf: " +
                                        os::SystemErrorText(ERROR_SHARING_VIOLATION));
}

// Held from opening: it can still be read, as the copy script reads it, but nobody can write,
// replace or remove it.
TEST_F(MediumCheck, WhatIsOpenedIsHeldAgainstChangeButCanBeRead) {
    auto check = medium::Check::Open(TheList());
    ASSERT_TRUE(check) << check.error().what();
    const fs::path driver = root / L"driver" / L"modem.inf";
    os::UniqueFile reader(CreateFileW(driver.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_NE(reader.get(), INVALID_HANDLE_VALUE);
    reader.release();
    HANDLE writer = CreateFileW(driver.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    EXPECT_FALSE(DeleteFileW(driver.c_str()));
    EXPECT_FALSE(MoveFileW(driver.c_str(), (root / L"moved.inf").c_str()));
    // Nor a folder above it renamed, for another in its place: Wine lets that pass, Windows does not.
    if (!rig::UnderWine()) {
        EXPECT_FALSE(MoveFileW((root / L"driver").c_str(), (root / L"other").c_str()));
    }
    EXPECT_FALSE(check->Finish([] {}));
}

TEST_F(MediumCheck, OneFileIsOpenedByItsNameInAnyCaseAndAnUnlistedOneIsNotLookedAt) {
    fs::remove(root / L"large.cab");
    auto one = medium::Check::OpenOne(TheList(), "DRIVER\\Modem.INF");
    ASSERT_TRUE(one) << one.error().what();
    EXPECT_EQ(one->Total(), kDriver.size());
    EXPECT_FALSE(one->Finish([] {}));
    EXPECT_EQ(one->Checked(), kDriver.size());

    auto unlisted = medium::Check::OpenOne(TheList(), "notes.txt");
    ASSERT_TRUE(unlisted) << unlisted.error().what();
    EXPECT_TRUE(unlisted->Done());
    EXPECT_EQ(unlisted->Total(), 0u);
}

TEST_F(MediumCheck, OneFileCheckedNowLeavesTheRestForTheSlices) {
    auto check = medium::Check::Open(TheList());
    ASSERT_TRUE(check) << check.error().what();
    EXPECT_FALSE(check->CheckNow("driver\\modem.inf"));
    EXPECT_EQ(check->Checked(), kDriver.size());
    EXPECT_FALSE(check->Done());
    EXPECT_FALSE(check->Step());
    EXPECT_EQ(check->Checked(), kDriver.size() + medium::Check::kSlice);
}

} // namespace
