/*
 * Turns language ids, tags and switches into entries of one fixed list, and fetches strings for
 * such an entry from the module's string tables. A message becomes text in Message::In: it renders
 * its arguments first, Load takes the language's own string or falls back to English, and Format
 * puts the arguments in. OfSwitch hands numbers to OfLanguageId and the rest to OfTag, and
 * UsersLanguage uses the same two mappings. The state shared between calls is the list, built on
 * first use, and the pointer that Choose sets.
 */
#include "texts/texts.h"

#include "os/text.h"

#include <algorithm>
#include <cwctype>

namespace texts {

namespace {

// The pseudo-language has no table of its own: it is English, made unlike it.
constexpr LANGID kPseudoId = 0x0501; // qps-ploc

// The list is a function's static, so it is built once and its entries never move. Callers keep
// pointers to entries, and SystemErrorText recognises English by its address, so hand out these
// entries and not copies.
const std::vector<Language>& Table() {
    // The order of the answer file's list of the setup program's languages.
    static const std::vector<Language> languages = {
        {0x0804, "zh-CN", "Chinese (PRC)", {L"Microsoft YaHei UI", L"Microsoft YaHei"}},
        {0x0404, "zh-TW", "Chinese (Taiwan)", {L"Microsoft JhengHei UI", L"Microsoft JhengHei"}},
        {0x0013, "nl", "Dutch", {}},
        {0x0009, "en", "English", {}},
        {0x040c, "fr", "French", {}},
        {0x0007, "de", "German", {}},
        {0x0010, "it", "Italian", {}},
        {0x0011, "ja", "Japanese", {L"Yu Gothic UI", L"Meiryo UI"}},
        {0x0012, "ko", "Korean", {L"Malgun Gothic"}},
        {0x0816, "pt", "Portuguese", {}},
        {0x000a, "es", "Spanish", {}},
        {kPseudoId, "qps-ploc", "pseudo-language", {}, true},
    };
    return languages;
}

// An exact match on the whole id, null if there is none. English() dereferences the result
// unchecked, so the 0x0009 row must stay in the list.
const Language* ById(LANGID id) {
    for (const Language& language : Table())
        if (language.id == id) return &language;
    return nullptr;
}

struct Wanted {
    LANGID language;
    bool found = false;
};

// Returning FALSE ends the enumeration at the match. Without that, the next language would
// overwrite the flag with false.
BOOL CALLBACK NoteLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR wanted) noexcept {
    auto& sought = *reinterpret_cast<Wanted*>(wanted);
    sought.found = language == sought.language;
    return !sought.found;
}

// The language's own table entry for the id, if it has one: a string table's block holds 16
// counted strings. Asked for a language it lacks, the system's resource loader may give another's
// block: only a block of that very language counts.
std::optional<std::wstring> FromTable(Id id, LANGID language) {
    HMODULE module = GetModuleHandleW(nullptr);
    // Blocks are numbered from 1 and hold 16 ids each: id 100 is in block 100 / 16 + 1 = 7, at
    // index 100 % 16 = 4.
    const LPCWSTR block = MAKEINTRESOURCEW(id / 16 + 1);
    Wanted wanted{language};
    EnumResourceLanguagesW(module, RT_STRING, block, NoteLanguage, reinterpret_cast<LONG_PTR>(&wanted));
    if (!wanted.found) return {};
    HRSRC found = FindResourceExW(module, RT_STRING, block, language);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    auto* data = static_cast<const wchar_t*>(loaded ? LockResource(loaded) : nullptr);
    if (!data) return {};
    const wchar_t* end = data + SizeofResource(module, found) / sizeof(wchar_t);
    // Each string is a length followed by that many characters, without a terminator, so reaching
    // the fourth means stepping over those before it. An unused id has length 0, which counts as
    // missing below, as does a string that would run past the block's end.
    for (Id index = 0; index < id % 16 && data < end; ++index) data += 1 + *data;
    if (data >= end || *data == 0 || data + 1 + *data > end) return {};
    return std::wstring(data + 1, *data);
}

// Letters with accents, 40 % longer, in brackets; the placeholders and line breaks stay.
std::wstring Pseudo(std::wstring_view english) {
    static constexpr std::wstring_view kPlain = L"aceinouyACEINOUY";
    static constexpr std::wstring_view kAccented = L"àçéîñöûýÀÇÉÎÑÖÛÝ";
    std::wstring text = L"[";
    for (size_t i = 0; i < english.size(); ++i) {
        wchar_t c = english[i];
        // The percent sign and the character after it are copied as a pair, so Format still finds
        // its placeholders in the result.
        if (c == L'%' && i + 1 < english.size()) {
            text += c;
            text += english[++i];
            continue;
        }
        size_t plain = kPlain.find(c);
        text += plain == std::wstring_view::npos ? c : kAccented[plain];
    }
    // Two fifths of the length, rounded up: 11 characters get (22 + 4) / 5 = 5 tildes, and a
    // single one still gets 1.
    text.append((english.size() * 2 + 4) / 5, L'~');
    return text + L"]";
}

// Points into the list and owns nothing; null stands for English.
const Language* chosen = nullptr;

BOOL CALLBACK CollectId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) noexcept {
    if (!IS_INTRESOURCE(name)) return TRUE;
    auto& ids = *reinterpret_cast<std::vector<Id>*>(found);
    // The reverse of the sum in FromTable: block 7 gives 6, so ids 96 to 111 are tried. Blocks
    // that hold other languages but no English add nothing.
    Id block = Id(reinterpret_cast<ULONG_PTR>(name)) - 1;
    for (Id id = block * 16; id < block * 16 + 16; ++id)
        if (FromTable(id, English().id)) ids.push_back(id);
    return TRUE;
}

} // namespace

