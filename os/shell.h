#pragma once
// Starting programs and opening documents through the shell.
#include "os/failure.h"
#include "os/handles.h"

#include <optional>
#include <string>

namespace os {

// Starts a program. A relative name is made absolute against the current folder first, so the
// shell never looks for it anywhere else. Does not wait for what it starts. A start the user
// turns down at the system's prompt, for elevation say, is the user's choice, not a failure.
std::optional<Failure> Start(const std::string& program);
// Whether a start may ask the user anything: the system's prompt for administrator rights, say.
enum class Asking { Allowed, Never };
// Starts a program with the given arguments, as they stand, and hands back its process where the
// system gives one. Asking::Never starts it without any prompt: a program that needs
// administrator rights this one lacks then fails to start, with ERROR_ELEVATION_REQUIRED.
Result<UniqueHandle> StartProgram(const std::string& program, const std::wstring& arguments, Asking asking);
// Opens a document with the program associated with its type, the same way.
std::optional<Failure> Open(const std::string& document);
// Starts this program's own file again with administrator rights and the given arguments; the
// system asks the user first, over the owner window. The process started, or a failure:
// ERROR_CANCELLED where the user refused.
Result<UniqueHandle> StartThisProgramElevated(const std::string& arguments, HWND owner);

} // namespace os
