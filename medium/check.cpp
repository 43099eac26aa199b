#include "medium/check.h"

#include "os/files.h"
#include "os/text.h"

#include <windows.h>

#include <winternl.h>

namespace medium {

namespace {

// "The installation CD is damaged or has been changed:", and what about the file at path.
os::Failure Changed(const std::string& path, texts::Id what) { return os::Failure(texts::Named(what, path)); }

os::Failure Unreadable(const std::string& path, bool staged, unsigned long code) {
    if (staged) return os::SystemFailure(texts::Named(IDS_READ, path), code);
    return os::Failure(
        texts::Message(IDS_CD_UNREADABLE, {texts::Message::Plain(path), texts::Message::SystemError(code)}),
        code);
}

// The last part of a listed path: the name its copy has in the staging folder.
std::string_view NameOf(std::string_view path) { return path.substr(path.find_last_of('\\') + 1); }

} // namespace

os::Result<Check> Check::Open(const List& list, Verdict verdict) {
    Check check;
    check.verdict_ = std::move(verdict);
    for (const Listed& listed : list)
        if (auto failure = check.Add(listed)) return std::unexpected(check.Refused(listed.path, *failure));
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

os::Result<Check> Check::OpenStaged(const List& list, HANDLE folder, const std::string& folderPath,
                                    std::string_view appendable, Verdict verdict) {
    Check check;
    check.verdict_ = std::move(verdict);
    auto entries = os::ReadFolder(folder, os::Widen(folderPath));
    if (!entries) return std::unexpected(entries.error());
    for (const os::Entry& entry : *entries) {
        const bool append = SamePath(os::Narrow(entry.name), appendable);
        if (list.empty() && !append) continue;
        const std::string path = folderPath + "\\" + os::Narrow(entry.name);
        if (entry.Folder() || entry.Link())
            return std::unexpected(check.Refused(path, Changed(path, IDS_CD_STAGED_FOLDER)));
        if (auto failure = check.AddStaged(list, folder, path, entry.name, append))
            return std::unexpected(check.Refused(path, *failure));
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
            return Changed(listed.path, IDS_CD_MISSING);
        return Unreadable(listed.path, false, error);
    }
    return Hold({.listed = listed, .path = listed.path, .file = {}, .hash = {}}, handle);
}

std::optional<os::Failure> Check::AddStaged(const List& list, HANDLE folder, const std::string& path,
                                            const std::wstring& name, bool appendable) {
    const std::string narrow = os::Narrow(name);
    const Listed* listed = nullptr;
    for (const Listed& each : list)
        if (!listed && SamePath(NameOf(each.path), narrow)) listed = &each;
    if (!listed && !list.empty()) return Changed(path, IDS_CD_NOT_SHIPPED);
    ACCESS_MASK access = GENERIC_READ;
    if (appendable) {
        // Copied from a CD, it keeps the CD's read-only attribute, which would refuse the append.
        auto file = os::OpenInside(
            folder, name, texts::Named(IDS_READ, path), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_NON_DIRECTORY_FILE);
        if (!file) return file.error();
        os::MakeWritable(file->get());
        access |= FILE_APPEND_DATA;
    }
    auto file = os::OpenInside(folder, name, texts::Named(IDS_READ, path), access, FILE_SHARE_READ,
                               FILE_NON_DIRECTORY_FILE | FILE_SEQUENTIAL_ONLY);
    if (!file) return file.error();
    File held{.listed = listed ? *listed : Listed{}, .path = path, .staged = true, .file = {}, .hash = {}};
    // Unchecked where the list is empty.
    if (!listed) held.checked = true;
    return Hold(std::move(held), file->release());
}

std::optional<os::Failure> Check::Hold(File file, HANDLE handle) {
    os::UniqueFile held(handle);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information))
        return Unreadable(file.path, file.staged, GetLastError());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Changed(file.listed.path, IDS_CD_FOLDER_FOR_FILE);
    if (!file.checked && (static_cast<unsigned long long>(information.nFileSizeHigh) << 32 |
                          information.nFileSizeLow) != file.listed.size)
        return Changed(file.listed.path, IDS_CD_CHANGED_FILE);
    file.file = std::move(held);
    if (!file.checked) total_ += file.listed.size;
    files_.push_back(std::move(file));
    return {};
}

HANDLE Check::Held(std::string_view name) const {
    for (const File& file : files_)
        if (SamePath(file.staged ? NameOf(file.path) : file.listed.path, name)) return file.file.get();
    return nullptr;
}

std::optional<os::Failure> Check::Read(File& file) {
    if (!file.hash) {
        auto hash = os::Sha256::Start();
        if (!hash) return hash.error();
        file.hash.emplace(std::move(*hash));
    }
    if (buffer_.empty()) buffer_.resize(kSlice);
    auto wanted = DWORD(std::min<unsigned long long>(kSlice, file.listed.size - file.read));
    DWORD got = 0;
    if (wanted && !ReadFile(file.file.get(), buffer_.data(), wanted, &got, nullptr))
        return Unreadable(file.path, file.staged, GetLastError());
    // Held without write sharing, the file cannot end early; a reader that says so is wrong.
    if (got != wanted) return Unreadable(file.path, file.staged, ERROR_HANDLE_EOF);
    if (auto failure = file.hash->Add(std::span(buffer_.data(), got))) return failure;
    file.read += got;
    checked_ += got;
    if (file.read < file.listed.size) return {};
    auto digest = file.hash->Finish();
    if (!digest) return digest.error();
    if (*digest != file.listed.sha256) return Changed(file.listed.path, IDS_CD_CHANGED_FILE);
    file.checked = true;
    if (verdict_) verdict_(file.path, nullptr);
    return {};
}

os::Failure Check::Refused(const std::string& path, os::Failure failure) const {
    if (verdict_) verdict_(path, &failure);
    return failure;
}

void Check::Advance() {
    while (next_ < files_.size() && files_[next_].checked) ++next_;
}

std::optional<os::Failure> Check::CheckNow(std::string_view name) {
    for (File& file : files_)
        if (SamePath(file.listed.path, name))
            while (!file.checked)
                if (auto failure = Read(file)) return Refused(file.path, *failure);
    Advance();
    return {};
}

std::optional<os::Failure> Check::Step() {
    Advance();
    if (Done()) return {};
    if (auto failure = Read(files_[next_])) return Refused(files_[next_].path, *failure);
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