const Language& English() { return *ById(0x0009); }

const std::vector<Language>& All() { return Table(); }

const Language* OfLanguageId(LANGID id) {
    WORD primary = PRIMARYLANGID(id), sub = SUBLANGID(id);
    // Compared as a whole id, because the loop below passes over the pseudo-language.
    if (id == kPseudoId) return ById(kPseudoId);
    if (primary == LANG_CHINESE) {
        // zh-Hant (0x7c04) and the regions that write Traditional Chinese.
        bool traditional = sub == SUBLANG_CHINESE_TRADITIONAL || sub == SUBLANG_CHINESE_HONGKONG ||
                           sub == SUBLANG_CHINESE_MACAU || id == 0x7c04;
        return ById(traditional ? 0x0404 : 0x0804);
    }
    // The region is dropped: 0x0407 and 0x0C07 both have primary language 7 and give German.
    for (const Language& language : Table())
        if (!language.pseudo && PRIMARYLANGID(language.id) == primary) return &language;
    return nullptr;
}

const Language* OfTag(std::wstring_view tag) {
    std::wstring lower = os::Lower(tag);
    std::replace(lower.begin(), lower.end(), L'_', L'-');
    if (lower == L"qps-ploc") return ById(kPseudoId);
    std::vector<std::wstring> parts;
    // Empty parts are kept, so that an empty tag or a doubled hyphen is refused by the check that
    // follows.
    for (size_t start = 0;;) {
        size_t end = lower.find(L'-', start);
        parts.push_back(lower.substr(start, end - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    for (const std::wstring& part : parts)
        if (part.empty() || part.size() > 8 ||
            !std::all_of(part.begin(), part.end(), [](wchar_t c) { return std::iswalnum(c) && c < 128; }))
            return nullptr;
    const std::wstring& primary = parts[0];
    if (primary == L"zh") {
        bool traditional = false;
        for (const std::wstring& part : parts)
            traditional |= part == L"hant" || part == L"tw" || part == L"hk" || part == L"mo";
        // The script outweighs the region, wherever it stands: "zh-Hans-HK" is Simplified although
        // "hk" alone means Traditional.
        for (const std::wstring& part : parts)
            if (part == L"hans") traditional = false;
        return ById(traditional ? 0x0404 : 0x0804);
    }
    for (const Language& language : Table()) {
        std::string_view own = language.tag;
        if (language.pseudo) continue;
        if (primary.size() == 2 && own.size() >= 2 && primary[0] == wchar_t(own[0]) &&
            primary[1] == wchar_t(own[1]))
            return &language;
    }
    return nullptr;
}

const Language* OfSwitch(std::wstring_view value) {
    // At most five digits, so the conversion cannot overflow; a value such as 99999 then fails the
    // 0xFFFF check. A number that is refused is not tried as a tag.
    auto digits = [](std::wstring_view text, bool hex) {
        return !text.empty() && text.size() <= 5 && std::all_of(text.begin(), text.end(), [&](wchar_t c) {
            return hex ? std::iswxdigit(c) && c < 128 : c >= L'0' && c <= L'9';
        });
    };
    if (value.size() > 2 && value[0] == L'0' && (value[1] == L'x' || value[1] == L'X')) {
        if (!digits(value.substr(2), true)) return nullptr;
        unsigned long id = std::wcstoul(std::wstring(value.substr(2)).c_str(), nullptr, 16);
        return id <= 0xFFFF ? OfLanguageId(LANGID(id)) : nullptr;
    }
    if (digits(value, false)) {
        unsigned long id = std::wcstoul(std::wstring(value).c_str(), nullptr, 10);
        return id <= 0xFFFF ? OfLanguageId(LANGID(id)) : nullptr;
    }
    return OfTag(value);
}

const Language& UsersLanguage() {
    ULONG count = 0, size = 0;
    // Names, not ids: a language without an id of its own (a custom one) still has a tag.
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        std::wstring names(size, L'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
            // The names lie one after another, each ended by a null, with an empty one closing the
            // list. If none matches, the answer is English, without asking for the default display
            // language below.
            for (const wchar_t* name = names.c_str(); *name; name += wcslen(name) + 1)
                if (const Language* language = OfTag(name); language && !language->pseudo) return *language;
            return English();
        }
    }
    const Language* language = OfLanguageId(GetUserDefaultUILanguage());
    return language && !language->pseudo ? *language : English();
}

const Language& Chosen() { return chosen ? *chosen : English(); }

// Keeps the address, not a copy, so the argument must outlive every later call of Chosen; entries
// of the list do.
void Choose(const Language& language) { chosen = &language; }

std::optional<std::wstring> Own(Id id, const Language& language) {
    if (language.pseudo) {
        auto english = FromTable(id, English().id);
        if (!english) return {};
        return Pseudo(*english);
    }
    return FromTable(id, language.id);
}

std::string Load(Id id, const Language& language) {
    if (auto own = Own(id, language)) return os::Narrow(*own);
    if (auto english = FromTable(id, English().id)) return os::Narrow(*english);
    // A mistake in the program, not in a translation: every id has its English string.
    return "(text " + std::to_string(id) + ")";
}

std::vector<Id> EnglishIds() {
    std::vector<Id> ids;
    // The enumeration's order is not relied on, hence the sort.
    EnumResourceNamesW(GetModuleHandleW(nullptr), RT_STRING, CollectId, reinterpret_cast<LONG_PTR>(&ids));
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string Format(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string text;
    // One pass over the pattern, so a percent sign inside an argument is never expanded. A
    // placeholder without an argument stays as written: "%3" with two arguments remains "%3", and
    // so does a lone percent sign at the end.
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            text += c;
            continue;
        }
        char next = pattern[++i];
        if (next >= '1' && next <= '9' && size_t(next - '1') < arguments.size())
            text += arguments[next - '1'];
        else if (next == '%')
            text += '%';
        else
            text += {c, next};
    }
    return text;
}

std::vector<int> Placeholders(std::wstring_view pattern) {
    std::vector<int> found;
    for (size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != L'%') continue;
        // Steps over the character after the percent sign as Format does, so "%%1" holds no
        // placeholder. Repeated ones are listed each time.
        wchar_t next = pattern[++i];
        if (next >= L'1' && next <= L'9') found.push_back(next - L'0');
    }
    return found;
}

