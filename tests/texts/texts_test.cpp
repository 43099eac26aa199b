// The string tables of every language against English's, the user's language as Windows names
// it, and the language the answer file gives the setup program.
#include "answerfile/answerfile.h"
#include "os/text.h"
#include "texts/texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using testing::HasSubstr;

// The language chosen for one case, and English again after it.
class Speaking {
public:
    explicit Speaking(const texts::Language& language) { texts::Choose(language); }
    ~Speaking() { texts::Choose(texts::English()); }
    Speaking(const Speaking&) = delete;
    Speaking& operator=(const Speaking&) = delete;
};

// This test's own string, in English alone (english_only.rc).
constexpr texts::Id kEnglishOnly = 9990;

TEST(StringTables, EveryLanguageHasEveryStringWithEnglishsPlaceholders) {
    const std::vector<texts::Id> ids = texts::EnglishIds();
    ASSERT_GT(ids.size(), 50u);
    for (const texts::Language& language : texts::All()) {
        SCOPED_TRACE(language.tag);
        for (texts::Id id : ids) {
            if (id == kEnglishOnly) continue;
            SCOPED_TRACE(id);
            auto english = texts::Own(id, texts::English());
            ASSERT_TRUE(english);
            auto own = texts::Own(id, language);
            ASSERT_TRUE(own) << "missing";
            EXPECT_FALSE(own->empty());
            std::vector<int> expected = texts::Placeholders(*english), found = texts::Placeholders(*own);
            // The order and the repeats may change with the grammar; which ones may not.
            for (std::vector<int>* placeholders : {&expected, &found}) {
                std::sort(placeholders->begin(), placeholders->end());
                placeholders->erase(std::unique(placeholders->begin(), placeholders->end()),
                                    placeholders->end());
            }
            EXPECT_EQ(found, expected) << os::Narrow(*own);
            EXPECT_EQ(std::count(own->begin(), own->end(), L'\n'),
                      std::count(english->begin(), english->end(), L'\n'))
                << os::Narrow(*own);
        }
    }
}

TEST(StringTables, ALanguageThatLacksAStringFallsBackToEnglish) {
    const texts::Language& german = *texts::OfTag(L"de");
    EXPECT_FALSE(texts::Own(kEnglishOnly, german));
    EXPECT_EQ(texts::Load(kEnglishOnly, german), "Only in English");
    // An id nobody has names itself, to be seen.
    EXPECT_EQ(texts::Load(999999, german), "(text 999999)");
    EXPECT_NE(texts::Load(IDS_CANCEL, german), texts::Load(IDS_CANCEL, texts::English()));
}

TEST(StringTables, ThePseudoLanguageIsAccentedLongerAndInBrackets) {
    const texts::Language& pseudo = *texts::OfTag(L"qps-ploc");
    ASSERT_TRUE(pseudo.pseudo);
    for (texts::Id id : texts::EnglishIds()) {
        if (id == kEnglishOnly) continue;
        std::wstring english = *texts::Own(id, texts::English()), own = *texts::Own(id, pseudo);
        SCOPED_TRACE(os::Narrow(own));
        EXPECT_EQ(own.front(), L'[');
        EXPECT_EQ(own.back(), L']');
        EXPECT_GE(own.size(), english.size() * 14 / 10);
        EXPECT_EQ(texts::Placeholders(own), texts::Placeholders(english));
    }
    EXPECT_THAT(texts::Load(IDS_CANCEL, pseudo), HasSubstr("Çàñçél"));
}

TEST(Messages, ArgumentsAreFilledInTheirLanguageAndTheLogsEnglishStaysAsItWas) {
    const texts::Message message(
        IDS_TWO_SENTENCES,
        {texts::Message(IDS_NOT_SHIPPED, {texts::Message::Plain("a.pdf")}), texts::Message(IDS_GUIDE_AGAIN)});
    EXPECT_EQ(message.InEnglish(),
              "This installation CD was shipped without a.pdf, so none is used. Clean the disc, "
              "or get a new one, and try again. The user's guide was not opened.");
    const texts::Language& german = *texts::OfTag(L"de");
    std::string shown = message.In(german);
    EXPECT_THAT(shown, HasSubstr("a.pdf"));
    EXPECT_THAT(shown, HasSubstr(texts::Load(IDS_GUIDE_AGAIN, german)));
    // A placeholder without its argument stays, to be seen.
    EXPECT_EQ(texts::Format("%2 %1 %% %3", {"a", "b"}), "b a % %3");
}

// Windows' language ids of the regions, mapped by the primary language; Chinese by its script.
TEST(UsersLanguage, EachWindowsLanguageMapsByItsPrimaryLanguage) {
    const struct {
        LANGID id;
        const char* tag;
    } cases[] = {
        {0x0804, "zh-CN"}, {0x1004, "zh-CN"}, {0x0004, "zh-CN"}, {0x0404, "zh-TW"}, {0x0c04, "zh-TW"},
        {0x1404, "zh-TW"}, {0x7c04, "zh-TW"}, {0x0413, "nl"},    {0x0813, "nl"},    {0x0409, "en"},
        {0x0809, "en"},    {0x040c, "fr"},    {0x080c, "fr"},    {0x0c0c, "fr"},    {0x0407, "de"},
        {0x0c07, "de"},    {0x0410, "it"},    {0x0411, "ja"},    {0x0412, "ko"},    {0x0416, "pt"},
        {0x0816, "pt"},    {0x0c0a, "es"},    {0x080a, "es"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const texts::Language* language = texts::OfLanguageId(c.id);
        ASSERT_TRUE(language);
        EXPECT_STREQ(language->tag, c.tag);
    }
    for (LANGID none : {0x0419, 0x041f, 0x0401, 0x0000}) EXPECT_FALSE(texts::OfLanguageId(none)) << none;
    for (const wchar_t* none : {L"", L"-", L"ru-RU", L"x", L"en-", L"d\u00e9"})
        EXPECT_FALSE(texts::OfTag(none));
    // Under Wine, as on a Windows set to no other language: one of the eleven, never the pseudo.
    EXPECT_FALSE(texts::UsersLanguage().pseudo);
}

// The setup program's language question is turned off: the answer file names the windows'
// language, one of those its list offers; the pseudo-language, which it has not, is English.
TEST(AnswerFileLanguage, DefaultIsTheWindowsLanguage) {
    for (const texts::Language& language : texts::All()) {
        SCOPED_TRACE(language.tag);
        Speaking speaking(language);
        std::string text = answerfile::Text(answerfile::DriverKind::LAN, {0, 35, {0}});
        std::string id = answerfile::SetupProgramLanguage();
        EXPECT_THAT(text, HasSubstr("\r\nDefault=" + id + "\r\n"));
        EXPECT_THAT(text, testing::ContainsRegex("\r\nkey\\d+=" + id + "\r\n"));
        if (language.pseudo) {
            EXPECT_EQ(id, "0x0009");
        }
    }
    EXPECT_THAT(answerfile::Text(answerfile::DriverKind::LAN, {0, 35, {0}}),
                HasSubstr("\r\nDefault=0x0009\r\n"));
}

} // namespace
