// Word lists: unit counts, the shuffle and the choice of the stage's entry.
#include <gtest/gtest.h>

#include <map>

#include "ScriptedRandom.h"
#include "scrambled/core/WordWithHints.h"

namespace ScrambledWordGame {
namespace {

using Testing::ScriptedRandom;

std::vector<WordWithHints> Entries(std::initializer_list<const char*> words) {
    std::vector<WordWithHints> out;
    for (const char* word : words) out.push_back({word, "", std::nullopt});
    return out;
}

TEST(UnitCount, CountsWordsOfSentencesOnlyInWholeWordMode) {
    struct Case {
        const char* word;
        bool mix;
        int units;
    } cases[] = {
        {"KATA BUKU", true, 2},   {"KATA BUKU", false, 9}, {"", true, 0},      {"", false, 0},
        {"KUCING", true, 6},      {"SAYA MAKAN NASI", true, 3},
        {"A  B", true, 3},        // every space is a word boundary
        {"\xC3\x89" "A", false, 2},  // one accented letter is one unit
        {"\xF0\x9F\x98\x80", false, 2},  // outside the basic plane: two UTF-16 units
    };
    for (const Case& c : cases) EXPECT_EQ(UnitCount(c.word, c.mix), c.units) << c.word << " mix=" << c.mix;
}

TEST(ShuffleWords, DrawsForwardRangesAndExchanges) {
    auto words = Entries({"A", "B", "C", "D"});
    ScriptedRandom random;
    random.integers = {3, 1, 3, 3};
    ShuffleWords(words, random);
    EXPECT_EQ(random.rangesAsked, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    // i=0 swaps with 3: D B C A; i=1 stays; i=2 swaps with 3: D B A C; i=3 stays.
    std::string order;
    for (auto& w : words) order += w.word;
    EXPECT_EQ(order, "DBAC");
}

TEST(ShuffleWords, OneEntryStaysAndEveryOrderIsEquallyLikely) {
    SeededRandom random(42);
    auto single = Entries({"X"});
    ShuffleWords(single, random);
    EXPECT_EQ(single[0].word, "X");

    std::map<std::string, int> seen;
    const int trials = 60000;
    for (int t = 0; t < trials; ++t) {
        auto words = Entries({"A", "B", "C"});
        ShuffleWords(words, random);
        seen[words[0].word + words[1].word + words[2].word]++;
    }
    ASSERT_EQ(seen.size(), 6u);
    for (auto& [order, count] : seen) EXPECT_NEAR(count, trials / 6, trials / 60) << order;
}

TEST(ChooseEntry, AsksTheFirstShortestEntryInListOrder) {
    auto words = Entries({"KUCING", "API", "BUKU", "AIR"});
    int shortest = ShortestUnitCount(words, false);
    EXPECT_EQ(shortest, 3);
    auto chosen = ChooseEntry(words, shortest, false);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->index, 1u);
    EXPECT_EQ(chosen->wordsInSentence, 1);
}

TEST(ChooseEntry, SentencesCountTheirWordsOnlyWhenMixed) {
    auto words = Entries({"SAYA MAKAN NASI", "KE", "BUKUS"});
    EXPECT_EQ(ShortestUnitCount(words, true), 2);
    auto chosen = ChooseEntry(words, 2, true);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->index, 1u);
    EXPECT_EQ(chosen->wordsInSentence, 1);

    auto sentences = Entries({"SAYA MAKAN NASI", "IBU MASAK", "BUKUS"});
    chosen = ChooseEntry(sentences, ShortestUnitCount(sentences, true), true);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->index, 1u);
    EXPECT_EQ(chosen->wordsInSentence, 2);
}

TEST(ChooseEntry, EmptyWordsAreNeverAsked) {
    auto words = Entries({"", ""});
    EXPECT_EQ(ShortestUnitCount(words, false), 10000);
    EXPECT_FALSE(ChooseEntry(words, 10000, false));
    // An asked entry is cleared, so the list can never ask it again.
    auto one = Entries({"API", "KUCING"});
    one[0].word.clear();
    EXPECT_EQ(ShortestUnitCount(one, false), 6);
}

}  // namespace
}  // namespace ScrambledWordGame
