#include "support/links.h"

#include "support/rig.h"
#include "support/wine.h"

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

bool MakeJunction(const std::wstring& link, const std::wstring& target) {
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

    if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
    HANDLE folder = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned = 0;
    bool made = folder != INVALID_HANDLE_VALUE &&
                DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &point, point.dataLength + 8, nullptr, 0,
                                &returned, nullptr);
    if (folder != INVALID_HANDLE_VALUE) CloseHandle(folder);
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

FolderLink::~FolderLink() {
    // A junction goes as an empty folder does; Wine's stand-in goes on the Unix side.
    if (RemoveDirectoryW(link_.c_str())) return;
    RunOnUnixSide("/bin/rm", L"-f", {link_});
    WaitUntil([&] { return GetFileAttributesW(link_.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

} // namespace rig
