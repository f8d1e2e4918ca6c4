// The level catalogue: reading damaged files, the content checks, and the shipped catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "scrambled/core/ContentValidator.h"
#include "scrambled/core/LetterRow.h"
#include "scrambled/core/LevelNaming.h"

namespace ScrambledWordGame {
namespace {

// Checks the level catalogue in three stages: reading JSON that may be damaged, judging one
// level's content, and holding the shipped file to both structure and rising difficulty. Reading
// never has to be all or nothing: it returns the levels it could keep together with a list of
// problems, and ValidateLevel likewise returns findings as text. The tests therefore search those
// lines for a fragment with AnyContains, so the wording around a fragment may change freely but
// the fragment itself may not.
bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const std::string& line : lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

TEST(ReadLevelCatalogue, DamagedFilesReportAndKeepWhatCanBeRead) {
    struct Case {
        const char* what;
        const char* json;
        // The number of levels that must survive the damage. A level without a number is dropped,
        // while one with a bad time or a bad entry is kept and only reported.
        size_t levels;
        const char* problem;
    } cases[] = {
        {"not JSON", "{levels", 0, "not a JSON object"},
        {"no list", R"({"x":1})", 0, "no \"levels\" list"},
        {"level without number", R"({"levels":[{"words":["API"]}]})", 0, "no level number"},
        {"wrong field type", R"({"levels":[{"level":1,"time":"lama","words":["API"]}]})", 1, "level 1: time is not a number"},
        {"twice", R"({"levels":[{"level":1,"words":["API"]},{"level":1,"words":["AIR"]}]})", 1, "given twice"},
        {"bad entry", R"({"levels":[{"level":2,"words":[5,{"word":"AIR","imageHint":7}]}]})", 1, "entry 1: not a word"},
    };
    for (const Case& c : cases) {
        LevelCatalogue catalogue = ReadLevelCatalogue(c.json);
        EXPECT_EQ(catalogue.levels.size(), c.levels) << c.what;
        EXPECT_TRUE(AnyContains(catalogue.problems, c.problem)) << c.what;
    }
    // A time that is not a number must fall back to the default, so the level stays playable
    // instead of carrying a zero or leftover time.
    LevelCatalogue typed = ReadLevelCatalogue(R"({"levels":[{"level":1,"time":"lama","words":["API"]}]})");
    EXPECT_FLOAT_EQ(typed.Find(1)->time, kDefaultLevelTime);
}

TEST(ReadLevelCatalogue, PlainListsAndListsWithHintsRoundTrip) {
    LevelCatalogue catalogue;
    LevelContent plain;
    plain.level = 1;
    plain.plainWords = true;
    plain.words = {{"API", "", std::nullopt}, {"AIR", "", std::nullopt}};
    LevelContent hinted;
    hinted.level = 2;
    hinted.time = 24;
    hinted.mixWholeSentences = true;
    hinted.showHintAtStart = true;
    hinted.hintBonusLoss = 1;
    hinted.words = {{"APA KABAR", "Sapaan", std::string("\xF0\x9F\x98\x8A")}};
    // One level of each written form goes through a single write and read, since plainWords has to
    // be recovered from the shape of the list: true for level 1, false for level 2.
    catalogue.levels = {{1, plain}, {2, hinted}};
    LevelCatalogue back = ReadLevelCatalogue(WriteLevelCatalogue(catalogue));
    EXPECT_TRUE(back.problems.empty());
    // Stops the test if either level is lost, because the lines below dereference what Find
    // returns.
    ASSERT_TRUE(back.Find(1) && back.Find(2));
    EXPECT_TRUE(back.Find(1)->plainWords);
    EXPECT_EQ(back.Find(1)->words[1].word, "AIR");
    EXPECT_FALSE(back.Find(2)->plainWords);
    EXPECT_FLOAT_EQ(back.Find(2)->time, 24);
    EXPECT_TRUE(back.Find(2)->mixWholeSentences);
    EXPECT_EQ(back.Find(2)->words[0].imageHint, hinted.words[0].imageHint);
}

TEST(ValidateLevel, RejectsWhatMakesALevelUnsolvableOrUnchecked) {
    // The entries are lower case while the levels use capitals, so API is accepted only if the
    // validator lowers a word before it asks the dictionary.
    const std::unordered_set<std::string> dictionary{"api", "air", "ibu", "masak", "kucing", "buku"};
    auto inDictionary = [&](const std::string& w) { return dictionary.count(w) > 0; };
    // Fills in a positive time and a text hint for each word, so a case shows the fault it was
    // written for and not a side effect of missing fields.
    auto level = [](std::vector<std::string> words, bool mix = false) {
        LevelContent content;
        content.level = 9;
        content.time = 20;
        for (auto& w : words) content.words.push_back({w, "petunjuk", std::nullopt});
        content.mixWholeSentences = mix;
        return content;
    };
    struct Case {
        const char* what;
        LevelContent content;
        const char* finding;
    } cases[] = {
        {"empty list", level({}), "empty word list"},
        {"double space, whole words", level({"IBU  MASAK"}, true), "empty tile"},
        {"one tile", level({"A"}), "single tile"},
        {"one word sentence tile", level({"IBU"}, true), ""},
        {"longer entry never asked", level({"API", "KUCING"}), "never asked"},
        {"not Indonesian", level({"CAT"}), "not in the Indonesian dictionary"},
        {"lower case", level({"api"}), "capitals"},
        {"trailing space", level({"API "}), "trailing space"},
        {"empty word", level({"API", ""}), "empty word"},
    };
    for (const Case& c : cases) {
        auto findings = ValidateLevel(c.content, inDictionary);
        // A case with no fragment expects no findings at all. front() is reached only when the
        // check fails, which means the list has an entry, because gtest evaluates the streamed
        // message on failure alone.
        if (std::string(c.finding).empty()) EXPECT_TRUE(findings.empty()) << c.what << ": " << findings.front();
        else EXPECT_TRUE(AnyContains(findings, c.finding)) << c.what;
    }
    LevelContent noHint = level({"API"});
    noHint.words[0].textHint.clear();
    EXPECT_TRUE(AnyContains(ValidateLevel(noHint, inDictionary), "no text hint"));
    LevelContent zeroTime = level({"API"});
    zeroTime.time = 0;
    EXPECT_TRUE(AnyContains(ValidateLevel(zeroTime, inDictionary), "time must be more than 0"));
    // The helper does not set hintBonusLoss, so switching on the hint at the start is enough to
    // raise the finding.
    LevelContent freeHintCosts = level({"API"});
    freeHintCosts.showHintAtStart = true;
    EXPECT_TRUE(AnyContains(ValidateLevel(freeHintCosts, inDictionary), "hintBonusLoss must be 1"));
}

class ShippedCatalogue : public ::testing::Test {
protected:
    // Runs before each test of the fixture and reads the file from the source tree. If the file
    // cannot be opened the text stays empty, and the checks on problems and level count report it.
    void SetUp() override {
        std::ifstream in(SWG_SOURCE_DIR "/assets/scrambled/levels.json");
        std::stringstream text;
        text << in.rdbuf();
        catalogue = ReadLevelCatalogue(text.str());
    }
    LevelCatalogue catalogue;
};

TEST_F(ShippedCatalogue, FiftyLevelsThatGrowInDifficulty) {
    EXPECT_TRUE(catalogue.problems.empty());
    ASSERT_EQ(catalogue.levels.size(), static_cast<size_t>(kLevelCount));
    int lastLetters = 0;
    bool sentenceLevel = false, phraseNearTheEnd = false;
    for (auto& [number, level] : catalogue.levels) {
        EXPECT_GT(level.time, 0) << number;
        const std::string& first = level.words.front().word;
        bool sentence = first.find(' ') != std::string::npos;
        // Whole-sentence levels are solved by word tiles, so their letter count says nothing about
        // difficulty. They leave lastLetters alone, and the next level is measured against the
        // last one played by letters.
        if (sentence && level.mixWholeSentences) {
            sentenceLevel = true;
            continue;
        }
        // Only a phrase played letter by letter gets here. Its spaces count towards the length, as
        // they become tiles too.
        if (sentence && number > 40) phraseNearTheEnd = true;
        int letters = Utf16Length(first);
        EXPECT_GE(letters, lastLetters) << "level " << number << " is shorter than the one before";
        lastLetters = letters;
    }
    EXPECT_TRUE(sentenceLevel);
    EXPECT_TRUE(phraseNearTheEnd);
    EXPECT_LT(catalogue.Find(1)->words.front().word.size(), catalogue.Find(44)->words.front().word.size());
}

}  // namespace
}  // namespace ScrambledWordGame
