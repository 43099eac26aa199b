#pragma once
// The texts a person reads, in the languages the setup program speaks: string tables in the
// program's resources, one LANGUAGE block a language (texts/*.rc), named by the ids in ids.h.
// A string a language lacks is English's. The chosen language is the user's, or the command
// line's; the log is written in English whatever it is.
#include "texts/ids.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace texts {

using Id = unsigned;

struct Language {
    // The language of its string table's block, and the id the setup program's answer file gives
    // it (they are the same).
    LANGID id;
    const char* tag;
    const char* englishName;
    // The faces a text in this language is drawn in, first the one that exists; none: the faces
    // the layouts name, which have its letters.
    std::vector<const wchar_t*> faces;
    // Accented, longer and in brackets: for finding texts left in the code and room too tight.
    bool pseudo = false;
};

const Language& English();
// The eleven, English among them; then the pseudo-language.
const std::vector<Language>& All();

// The language of a Windows language id, by its primary language: Chinese of Taiwan, Hong Kong
// and Macau is Traditional, any other Simplified. None of the eleven: none.
const Language* OfLanguageId(LANGID id);
// The language of a tag ("de", "de-AT", "zh-HK", "zh-Hant"), mapped the same way; "qps-ploc" is
// the pseudo-language.
const Language* OfTag(std::wstring_view tag);
// What /lang= takes: an answer file's id ("0x0007"), a Windows language id in decimal ("1031") or
// a tag.
const Language* OfSwitch(std::wstring_view value);
// The first of the user's preferred display languages that is one of the eleven; else English.
const Language& UsersLanguage();

// The language the program speaks: English until chosen.
const Language& Chosen();
void Choose(const Language& language);

// The string of that id in the language, English's where it has none: UTF-8.
std::string Load(Id id, const Language& language);
// Only the language's own string, without falling back: for checking the tables.
std::optional<std::wstring> Own(Id id, const Language& language);
// Every id English has, in order.
std::vector<Id> EnglishIds();

// The pattern with %1 to %9 replaced by the arguments, and %% by %.
std::string Format(std::string_view pattern, const std::vector<std::string>& arguments);
// The placeholders a pattern holds, %1 to %9, in order of appearance.
std::vector<int> Placeholders(std::wstring_view pattern);

// A text to show or log, in any language: a string of the tables with its arguments, each a
// message itself, a name or number that reads the same in every language, or the system's words
// for an error code.
class Message {
public:
    Message(Id id, std::vector<Message> arguments = {}) : id_(id), arguments_(std::move(arguments)) {}
    // A name, path or number, the same in every language.
    static Message Plain(std::string text);
    // The system's words for an error code, in the language where the system has them.
    static Message SystemError(unsigned long code);

    std::string In(const Language& language) const;
    std::string InEnglish() const { return In(English()); }
    // In the chosen language.
    std::string Shown() const { return In(Chosen()); }
    Id Which() const { return id_; }
    const std::vector<Message>& Arguments() const { return arguments_; }

private:
    Message() = default;
    Id id_ = 0;
    std::string plain_;
    std::optional<unsigned long> systemError_;
    std::vector<Message> arguments_;
};

// A text whose arguments are all names, paths or numbers.
template <class... Names> Message Named(Id id, const Names&... names) {
    return Message(id, {Message::Plain(std::string(names))...});
}

// The system's words for an error code, in English where the system has them, else in its own.
std::string SystemErrorText(unsigned long code, const Language& language);

} // namespace texts
