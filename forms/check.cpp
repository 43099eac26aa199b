#include "forms/check.h"

#include <stdexcept>
#include <string>

namespace forms {

void Check(bool condition, std::string_view what, std::source_location where) {
    if (condition) return;
    throw std::logic_error(std::string(where.file_name()) + ":" + std::to_string(where.line()) + ": " +
                           std::string(what));
}

} // namespace forms
