// The command line read into settings: every switch in both prefixes and any letter case, its
// value after = or :, and every way a line is refused, naming the switch.
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using answerfile::DriverKind;
using command_line::Mode;
using testing::HasSubstr;

struct Good {
    std::vector<std::wstring> line;
    Mode mode;
    std::optional<DriverKind> kind;
    std::optional<int> vpi, vci, encapsulation;
};

TEST(CommandLine, GoodLinesGiveTheirSettings) {
    const Good cases[] = {
        {{}, Mode::Interactive, {}, {}, {}, {}},
        {{L"/quiet", L"/type=LAN"}, Mode::Quiet, DriverKind::LAN, {}, {}, {}},
        {{L"-QN", L"-TYPE:pppoa", L"/VPI=8", L"/vci:100", L"/Encapsulation=llc"},
         Mode::Quiet,
         DriverKind::PPPoA,
         8,
         100,
         0},
        {{L"/VerySilent", L"/type=PPPoE", L"/vpi=255", L"/vci=32676"},
         Mode::Quiet,
         DriverKind::PPPoE,
         255,
         32676,
         {}},
        {{L"-s", L"/type=lan", L"/vpi=0", L"/vci=0"}, Mode::Quiet, DriverKind::LAN, 0, 0, {}},
        {{L"/passive", L"/type=LAN", L"/encapsulation=routed vc mux"},
         Mode::Passive,
         DriverKind::LAN,
         {},
         {},
         3},
        {{L"/passive", L"/type=LAN", L"/encapsulation:Bridged VC MUX", L"/ENCAPSULATION=bridged vc mux"},
         Mode::Passive,
         DriverKind::LAN,
         {},
         {},
         1},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        auto settings = command_line::Parse(c.line);
        ASSERT_TRUE(settings) << settings.error().failure.what();
        EXPECT_EQ(settings->mode, c.mode);
        EXPECT_EQ(settings->switches, !c.line.empty());
        EXPECT_EQ(settings->answers.kind, c.kind);
        EXPECT_EQ(settings->answers.vpi, c.vpi);
        EXPECT_EQ(settings->answers.vci, c.vci);
        ASSERT_EQ(settings->answers.encapsulation.has_value(), c.encapsulation.has_value());
        if (c.encapsulation) {
            EXPECT_EQ(settings->answers.encapsulation->code, *c.encapsulation);
        }
        EXPECT_FALSE(settings->help);
        EXPECT_FALSE(settings->removeStagingFolder);
    }
}

// Paths with spaces and names beyond ASCII come through as they were given, wide.
TEST(CommandLine, FilesTimeoutAndSetupArgumentsAreTakenAsGiven) {
    const std::wstring log = L"C:\\Temp Folder\\\u00dcberpr\u00fcfung \u65e5\u672c.txt";
    const std::wstring answers = L"\\\\server\\share\\r\u00e9ponses.ini";
    auto quiet = command_line::Parse(std::vector<std::wstring>{L"/quiet", L"/answers=" + answers,
                                                               L"-LOG:" + log, L"/timeout=5",
                                                               L"/setupargs=/s /v\"a b\"", L"/norestart"});
    ASSERT_TRUE(quiet) << quiet.error().failure.what();
    EXPECT_EQ(quiet->answersFile, answers);
    EXPECT_EQ(quiet->logFile, log);
    EXPECT_EQ(quiet->timeout, std::chrono::minutes(5));
    EXPECT_EQ(quiet->setupArguments, L"/s /v\"a b\"");
    EXPECT_FALSE(quiet->answers.kind);

    auto clicked = command_line::Parse(std::vector<std::wstring>{L"/saveanswers=D:\\my answers.ini"});
    ASSERT_TRUE(clicked) << clicked.error().failure.what();
    EXPECT_EQ(clicked->mode, Mode::Interactive);
    EXPECT_EQ(clicked->saveAnswersFile, L"D:\\my answers.ini");
    EXPECT_EQ(clicked->timeout, std::chrono::minutes(60));
    EXPECT_TRUE(clicked->setupArguments.empty());
}

