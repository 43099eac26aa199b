#pragma once
// The answer file appended to as the program appends it: through a handle held for reading and
// appending.
#include "answerfile/answerfile.h"
#include "os/handles.h"
#include "os/text.h"

#include <optional>
#include <string>

inline std::optional<os::Failure> AppendTo(const std::string& path, answerfile::DriverKind kind,
                                           const answerfile::LineSettings& settings) {
    os::UniqueFile file(CreateFileW(os::Widen(path).c_str(), GENERIC_READ | FILE_APPEND_DATA, FILE_SHARE_READ,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return os::LastFailure(texts::Named(IDS_OPEN, path));
    return answerfile::Append(file.get(), path, kind, settings);
}