Message Message::Plain(std::string text) {
    Message message;
    message.plain_ = std::move(text);
    return message;
}

Message Message::SystemError(unsigned long code) {
    Message message;
    message.systemError_ = code;
    return message;
}

std::string Message::In(const Language& language) const {
    // Must come before the test for id 0, since a system error has that id too. The optional tells
    // them apart even for error code 0.
    if (systemError_) return SystemErrorText(*systemError_, language);
    if (id_ == 0) return plain_;
    std::vector<std::string> arguments;
    for (const Message& argument : arguments_) arguments.push_back(argument.In(language));
    return Format(Load(id_, language), arguments);
}

std::string SystemErrorText(unsigned long code, const Language& language) {
    // On failure the buffer stays null and the length 0, which gives an empty text and leads to
    // the next attempt. Inserts are ignored because no arguments are passed for them.
    auto words = [code](LANGID id) {
        wchar_t* buffer = nullptr;
        DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, id, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        std::wstring text(buffer ? buffer : L"", length);
        LocalFree(buffer);
        // System messages end in a line break, which would split a sentence they are placed in.
        while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
            text.pop_back();
        return text;
    };
    // English for the log, where the system has it; the user's own otherwise, as Windows gives it.
    std::wstring text = &language == &English() ? words(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) : L"";
    if (text.empty()) text = words(0);
    if (text.empty()) return "Error " + std::to_string(code) + ".";
    return os::Narrow(text);
}

} // namespace texts