TEST(CommandLine, HelpNeedsNothingElseAndTheRemovalSwitchIsExactlyItself) {
    for (const std::vector<std::wstring>& line : std::vector<std::vector<std::wstring>>{
             {L"/?"}, {L"-?"}, {L"/HELP"}, {L"/quiet", L"/help"}, {L"/passive", L"-?"}}) {
        SCOPED_TRACE(testing::PrintToString(line));
        auto settings = command_line::Parse(line);
        ASSERT_TRUE(settings) << settings.error().failure.what();
        EXPECT_TRUE(settings->help);
    }
    auto removal = command_line::Parse(std::vector<std::wstring>{L"/remove-staging-folder"});
    ASSERT_TRUE(removal);
    EXPECT_TRUE(removal->removeStagingFolder);
    EXPECT_THAT(command_line::Help().InEnglish(), testing::Not(HasSubstr("remove-staging-folder")));
    EXPECT_THAT(command_line::Help().InEnglish(), HasSubstr("1639"));
    // Read in a message box's proportional font: lines, not columns.
    EXPECT_THAT(command_line::Help().InEnglish(), testing::Not(HasSubstr("\t")));
    EXPECT_THAT(command_line::Help().InEnglish(), HasSubstr("\n/lang=LANGUAGE: "));
    EXPECT_THAT(command_line::Help().InEnglish(),
                HasSubstr("%TEMP%\\Veltara Quarlo-5 Setup Log DATE #N.txt"));
    for (const std::vector<std::wstring>& line : std::vector<std::vector<std::wstring>>{
             {L"/REMOVE-STAGING-FOLDER"}, {L"/remove-staging-folder", L"/quiet"}}) {
        auto refused = command_line::Parse(line);
        ASSERT_FALSE(refused);
        EXPECT_THAT(refused.error().failure.what(), HasSubstr("is not known"));
    }
}

struct Bad {
    std::vector<std::wstring> line;
    const char* message;
};

const Bad kBadLines[] = {
    {{L"/frobnicate"}, "The switch /frobnicate is not known. /? lists the switches."},
    {{L"-Frob:1"}, "The switch -Frob is not known. /? lists the switches."},
    {{L"quiet"}, "The command line holds \"quiet\", which is no switch: switches start with / or -."},
    {{L"/quiet", L"/passive", L"/type=LAN"}, "The switches /quiet and /passive cannot go together."},
    {{L"/quiet"},
     "The switch /type is missing: an unattended installation needs a driver type, one of LAN, "
     "PPPoA, PPPoE."},
    {{L"/passive", L"/type=ATM"}, "The switch /type needs one of LAN, PPPoA, PPPoE, not \"ATM\"."},
    {{L"/quiet", L"/type=LAN", L"/vpi=256"}, "The switch /vpi is out of range: 256 (0 to 255)."},
    {{L"/quiet", L"/type=LAN", L"/vci=32677"}, "The switch /vci is out of range: 32677 (0 to 32676)."},
    {{L"/quiet", L"/type=LAN", L"/vci=-1"},
     "The switch /vci needs a whole number from 0 to 32676, not \"-1\"."},
    {{L"/quiet", L"/type=LAN", L"/vpi=1e2"},
     "The switch /vpi needs a whole number from 0 to 255, not \"1e2\"."},
    {{L"/quiet", L"/type=LAN", L"/vpi="}, "The switch /vpi needs a value: /vpi=..."},
    {{L"/quiet", L"/type=LAN", L"/VPI"}, "The switch /vpi needs a value: /vpi=..."},
    {{L"/quiet=yes", L"/type=LAN"}, "The switch /quiet takes no value."},
    {{L"/quiet", L"/type=PPPoE", L"/encapsulation=LLC"},
     "The switch /encapsulation is not for PPPoE, which has one encapsulation."},
    {{L"/quiet", L"/type=LAN", L"/encapsulation=VC MUX"},
     "The switch /encapsulation needs one of \"Bridged LLC\", \"Bridged VC MUX\", \"Routed LLC\", "
     "\"Routed VC "
     "MUX\" for LAN, not \"VC MUX\"."},
    {{L"/quiet", L"/type=LAN", L"/encapsulation= "}, "for LAN, not \" \"."},
    {{L"/quiet", L"/encapsulation=LLC"},
     "The switch /encapsulation needs a driver type to go with it (/type)."},
    {{L"/quiet", L"/type=LAN", L"/log=a.txt", L"/LOG=b.txt"},
     "The switch /log is given twice, with two values."},
    {{L"/quiet", L"/type=LAN", L"/type=PPPoA"}, "The switch /type is given twice, with two values."},
    {{L"/type=LAN"}, "are for an unattended installation: give /quiet or /passive with them."},
    {{L"/answers=a.ini"}, "are for an unattended installation: give /quiet or /passive with them."},
    {{L"/quiet", L"/type=LAN", L"/timeout=0"}, "The switch /timeout needs at least 1 minute."},
    {{L"/quiet", L"/type=LAN", L"/timeout=10081"},
     "The switch /timeout is out of range: 10081 (0 to 10080)."},
    {{L"/quiet", L"/answers=a.ini", L"/vci=40"}, "The switch /answers cannot go with answers of its own"},
    {{L"/quiet", L"/type=LAN", L"/saveanswers=x.ini"},
     "The switch /saveanswers is for an installation by clicks"},
    {{L"/lang=ru"},
     "The switch /lang needs one of the languages Chinese (PRC) (zh-CN), Chinese (Taiwan) (zh-TW), "
     "Dutch (nl), English (en), French (fr), German (de), Italian (it), Japanese (ja), Korean (ko), "
     "Portuguese (pt), Spanish (es): a tag, an answer file's id (0x0007) or a Windows language id "
     "(1031), not \"ru\"."},
    {{L"/lang=0x0419"}, "not \"0x0419\"."},
    {{L"/lang=1049"}, "not \"1049\"."},
    {{L"/lang=qps"}, "not \"qps\"."},
    {{L"/lang=de", L"/lang=fr"}, "The switch /lang is given twice, with two values."},
};

