/*
 * Tests the two content checkers: ValidateLevelFile, which takes the text of one level, and
 * ValidateCatalogue, which takes a folder. Both return problems as text, and sound content must
 * give an empty list. Fault cases look for a fragment in any of the problems, so one fault may
 * cause further messages without failing the test. Grid builds board levels from short word
 * descriptions, and folder cases start from a fresh valid catalogue and break one thing in it.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "CatalogueValidator.h"
#include "TestSupport.h"

using WordConnect::ValidateCatalogue;
using WordConnect::ValidateLevelFile;
using WordConnectTest::ScratchDir;

namespace {

// Formats the problems for a failure message, one per indented line. Even an empty problem string
// adds its line break, so "(none)" appears only when the list itself is empty.
std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += "\n  " + problem;
    return text.empty() ? " (none)" : text;
}

// The fragment has to lie within a single problem. The order of the problems and any extra ones
// don't matter.
bool Mentions(const std::vector<std::string>& problems, const std::string& fragment) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& problem) { return problem.find(fragment) != std::string::npos; });
}

// A grid level of the given words: "word,row,col,v|h".
std::string Grid(const std::string& letters, int rows, int cols, const std::vector<std::string>& words,
                 const std::string& extraWordKeys = "") {
    // Letters and words are pasted in without escaping, so they must not hold quotes or
    // backslashes.
    std::string text = R"({"id":"f","type":0,"letters":")" + letters + R"(","rowCount":)" + std::to_string(rows) +
                       R"(,"colCount":)" + std::to_string(cols) + R"(,"words":[)";
    // A description needs four fields, as parts[3] is read unchecked. "cd,0,2,v" becomes word cd
    // at row 0, column 2, with vertical true.
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        // The condition finds the next comma and stores its position. The last field has no comma
        // after it, so it is added once the loop ends.
        for (std::size_t comma; (comma = words[i].find(',', start)) != std::string::npos; start = comma + 1) {
            parts.push_back(words[i].substr(start, comma - start));
        }
        parts.push_back(words[i].substr(start));
        // Row and column are copied as written, which lets a case pass a quoted "0" and get a JSON
        // string where an integer belongs. A direction other than "v" means across. The extra keys
        // go to the first word only and must bring their own leading comma.
        text += (i ? "," : "") + std::string(R"({"word":")") + parts[0] + R"(","rowIndex":)" + parts[1] +
                R"(,"colIndex":)" + parts[2] + R"(,"vertical":)" + (parts[3] == "v" ? "true" : "false") +
                (i == 0 ? extraWordKeys : "") + "}";
    }
    return text + "]}";
}

}  // namespace

TEST(LevelValidator, WellFormedLevelsPass) {
    // The elements must share one type for the loop to compile, hence the explicit std::string
    // around the last literal. In the staircase, abc fills row 0 up to column 2 and dxy fills row
    // 1 from column 2. Their c and d touch at (0,2) and (1,2), which is allowed because cd runs
    // down through both cells.
    for (const std::string& level :
         {WordConnectTest::kGridLevel, WordConnectTest::kListLevel, WordConnectTest::kSmallGridLevel,
          // A staircase: neighbouring cells of different words are joined by a crossing word.
          Grid("abcdxy", 2, 5, {"abc,0,0,h", "cd,0,2,v", "dxy,1,2,h"}),
          // Board keys on a list level are not read, whatever they hold.
          std::string(R"({"id":"l","type":1,"letters":"ab","rowCount":"x","words":[{"word":"ab","rowIndex":-4}]})")}) {
        auto report = ValidateLevelFile(level);
        EXPECT_TRUE(report.problems.empty()) << level << Joined(report.problems);
    }
}

// One faulty level with the message it must cause. The level may break other rules too, since only
// the fragment is looked for.
struct Fault {
    const char* name;
    // Owned as a string because Grid returns a temporary, which a plain pointer would not keep
    // alive.
    std::string level;
    const char* problem;  // a fragment of the problem that must be reported
};

// Googletest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

class LevelFault : public ::testing::TestWithParam<Fault> {};

TEST_P(LevelFault, IsReported) {
    // The text goes straight to the checker, so these cases need no folder on disk.
    auto report = ValidateLevelFile(GetParam().level);
    EXPECT_TRUE(Mentions(report.problems, GetParam().problem))
        << "expected \"" << GetParam().problem << "\" among:" << Joined(report.problems);
}

// Some board cases traced: abc from (0,0) needs columns 0 to 2, so it leaves a 1x2 board. xb going
// down puts its x on the b of abc at (0,1). bd and ce both cross abc correctly, but their d at
// (1,1) and e at (1,2) touch with no word joining them. ab ends at (1,1), right against the x of
// cxd at (1,2). A two-letter word has coin indices 0 and 1, so 2 is outside. The names become test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFault,
    ::testing::Values(
        Fault{"NotJson", R"({"id":"f",)", "not valid JSON"},
        Fault{"NotAnObject", "[]", "not a JSON object"},
        Fault{"NoId", R"({"type":1,"letters":"ab","words":[{"word":"ab"}]})", "\"id\" is missing"},
        Fault{"IdNotText", R"({"id":1,"type":1,"letters":"ab","words":[{"word":"ab"}]})", "\"id\" is not a string"},
        Fault{"UnknownType", R"({"id":"f","type":2,"letters":"ab","words":[{"word":"ab"}]})", "not 0 (grid) or 1"},
        Fault{"TypeNotInteger", R"({"id":"f","type":"1","letters":"ab","words":[]})", "\"type\" is not an integer"},
        Fault{"NoLetters", R"({"id":"f","type":1,"words":[{"word":"ab"}]})", "\"letters\" is missing or empty"},
        Fault{"ListWithoutWords", R"({"id":"f","type":1,"letters":"ab","words":[]})", "the level has no words"},
        Fault{"WordsNotArray", R"({"id":"f","type":1,"letters":"ab","words":"ab"})", "\"words\" is not an array"},
        Fault{"EmptyWord", R"({"id":"f","type":1,"letters":"ab","words":[{"word":""}]})", "is missing or empty"},
        Fault{"AwardCoinsNotBoolean", R"({"id":"f","type":1,"letters":"ab","words":[{"word":"ab","awardCoins":1}]})",
              "\"awardCoins\" of word 1 is not a boolean"},
        Fault{"RepeatedWord", R"({"id":"f","type":1,"letters":"ab","words":[{"word":"ab"},{"word":"AB"}]})",
              "word 'AB' appears twice"},
        Fault{"LetterMissingFromWheel", R"({"id":"f","type":1,"letters":"kta","words":[{"word":"kata"}]})",
              "word 'kata' needs 2 of 'a' but the letters hold 1"},
        Fault{"NoBoardSize", Grid("ab", 0, 2, {"ab,0,0,h"}), "must be positive"},
        Fault{"RowIndexNotInteger", Grid("ab", 1, 2, {"ab,\"0\",0,h"}), "\"rowIndex\" of word 1 is not an integer"},
        Fault{"OutsideBoard", Grid("abc", 1, 2, {"abc,0,0,h"}), "word 'abc' runs outside the 1x2 board"},
        Fault{"NegativeStart", Grid("ab", 2, 2, {"ab,-1,0,v"}), "runs outside"},
        Fault{"CrossOnDifferentLetters", Grid("abcx", 3, 3, {"abc,0,0,h", "xb,0,1,v"}),
              "words 'abc' and 'xb' cross on different letters at (0, 1)"},
        Fault{"SameDirectionOverlap", Grid("abcd", 1, 4, {"abc,0,0,h", "bcd,0,1,h"}), "overlap in the same direction"},
        Fault{"SideBySide", Grid("abcde", 2, 3, {"abc,0,0,h", "bd,0,1,v", "ce,0,2,v"}), "lie side by side"},
        Fault{"EndToEnd", Grid("abcd", 1, 4, {"ab,0,0,h", "cd,0,2,h"}), "touch end to end"},
        Fault{"EndAgainstASide", Grid("abcxd", 3, 3, {"ab,1,0,h", "cxd,0,2,v"}), "touch end to end"},
        Fault{"NotConnected", Grid("abcd", 3, 2, {"ab,0,0,h", "cd,2,0,h"}), "word 'cd' is not connected"},
        Fault{"CoinOutsideWord", Grid("ab", 1, 2, {"ab,0,0,h"}, R"(,"coinIndices":[2])"),
              "coin index 2 of word 'ab' is outside the word"},
        Fault{"CoinNotInteger", Grid("ab", 1, 2, {"ab,0,0,h"}, R"(,"coinIndices":[true])"),
              "holds a value that is not an integer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueValidator, ValidFolderHasNoProblems) {
    ScratchDir dir;
    WordConnectTest::WriteValidCatalogue(dir);
    // Comparing with an empty vector, rather than testing empty(), makes a failure print the
    // problems found.
    EXPECT_EQ(ValidateCatalogue(dir.Str()), std::vector<std::string>{});
}

TEST(CatalogueValidator, EachFolderFaultIsReported) {
    struct Case {
        const char* name;
        // Gets a folder that is valid up to this point, so the expected problem can come only from
        // what this function changes.
        std::function<void(const ScratchDir&)> breakIt;
        const char* problem;
    };
    // The fragments include the file path, so they also check that a problem names the right file.
    // In the repeated word case, ibu and Ibu count as the same word, which shows that the word
    // file is compared without regard to case.
    const Case cases[] = {
        {"manifest unreadable", [](const ScratchDir& d) { d.Remove("catalogue.json"); }, "catalogue.json: cannot be read"},
        {"manifest not JSON", [](const ScratchDir& d) { d.Write("catalogue.json", "{"); }, "catalogue.json: not valid JSON"},
        {"no packs", [](const ScratchDir& d) { d.Write("catalogue.json", R"({"wordFile":"words.txt","packs":[]})"); },
         "\"packs\" is missing"},
        {"word file missing", [](const ScratchDir& d) { d.Remove("words.txt"); }, "words.txt: cannot be read"},
        {"word file repeats a word", [](const ScratchDir& d) { d.Write("words.txt", "api\nibu\nIbu\n"); },
         "words.txt: [GameController] Word File contains a duplicate word: ibu"},
        {"background missing", [](const ScratchDir& d) { d.Remove("bg/uji.png"); },
         "bg/uji.png: background of pack 'Uji' is missing"},
        {"level file missing", [](const ScratchDir& d) { d.Remove("l/2.json"); }, "l/2.json: cannot be read"},
        {"id used twice",
         [](const ScratchDir& d) {
             // Works on a copy of the shared text. The id t-3 must occur in it, because replace
             // throws when find returns npos. With t-1 in its place the level clashes with
             // l/1.json, and the later file is the one reported.
             std::string level = WordConnectTest::kSmallGridLevel;
             level.replace(level.find("t-3"), 3, "t-1");
             d.Write("l/3.json", level);
         },
         "l/3.json: t-1: id already used by l/1.json"},
        {"level fault names file and id",
         [](const ScratchDir& d) {
             // The same repeated word problem that ValidateLevelFile gives for bare text must
             // arrive here with the file and the id in front.
             d.Write("l/2.json", R"({"id":"t-2","type":1,"letters":"ipa","words":[{"word":"api"},{"word":"api"}]})");
         },
         "l/2.json: t-2: word 'api' appears twice"},
        {"level without id",
         [](const ScratchDir& d) { d.Write("l/2.json", R"({"type":1,"letters":"ipa","words":[{"word":"api"}]})"); },
         "l/2.json: (no id): \"id\" is missing"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's damage out of the next.
        ScratchDir dir;
        WordConnectTest::WriteValidCatalogue(dir);
        c.breakIt(dir);
        auto problems = ValidateCatalogue(dir.Str());
        EXPECT_TRUE(Mentions(problems, c.problem)) << c.name << ": expected \"" << c.problem << "\" among:"
                                                   << Joined(problems);
    }
}

// Covers faults inside a pack entry, with a manifest that is otherwise readable and files that
// exist.
TEST(CatalogueValidator, ManifestEntryFaultsAreReported) {
    struct Case {
        // The JSON of one whole pack object, pasted into the packs array below.
        const char* pack;
        const char* problem;
    };
    // Each pack departs from a good one in a single point. A colour that is present but
    // unreadable, such as "orange", is reported in the same words as a missing one. A reward of -5
    // is refused, while the other cases use 1.
    const Case cases[] = {
        {R"({"color":"#FF8000","background":"bg/uji.png","categories":[{"displayName":"C","coinsAwarded":1,"levelFiles":["l/1.json"]}]})",
         "has no \"packName\""},
        {R"({"packName":"P","color":"orange","background":"bg/uji.png","categories":[{"displayName":"C","coinsAwarded":1,"levelFiles":["l/1.json"]}]})",
         "pack 'P' has no \"color\""},
        {R"({"packName":"P","color":"#FF8000","background":"bg/uji.png","categories":[]})", "pack 'P' has no categories"},
        {R"({"packName":"P","color":"#FF8000","background":"bg/uji.png","categories":[{"displayName":"C","coinsAwarded":1,"levelFiles":[]}]})",
         "category 'C' of pack 'P' has no level files"},
        {R"({"packName":"P","color":"#FF8000","background":"bg/uji.png","categories":[{"displayName":"C","coinsAwarded":-5,"levelFiles":["l/1.json"]}]})",
         "non-negative integer \"coinsAwarded\""},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        WordConnectTest::WriteValidCatalogue(dir);
        // Replaces only the manifest. The word file, the background and l/1.json stay in place
        // from the valid catalogue, so the paths in the pack still resolve.
        dir.Write("catalogue.json", std::string(R"({"wordFile":"words.txt","packs":[)") + c.pack + "]}");
        auto problems = ValidateCatalogue(dir.Str());
        EXPECT_TRUE(Mentions(problems, c.problem)) << "expected \"" << c.problem << "\" among:" << Joined(problems);
    }
}
