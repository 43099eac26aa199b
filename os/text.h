#pragma once
// Text crosses into Windows as UTF-16; inside the program it is UTF-8.
#include <string>
#include <string_view>

namespace os {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
// In lower case, letter by letter: for names and switches compared in any case.
std::wstring Lower(std::wstring_view text);

} // namespace os
