/*
 * Feeds LoadWordFile raw text and checks the set it leaves and the duplicates it logs; an entry
 * already in the set, such as "stale", does not survive the load.
 */
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "LevelCatalogue.h"
#include "TestSupport.h"

using WordConnectTest::LogCapture;

namespace {

const std::string kDuplicate = "[GameController] Word File contains a duplicate word: ";

}  // namespace

TEST(WordFile, CarriageReturnsBlanksAndEmptyPiecesAreLinesToo) {
    std::unordered_set<std::string> words{"stale"};
    LogCapture log;
    WordConnect::LoadWordFile("Api\r\nibu\n\nibu\n \n", words, log.Logger());

    // Only the newline splits, so the text gives api, ibu, blank, ibu, blank, blank: the first
    // blank enters the set as an empty word and the later two are logged.
    EXPECT_EQ(words, (std::unordered_set<std::string>{"api", "ibu", ""}));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{kDuplicate + "ibu", kDuplicate, kDuplicate}));
    for (const auto& line : log.lines) EXPECT_EQ(line.first, WordConnect::LogWarning);
}

TEST(WordFile, WordsAreTrimmedAndLowerCased) {
    std::unordered_set<std::string> words;
    LogCapture log;
    WordConnect::LoadWordFile("\xEF\xBB\xBF" "Kata\n\t BUKU \r\nkaTA", words, log.Logger());
    EXPECT_EQ(words, (std::unordered_set<std::string>{"kata", "buku"}));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{kDuplicate + "kata"}));
}
