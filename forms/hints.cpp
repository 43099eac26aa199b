#include "forms/hints.h"

#include "forms/scale.h"
#include "os/failure.h"
#include "os/text.h"

#include <commctrl.h>
#include <string>

namespace forms {

THints::THints(HWND form, const char* caption)
    : form_(form), caption_(caption),
      window_(CreateWindowExW(
          WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, GetModuleHandleW(nullptr), nullptr)) {
    if (!window_) throw os::LastFailure(texts::Named(IDS_CREATE_HINTS, caption));
}

void THints::Add(const TControl& control) {
    if (!control.Row().hint) return;
    std::wstring hint = os::Widen(texts::Load(control.Row().hint, texts::Chosen()));
    TTTOOLINFOW tool{};
    // sizeof is the version-6 size, which version 5 refuses; Wine takes either.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form_;
    tool.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    tool.lpszText = hint.data();
    if (!SendMessageW(window_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)))
        throw os::Failure(texts::Named(IDS_ADD_HINT, control.Row().name));
}

// A tooltip makes its font once, at the system's dpi.
void THints::ScaleTo(int dpi) {
    LOGFONTW hint = HintFont(dpi);
    os::UniqueFont font(CreateFontIndirectW(&hint));
    if (!font) throw os::LastFailure(texts::Named(IDS_CREATE_HINTS_FONT, caption_));
    SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    font_ = std::move(font);
}

} // namespace forms
