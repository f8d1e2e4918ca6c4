// The board generator and the content validator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "BoardGenerator.h"
#include "ContentValidator.h"
#include "wordgame/core/WordBoard.h"

namespace {

using namespace Corvane::WordGame;
using namespace Corvane::WordGame::Tools;

// The words have four to seven letters, which decides how many of them can fill a board of a given
// size.
const std::vector<std::string> kPool{"kucing", "anjing", "ayam",  "bebek", "sapi",  "kambing", "kuda",  "ikan",
                                     "burung", "gajah",  "singa", "rusa",  "kera",  "ular",    "tikus", "semut",
                                     "lebah",  "katak",  "buaya", "zebra", "domba", "kerbau",  "badak", "elang"};

TEST(BoardGeneratorTest, BoardsCoverEveryTileWithUniquePathsAndRepeatPerSeed) {
    for (int size : {3, 4, 5}) {
        for (uint64_t seed : {1u, 2u, 3u, 99u}) {
            BoardRequest request;
            request.id = "T_" + std::to_string(seed);
            request.size = size;
            // To fill the 25 tiles of a 5x5 board takes at least four of these words, as in 7 + 6
            // + 6 + 6, and at most six, as in five words of four letters and one of five. On 9
            // tiles only a pair of four and five letters fits. A change to the pool may therefore
            // need new limits here.
            request.minWords = size == 5 ? 4 : 2;
            request.maxWords = size == 5 ? 6 : 4;
            request.pool = kPool;
            // The second run gets its own source with the same seed, so the comparison below
            // depends on nothing but the seed.
            SeededRandom first(seed), second(seed);
            auto board = GenerateBoard(request, first);
            ASSERT_TRUE(board) << size << " " << seed;
            EXPECT_EQ(CheckBoardPlayable(*board), "");
            EXPECT_GE(board->words.size(), static_cast<size_t>(request.minWords));
            EXPECT_LE(board->words.size(), static_cast<size_t>(request.maxWords));
            std::string why;
            // Passing the board through its text form shows that what the generator makes is also
            // accepted by the parser that reads board files.
            auto reread = ParseWordBoard(FormatWordBoard(*board), why);
            ASSERT_TRUE(reread) << why;
            auto again = GenerateBoard(request, second);
            ASSERT_TRUE(again);
            EXPECT_EQ(FormatWordBoard(*again), FormatWordBoard(*board)) << "same seed, same board";
        }
    }
}

TEST(ContentValidatorTest, RejectsBoardsThatBreakTheFormatOrCanStrand) {
    // Every word of the cases is listed except "xyzw", which is there to be reported as unknown.
    const std::set<std::string> dictionary{"ayam", "gajah", "aba", "ab", "ba", "c", "cat", "dog", "pig"};
    // Each text is checked as the content of Hewan_0, which is why the last one, naming Hewan_1,
    // is refused. In "ab_ba" all four tiles touch, so either a can be joined to either b and each
    // word has four paths.
    struct Case {
        std::string text;
        std::string reason;
    } cases[] = {
        {"Hewan_0,3,ayam_gajah,11a11y11a11h11g11m11a11j11a", ""},
        {"Hewan_0,3,ayam_gajah,11a11y11a11h11g11m11a11j", "tile field"},
        {"Hewan_0,2,aba_c,11a11b11a11c", "more than one path"},
        // "cat" and "dog" and "pig" where "dog" ends on either g.
        {"Hewan_0,3,cat_dog_pig,11c11a11t11g11o11d11p11i11g", "more than one path"},
        {"Hewan_0,2,ab_ba,11a11b11b11a", "more than one path"},
        {"Hewan_0,2,xyzw,11x11y11w11z", "not in the dictionary"},
        {"Hewan_1,3,ayam_gajah,11a11y11a11h11g11m11a11j11a", "names the board"},
    };
    for (const Case& c : cases) {
        auto problems = ValidateBoardText(c.text, "Hewan_0", &dictionary);
        if (c.reason.empty()) {
            // The streamed message is evaluated only when the check fails, so problems[0] is never
            // read from an empty list.
            EXPECT_TRUE(problems.empty()) << c.text << ": " << problems[0];
            continue;
        }
        ASSERT_FALSE(problems.empty()) << c.text;
        bool mentioned = false;
        // One text may break several rules, so the expected reason may stand anywhere in the list.
        for (const std::string& problem : problems) mentioned |= problem.find(c.reason) != std::string::npos;
        EXPECT_TRUE(mentioned) << c.text << " -> " << problems[0];
    }
}

TEST(ContentValidatorTest, TheShippedContentIsSound) {
    std::ifstream dic("/usr/share/hunspell/id_ID.dic");
    // The check needs a system word list, so a machine without it skips the test and does not
    // fail.
    if (!dic) GTEST_SKIP() << "hunspell-id is not installed";
    std::stringstream text;
    text << dic.rdbuf();
    auto problems = ValidateContent((std::filesystem::path(WG_SOURCE_DIR) / "assets" / "wordgame").string(),
                                    ReadDictionary(text.str()));
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems[0];
}

TEST(ContentValidatorTest, AFolderWithAMissingOrStrayBoardIsRejected) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder, and remove_all
    // clears what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("wg_content_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "WordGameBoardFiles");
    // The catalogue names two levels, so Hewan_0 and Hewan_1 are expected and only the first is
    // written. Each temporary stream is closed at the end of its statement, so the files are
    // complete before ValidateContent reads them.
    std::ofstream(dir / "catalogue.json") << R"({"categories":[{"name":"Hewan","levels":[["ayam","gajah"],["ayam"]]}]})";
    std::ofstream(dir / "WordGameBoardFiles" / "Hewan_0") << "Hewan_0,3,ayam_gajah,11a11y11a11h11g11m11a11j11a";
    std::ofstream(dir / "WordGameBoardFiles" / "Stray_0") << "x";
    auto problems = ValidateContent(dir.string(), {"ayam", "gajah"});
    // The problems are joined into one text so that the checks do not depend on their order. All
    // four must come from a single run, which means validation may not stop at the first one.
    std::string all;
    for (const std::string& problem : problems) all += problem + "\n";
    EXPECT_NE(all.find("Hewan_1: the board file is missing"), std::string::npos) << all;
    EXPECT_NE(all.find("Stray_0: a board file no level names"), std::string::npos) << all;
    EXPECT_NE(all.find("1 categories, at least 6"), std::string::npos) << all;
    EXPECT_NE(all.find("0 daily puzzles"), std::string::npos) << all;
    fs::remove_all(dir);
}

}  // namespace
