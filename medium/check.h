#pragma once
// Files checked against this program's list (medium/list.h) before anything runs or opens from
// them: the medium's own, by their paths relative to the current folder (the medium's root), and
// the copies that the copy script made in the staging folder, by their names. Each file is opened
// once and held from then on without write or delete sharing: what was checked is what the copy
// script reads and what the shell starts, since nobody can change, replace or remove it, nor
// rename a folder above it, while it is held.
#include "medium/list.h"
#include "os/failure.h"
#include "os/handles.h"
#include "os/hash.h"

#include <string>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace medium {

// Told of each file as its check ends, by its path (as listed, or in the folder): why it did not
// pass, or null where it passed whole. A file only opened and held is told of only where it fails.
using Verdict = std::function<void(const std::string& path, const os::Failure* failure)>;

class Check {
public:
    // Opens and holds every file of the list. A file missing, a folder in a file's place, one of
    // another size or one that cannot be opened for reading is a failure naming it.
    static os::Result<Check> Open(const List& list, Verdict verdict = {});
    // The same for the one listed file of that name (letter case aside); nothing when the list
    // does not name it.
    static os::Result<Check> OpenOne(const List& list, std::string_view name);
    // Opens and holds every file in the folder held, each looked up there: each must be a listed
    // file of the same name (the last part of its path) and size, and is checked against that
    // one. A folder, or a file the list does not name, is a failure naming it. The file named
    // `appendable`, where there is one, is held for appending as well, writable. With an empty
    // list nothing is checked, and only that file is held.
    static os::Result<Check> OpenStaged(const List& list, HANDLE folder, const std::string& folderPath,
                                        std::string_view appendable, Verdict verdict = {});
    // The held file of that name (a listed path, or a name in the folder), or null.
    HANDLE Held(std::string_view name) const;

    // Checks the held file of that name whole, now.
    std::optional<os::Failure> CheckNow(std::string_view name);
    // Reads and checks the next slice of what is not checked yet, at most kSlice bytes: short
    // enough to serve the user's messages between two.
    static constexpr size_t kSlice = 1 << 20;
    std::optional<os::Failure> Step();
    // Every slice, with `between` called after each; stops at the first file that fails.
    std::optional<os::Failure> Finish(const std::function<void()>& between);
    bool Done() const { return next_ == files_.size(); }
    // Bytes checked, and in all.
    unsigned long long Checked() const { return checked_; }
    unsigned long long Total() const { return total_; }

private:
    struct File {
        Listed listed;
        // Its listed path on the medium, its full path in a folder.
        std::string path;
        bool staged = false;
        os::UniqueFile file;
        // Started at the file's first slice.
        std::optional<os::Sha256> hash;
        unsigned long long read = 0;
        bool checked = false;
    };
    Check() = default;
    std::optional<os::Failure> Add(const Listed& listed);
    std::optional<os::Failure> AddStaged(const List& list, HANDLE folder, const std::string& folderPath,
                                         const std::wstring& name, bool appendable);
    // Holds the file opened, once it is known to be the listed one's size.
    std::optional<os::Failure> Hold(File file, HANDLE handle);
    std::optional<os::Failure> Read(File& file);
    // Skips to the next file not checked yet.
    void Advance();
    // The failure of the file at that path, told to the verdict first.
    os::Failure Refused(const std::string& path, os::Failure failure) const;

    std::vector<File> files_;
    size_t next_ = 0;
    unsigned long long checked_ = 0, total_ = 0;
    std::vector<std::byte> buffer_;
    Verdict verdict_;
};

} // namespace medium
