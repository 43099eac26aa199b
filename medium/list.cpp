#include "medium/list.h"

#include "os/text.h"

#include <algorithm>
#include <charconv>
#include <windows.h>

namespace medium {

namespace {

constexpr const wchar_t* kResource = L"MEDIUM_LIST";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Listed> ReadLine(std::string_view line) {
    Listed file;
    if (line.size() < 2 * file.sha256.size() + 1 || line[2 * file.sha256.size()] != ' ') return {};
    for (size_t i = 0; i < file.sha256.size(); ++i) {
        int high = HexDigit(line[2 * i]), low = HexDigit(line[2 * i + 1]);
        if (high < 0 || low < 0) return {};
        file.sha256[i] = static_cast<unsigned char>(high * 16 + low);
    }
    line.remove_prefix(2 * file.sha256.size() + 1);
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), file.size);
    if (error != std::errc() || end == line.data() || end == line.data() + line.size() || *end != ' ')
        return {};
    file.path = std::string(end + 1, line.data() + line.size());
    if (file.path.empty()) return {};
    return file;
}

} // namespace

os::Result<List> ReadList(std::string_view text) {
    List list;
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        size_t end = text.find('\n');
        auto file = end == text.npos ? std::nullopt : ReadLine(text.substr(0, end));
        if (!file)
            return std::unexpected(os::Failure(texts::Named(IDS_LIST_DAMAGED, std::to_string(number))));
        list.push_back(std::move(*file));
        text.remove_prefix(end + 1);
    }
    return list;
}

bool SamePath(std::string_view a, std::string_view b) {
    std::wstring wideA = os::Widen(a), wideB = os::Widen(b);
    return CompareStringOrdinal(wideA.data(), int(wideA.size()), wideB.data(), int(wideB.size()), TRUE) ==
           CSTR_EQUAL;
}

bool Ships(const List& list, std::string_view path) {
    return list.empty() ||
           std::ranges::any_of(list, [&](const Listed& listed) { return SamePath(listed.path, path); });
}

os::Result<List> ThisProgramsList() {
    HRSRC found = FindResourceW(nullptr, kResource, RT_RCDATA);
    if (!found) {
        if (GetLastError() == ERROR_RESOURCE_TYPE_NOT_FOUND ||
            GetLastError() == ERROR_RESOURCE_NAME_NOT_FOUND)
            return List{};
        return std::unexpected(os::LastFailure(IDS_READ_LIST));
    }
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return std::unexpected(os::LastFailure(IDS_READ_LIST));
    return ReadList(std::string_view(static_cast<const char*>(bytes), SizeofResource(nullptr, found)));
}

} // namespace medium
