#include "medium/check.h"

#include "os/text.h"

#include <windows.h>

namespace medium {

namespace {

os::Failure Changed(const Listed& listed, std::string_view what) {
    return os::Failure("The installation CD is damaged or has been changed: " + listed.path + " " +
                       std::string(what) + ".");
}

os::Failure Unreadable(const Listed& listed, unsigned long code) {
    return os::Failure(
        "The installation CD could not be read: " + listed.path + ": " + os::SystemErrorText(code), code);
}

} // namespace

os::Result<Check> Check::Open(const List& list) {
    Check check;
    for (const Listed& listed : list)
        if (auto failure = check.Add(listed)) return std::unexpected(*failure);
    return check;
}

os::Result<Check> Check::OpenOne(const List& list, std::string_view name) {
    Check check;
    for (const Listed& listed : list)
        if (SamePath(listed.path, name)) {
            if (auto failure = check.Add(listed)) return std::unexpected(*failure);
            break;
        }
    return check;
}

std::optional<os::Failure> Check::Add(const Listed& listed) {
    // Without write or delete sharing: held, the file stays what is checked. Backup semantics only
    // so that a folder in a file's place opens and can be named as one.
    HANDLE handle =
        CreateFileW(os::Widen(listed.path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return Changed(listed, "is missing");
        return Unreadable(listed, error);
    }
    os::UniqueFile file(handle);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information)) return Unreadable(listed, GetLastError());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Changed(listed, "is a folder, not the file that was shipped");
    if ((static_cast<unsigned long long>(information.nFileSizeHigh) << 32 | information.nFileSizeLow) !=
        listed.size)
        return Changed(listed, "is not the file that was shipped");
    files_.push_back({.listed = listed, .file = std::move(file), .hash = {}});
    total_ += listed.size;
    return {};
}

std::optional<os::Failure> Check::Read(Held& file) {
    if (!file.hash) {
        auto hash = os::Sha256::Start();
        if (!hash) return hash.error();
        file.hash.emplace(std::move(*hash));
    }
    if (buffer_.empty()) buffer_.resize(kSlice);
    auto wanted = DWORD(std::min<unsigned long long>(kSlice, file.listed.size - file.read));
    DWORD got = 0;
    if (wanted && !ReadFile(file.file.get(), buffer_.data(), wanted, &got, nullptr))
        return Unreadable(file.listed, GetLastError());
    // Held without write sharing, the file cannot end early; a reader that says so is wrong.
    if (got != wanted) return Unreadable(file.listed, ERROR_HANDLE_EOF);
    if (auto failure = file.hash->Add(std::span(buffer_.data(), got))) return failure;
    file.read += got;
    checked_ += got;
    if (file.read < file.listed.size) return {};
    auto digest = file.hash->Finish();
    if (!digest) return digest.error();
    if (*digest != file.listed.sha256) return Changed(file.listed, "is not the file that was shipped");
    file.checked = true;
    return {};
}

void Check::Advance() {
    while (next_ < files_.size() && files_[next_].checked) ++next_;
}

std::optional<os::Failure> Check::CheckNow(std::string_view name) {
    for (Held& file : files_)
        if (SamePath(file.listed.path, name))
            while (!file.checked)
                if (auto failure = Read(file)) return failure;
    Advance();
    return {};
}

std::optional<os::Failure> Check::Step() {
    Advance();
    if (Done()) return {};
    if (auto failure = Read(files_[next_])) return failure;
    Advance();
    return {};
}

std::optional<os::Failure> Check::Finish(const std::function<void()>& between) {
    while (!Done()) {
        if (auto failure = Step()) return failure;
        between();
    }
    return {};
}

} // namespace medium