TEST(CommandLine, BadLinesAreRefusedNamingTheSwitchAndWhatIsWrong) {
    for (const Bad& c : kBadLines) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        auto settings = command_line::Parse(c.line);
        ASSERT_FALSE(settings) << "accepted";
        EXPECT_THAT(settings.error().failure.what(), HasSubstr(c.message));
    }
}

// /lang takes the answer file's ids, Windows' decimal ids and tags, each mapped to one of the
// eleven as the user's own language would be.
TEST(CommandLine, LangNamesOneOfTheElevenByIdOrTag) {
    const struct {
        const wchar_t* value;
        const char* tag;
    } cases[] = {
        {L"0x0007", "de"},    {L"1031", "de"},     {L"de-AT", "de"},          {L"DE", "de"},
        {L"0x0804", "zh-CN"}, {L"zh-SG", "zh-CN"}, {L"zh-Hans", "zh-CN"},     {L"zh-HK", "zh-TW"},
        {L"zh-MO", "zh-TW"},  {L"3076", "zh-TW"},  {L"zh-Hant", "zh-TW"},     {L"pt-BR", "pt"},
        {L"0x0816", "pt"},    {L"fr-CA", "fr"},    {L"1036", "fr"},           {L"nl-BE", "nl"},
        {L"ja", "ja"},        {L"0x0012", "ko"},   {L"es-MX", "es"},          {L"it-CH", "it"},
        {L"en", "en"},        {L"0x0009", "en"},   {L"qps-ploc", "qps-ploc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.value)));
        auto settings = command_line::Parse(std::vector<std::wstring>{std::wstring(L"-LANG:") + c.value});
        ASSERT_TRUE(settings) << settings.error().failure.what();
        ASSERT_TRUE(settings->language);
        EXPECT_STREQ(settings->language->tag, c.tag);
        // Only what the windows say changes: the run is logged as one without switches.
        EXPECT_FALSE(settings->switches);
    }
    EXPECT_FALSE(command_line::Parse(std::vector<std::wstring>{})->language);
    // A refusal for another switch is said in the language the line asks for.
    auto refused = command_line::Parse(std::vector<std::wstring>{L"/lang=ja", L"/vpi=1"});
    ASSERT_FALSE(refused);
    ASSERT_TRUE(refused.error().language);
    EXPECT_STREQ(refused.error().language->tag, "ja");
    // An answers file's key Lang, as /saveanswers writes it.
    auto answers = command_line::ParseAnswers({L"LAN", {}, {}, {}, L"0x040c"}, L"answers file key ");
    ASSERT_TRUE(answers);
    ASSERT_TRUE(answers->language);
    EXPECT_STREQ(answers->language->tag, "fr");
    auto bad = command_line::ParseAnswers({L"LAN", {}, {}, {}, L"Klingon"}, L"answers file key ");
    ASSERT_FALSE(bad);
    EXPECT_THAT(bad.error().what(), HasSubstr("The switch /answers file key lang needs one of"));
}

// Every refusal, and the help, is a text of the tables: in the pseudo-language, in brackets.
TEST(CommandLine, EveryRefusalAndTheHelpAreTextsOfTheTables) {
    const texts::Language& pseudo = *texts::OfTag(L"qps-ploc");
    auto bracketed = [](const std::string& text) {
        return text.size() > 2 && text.front() == '[' && text.back() == ']';
    };
    for (const Bad& c : kBadLines) {
        auto settings = command_line::Parse(c.line);
        ASSERT_FALSE(settings);
        std::string shown = settings.error().failure.Text().In(pseudo);
        EXPECT_TRUE(bracketed(shown)) << shown;
    }
    EXPECT_TRUE(bracketed(command_line::Help().In(pseudo)));
}

// A refused line still says where to report it: unattended, in the log it names.
TEST(CommandLine, ARefusalKeepsTheModeAndTheLogOfTheLine) {
    const struct {
        std::vector<std::wstring> line;
        Mode mode;
        const wchar_t* log;
    } cases[] = {
        {{L"/quiet", L"/bogus", L"/log=C:\\logs\\x.txt"}, Mode::Quiet, L"C:\\logs\\x.txt"},
        {{L"-PASSIVE", L"/vpi=999", L"/type=LAN"}, Mode::Passive, L""},
        {{L"/vpi=999"}, Mode::Interactive, L""},
        {{L"/passive", L"/qn"}, Mode::Quiet, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        auto settings = command_line::Parse(c.line);
        ASSERT_FALSE(settings);
        EXPECT_EQ(settings.error().mode, c.mode);
        EXPECT_EQ(settings.error().logFile, c.log);
    }
}

} // namespace
