#pragma once
// Programming errors in a window's definition: a wrong name in a layout or a binding. The check
// stays on in every build, so a mistake fails at the first start, naming where it was made.
#include <source_location>
#include <string_view>

namespace forms {

// Throws std::logic_error "file:line: what" unless the condition holds.
void Check(bool condition, std::string_view what,
           std::source_location where = std::source_location::current());

} // namespace forms
