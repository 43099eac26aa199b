#include "os/failure.h"

#include <windows.h>

namespace os {

Failure SystemFailure(texts::Message action, unsigned long code) {
    return Failure(texts::Message(IDS_COULD_NOT, {std::move(action), texts::Message::SystemError(code)}),
                   code);
}

Failure LastFailure(texts::Message action) { return SystemFailure(std::move(action), GetLastError()); }

std::string SystemErrorText(unsigned long code) { return texts::SystemErrorText(code, texts::English()); }

} // namespace os
