#include "support/links.h"

#include "support/rig.h"
#include "support/wine.h"

#include <filesystem>
#include <stdexcept>
#include <windows.h>
#include <winioctl.h>

namespace rig {

namespace {

// The mount-point form of the reparse data, which the SDK keeps in a driver header.
struct MountPoint {
    DWORD tag;
    WORD dataLength, reserved;
    WORD substituteOffset, substituteLength, printOffset, printLength;
    wchar_t paths[2 * MAX_PATH + 8];
};

// Makes the empty folder a mount point. Shares everything: the attributes right it needs takes no
// part in sharing, so a program that holds the folder cannot keep this out.
bool MakeMountPoint(const std::wstring& link, const std::wstring& target) {
    std::wstring substitute = L"\\??\\" + target;
    if (substitute.size() + target.size() + 2 > std::size(MountPoint{}.paths)) return false;
    MountPoint point{};
    point.tag = IO_REPARSE_TAG_MOUNT_POINT;
    point.substituteLength = WORD(substitute.size() * sizeof(wchar_t));
    point.printOffset = WORD(point.substituteLength + sizeof(wchar_t));
    point.printLength = WORD(target.size() * sizeof(wchar_t));
    substitute.copy(point.paths, substitute.size());
    target.copy(point.paths + substitute.size() + 1, target.size());
    point.dataLength = WORD(8 + point.printOffset + point.printLength + sizeof(wchar_t));

    HANDLE folder = CreateFileW(
        link.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned = 0;
    bool made = folder != INVALID_HANDLE_VALUE &&
                DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &point, point.dataLength + 8, nullptr, 0,
                                &returned, nullptr);
    if (folder != INVALID_HANDLE_VALUE) CloseHandle(folder);
    return made;
}

bool MakeJunction(const std::wstring& link, const std::wstring& target) {
    if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
    bool made = MakeMountPoint(link, target);
    if (!made) RemoveDirectoryW(link.c_str());
    return made;
}

bool IsLink(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace

FolderLink::FolderLink(const std::wstring& link, const std::wstring& target) : link_(link) {
    if (GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("something is in the way of a link at " + Ascii(link));
    if (MakeJunction(link, target)) return;
    // Wine cannot make junctions, but shows a Unix symbolic link as one; it does not wait for the
    // Unix programs it starts.
    RunOnUnixSide("/bin/ln", L"-s", {target, link});
    if (!WaitUntil([&] { return IsLink(link); }))
        throw std::runtime_error("could not make a link at " + Ascii(link));
}

FolderLink::FolderLink(const std::wstring& folder, const std::wstring& target, InPlace) : link_(folder) {
    if (!rig::UnderWine()) {
        for (const auto& inside : std::filesystem::directory_iterator(folder))
            std::filesystem::remove_all(inside);
        if (!MakeMountPoint(folder, target))
            throw std::runtime_error("could not make " + Ascii(folder) + " a mount point");
        return;
    }
    // Wine has no mount points; the Unix side ignores what Wine holds open.
    RunOnUnixSide("/bin/rm", L"-rf", {folder});
    if (!WaitUntil([&] { return GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES; }))
        throw std::runtime_error("could not remove " + Ascii(folder));
    RunOnUnixSide("/bin/ln", L"-s", {target, folder});
    if (!WaitUntil([&] { return IsLink(folder); }))
        throw std::runtime_error("could not make a link at " + Ascii(folder));
}

FolderLink::~FolderLink() {
    // A junction goes as an empty folder does; Wine's stand-in goes on the Unix side.
    if (RemoveDirectoryW(link_.c_str())) return;
    RunOnUnixSide("/bin/rm", L"-f", {link_});
    WaitUntil([&] { return GetFileAttributesW(link_.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

} // namespace rig
