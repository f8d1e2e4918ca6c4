// The controller's rules without the engine: word files, word choice, judging, modes, countdown,
// adverts and the generation requests.
#include <gtest/gtest.h>

#include "wordsearch/core/BoardCreator.h"
#include "wordsearch/core/WordSearchGame.h"

#include <algorithm>
#include <set>

namespace WordSearch {
namespace {

// Collects log lines for the tests. The sink captures this object's address, so a Logged must stay
// in place and outlive whatever holds its sink.
struct Logged {
    std::vector<std::string> lines;
    LogSink Sink() {
        return [this](LogLevel, const std::string& line) { lines.push_back(line); };
    }
};

// Of two equal words the later one stays, which is why "jeruk" comes after "mangga" in the result.
// Spaces don't count in the comparison, so "eskrim" gives way to "es krim". The limit of 10 drops
// the 15-letter word, and the filter ignores case and matches inside a word, so "KONTOLX" is
// caught by "kontol".
TEST(CleanCategoryWords, DropsEmptyLinesDuplicatesLongWordsAndFilterWordsWithWarnings) {
    Logged log;
    const std::string file = "apel\r\n  jeruk  \n\nmangga\neskrim\njeruk\nes krim\nsemangkaraksasa\nKONTOLX\n";
    auto words = CleanCategoryWords("Buah", file, 10, {"kontol"}, log.Sink());
    EXPECT_EQ(words, (std::vector<std::string>{"apel", "mangga", "jeruk", "es krim"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "[WordSearchController] A category word is duplicated. Category: Buah, Word: jeruk",
                             "[WordSearchController] A category word is duplicated. Category: Buah, Word: eskrim",
                             "[WordSearchController] A category word is longer than the longest possible word that can "
                             "fit on any board. Category: Buah, Word: semangkaraksasa",
                             "[WordSearchController] A category word contains a filter word, it cannot be placed on a "
                             "board. Category: Buah, Word: KONTOLX, Filter Word: kontol",
                         }));
}

// Of the 60 words, the 42 with 3 to 9 letters are allowed. Lengths 3 and 4 give 12 words, and so
// do lengths 8 and 9, so an even choice would pick both groups about equally often. More short
// words than long ones over 50 rounds therefore shows the preference for short words.
TEST(ChooseWords, TakesAtMostMaxWordsNoLongerThanTheLimitFavouringShortRuns) {
    std::vector<std::string> words;
    // Six words for each length, each one letter repeated, such as "aaa" and "bbb", so no two
    // words are equal and the uniqueness check below is meaningful.
    for (int length = 3; length <= 12; ++length)
        for (int i = 0; i < 6; ++i) words.push_back(std::string(static_cast<std::size_t>(length), static_cast<char>('a' + i)));
    DifficultyInfo difficulty;
    difficulty.maxWords = 12;
    difficulty.maxWordLength = 9;
    // The fixed seed makes the counts the same on each run.
    Random random(4);
    int shortWords = 0;
    int longWords = 0;
    for (int round = 0; round < 50; ++round) {
        auto chosen = ChooseWords(words, difficulty, random);
        ASSERT_EQ(chosen.size(), 12u);
        std::set<std::string> unique(chosen.begin(), chosen.end());
        EXPECT_EQ(unique.size(), chosen.size());
        for (const auto& word : chosen) {
            EXPECT_LE(word.size(), 9u);
            shortWords += word.size() <= 4;
            longWords += word.size() >= 8;
        }
    }
    EXPECT_GT(shortWords, longWords);
}

// Fewer words fit than maxWords allows, so the result is simply the ones that fit: the 15-letter
// word is over the limit of 8. The chosen order is random, hence the sort before comparing.
TEST(ChooseWords, AFewWordsAreAllTaken) {
    DifficultyInfo difficulty;
    difficulty.maxWords = 10;
    difficulty.maxWordLength = 8;
    Random random(1);
    auto chosen = ChooseWords({"apel", "jeruk", "semangkaraksasa"}, difficulty, random);
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (std::vector<std::string>{"apel", "jeruk"}));
}

// usedWords and wordPlacements are parallel lists: entry i of one belongs to entry i of the other.
// Sorting must move both together, or a found word would be matched with another word's place on
// the board.
TEST(SortUsedWords, OrdersAndShufflesKeepingPlacementsWithTheirWords) {
    Board board;
    for (const char* word : {"semangka", "apel", "jeruk", "anggur", "kiwi"}) {
        board.usedWords.push_back(word);
        auto placement = std::make_shared<WordPlacement>();
        placement->word = word;
        board.wordPlacements.push_back(placement);
    }
    Random random(8);
    Board alphabetical = board;
    SortUsedWords(alphabetical, ModeInfo::SortType::Alphabetical, random);
    EXPECT_EQ(alphabetical.usedWords, (std::vector<std::string>{"anggur", "apel", "jeruk", "kiwi", "semangka"}));
    // "apel" and "kiwi" both have four letters, so only the length of the first entry is checked.
    // "semangka" is the single longest word and must come last.
    Board byLength = board;
    SortUsedWords(byLength, ModeInfo::SortType::Length, random);
    EXPECT_EQ(byLength.usedWords.front().size(), 4u);
    EXPECT_EQ(byLength.usedWords.back(), "semangka");
    // a uniform shuffle: every word reaches the front about equally often
    std::map<std::string, int> firsts;
    // Each round shuffles a new copy of the same board, so the rounds don't build on one another,
    // and the pairing of words and placements is checked every time.
    for (int round = 0; round < 5000; ++round) {
        Board shuffled = board;
        SortUsedWords(shuffled, ModeInfo::SortType::Random, random);
        ++firsts[shuffled.usedWords.front()];
        for (std::size_t i = 0; i < shuffled.usedWords.size(); ++i)
            ASSERT_EQ(shuffled.wordPlacements[i]->word, shuffled.usedWords[i]);
    }
    // 5000 rounds over five words give 1000 each, with a standard deviation of about 28, so 150
    // leaves ample room. A word that never came first would have no entry here, but the other four
    // would then average 1250 and fail.
    for (const auto& [word, count] : firsts) EXPECT_NEAR(count, 1000, 150) << word;
}

// Both ends belong to the line, and letters are read from start to end, so dragging from (2,2) to
// (0,0) gives "iea" rather than "aei". One cell counts as a line of one letter. Anything else
// gives nullopt instead of a partial word.
TEST(ReadLine, ReadsStraightLinesOnlyAndNothingOutsideTheBoard) {
    Board board;
    board.rowSize = 3;
    board.columnSize = 3;
    board.boardCharacters = {u"abc", u"def", u"ghi"};
    struct Case {
        Position start, end;
        std::optional<std::string> read;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {0, 2}, "abc"}, {{2, 2}, {0, 0}, "iea"}, {{0, 2}, {2, 0}, "ceg"}, {{1, 1}, {1, 1}, "e"},
        {{0, 0}, {1, 2}, std::nullopt},  // not straight
        {{0, 0}, {0, 3}, std::nullopt},  // off the board
        {{-1, 0}, {1, 0}, std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ReadLine(board, item.start, item.end), item.read)
            << item.start.row << "," << item.start.col << " -> " << item.end.row << "," << item.end.col;
}

// A game with one category and a hand-made board delivered for its request.
class GameFixture : public ::testing::Test {
protected:
    // Stands in for the advert service. It keeps the callback instead of calling it, so a test
    // decides when the advert closes by calling closed().
    struct FakeAds : IInterstitialAds {
        bool enabled = true;
        bool loaded = true;
        int asked = 0;
        std::function<void()> closed;
        bool InterstitialsEnabled() const override { return enabled; }
        bool ShowInterstitial(std::function<void()> onClosed) override {
            // Counted before the loaded check, so refused requests are counted too. A refusal
            // returns false and drops the callback without calling it.
            ++asked;
            if (!loaded) return false;
            closed = std::move(onClosed);
            return true;
        }
    };

    // Builds the game for one mode, in the order the tests rely on: the listeners are attached
    // first, then the defaults chosen, then the words loaded, since a start needs a mode, a
    // difficulty and words. The last two difficulty numbers are the 60 seconds on the clock and
    // the 10 seconds gained for each word.
    void Make(ModeInfo mode) {
        WordSearchSettings settings;
        settings.numLevelStartBeforeAdShown = 3;
        settings.modeInfos = {mode};
        settings.difficultyInfos = {{"Mudah", 4, 4, 3, 4, 60, 10}};
        settings.categoryInfos = {{"Buah", "icons/buah.png", "words/buah.txt"}};
        game = std::make_unique<WordSearchGame>(settings, log.Sink());
        game->OnBoardStateChanged.push_back([this] { ++stateChanges; });
        game->OnWordFound.push_back([this](const std::string& word) { found.push_back(word); });
        game->SelectDefaults();
        // One text for each category, here a single one, with one word on each line.
        game->LoadCategoryWords({"abc\nbed\nfig\n"});
    }

    // rows: a b c x / b e d x / f i g x / x x x x; words abc (0,0)->(0,2), bed (1,0)->(1,2), fig (2,0)->(2,2)
    static Board HandBoard(std::vector<std::string> order = {"abc", "bed", "fig"}) {
        Board board;
        board.rowSize = board.columnSize = 4;
        board.boardCharacters = {u"abcx", u"bedx", u"figx", u"xxxx"};
        // Only these three words have a row on this board; at() throws for any other word in the
        // order.
        const std::map<std::string, int> rows = {{"abc", 0}, {"bed", 1}, {"fig", 2}};
        for (const auto& word : order) {
            board.usedWords.push_back(word);
            // Placements are added in the same order as the words, which keeps the two lists
            // parallel whatever order the caller asks for.
            auto placement = std::make_shared<WordPlacement>();
            placement->word = word;
            placement->startingPosition = {rows.at(word), 0};
            placement->horizontalDirection = 1;
            board.wordPlacements.push_back(placement);
        }
        return board;
    }

    // Starts the only category and returns the request id that OnBoardDelivered needs, or 0 when
    // the start was refused. It uses EXPECT because the ASSERT macros work only in functions that
    // return void.
    int Start() {
        auto request = game->StartCategory(0, &ads, random);
        EXPECT_TRUE(request);
        return request ? request->requestId : 0;
    }

    // The log and the adverts are declared before the game. Members are destroyed in reverse
    // order, so the game goes first, while the sink it holds is still valid.
    Logged log;
    FakeAds ads;
    Random random{3};
    std::unique_ptr<WordSearchGame> game;
    int stateChanges = 0;
    std::vector<std::string> found;
};

TEST_F(GameFixture, APuzzleIsPlayedForwardsAndBackwardsToCompletion) {
    Make({"Biasa", ModeInfo::SortType::Alphabetical, false, false});
    const int request = Start();
    EXPECT_EQ(game->ActiveBoardState(), BoardState::Generating);
    ASSERT_TRUE(game->OnBoardDelivered(request, HandBoard(), random));
    EXPECT_EQ(game->ActiveBoardState(), BoardState::BoardActive);
    EXPECT_EQ(game->OnWordSelected({0, 0}, {0, 2}), "abc");
    EXPECT_EQ(game->OnWordSelected({0, 0}, {0, 2}), std::nullopt);  // already found: nothing changes
    EXPECT_EQ(game->FoundWords().size(), 1u);
    // The cells read "deb" in this direction, yet the word counts and is returned in its list
    // spelling.
    EXPECT_EQ(game->OnWordSelected({1, 2}, {1, 0}), "bed");  // from the last letter to the first
    // The diagonal is a straight line and reads "aeg", which is no word of this board.
    EXPECT_EQ(game->OnWordSelected({0, 0}, {2, 2}), std::nullopt);
    EXPECT_EQ(game->OnWordSelected({2, 0}, {2, 2}), "fig");
    EXPECT_EQ(found, (std::vector<std::string>{"abc", "bed", "fig"}));
    EXPECT_EQ(game->ActiveBoardState(), BoardState::Completed);
    // Once the puzzle is completed, selections are no longer judged.
    EXPECT_EQ(game->OnWordSelected({0, 0}, {0, 2}), std::nullopt);
}

// Alphabetical sorting makes the list abc, bed, fig, and ActiveSeqIndex points at the word that is
// due. A refused word must not move the index. Dragging backwards is still allowed for the word
// that is due.
TEST_F(GameFixture, SequentialModeTakesTheWordsInListOrderOnly) {
    Make({"Berturutan", ModeInfo::SortType::Alphabetical, false, true});
    ASSERT_TRUE(game->OnBoardDelivered(Start(), HandBoard(), random));
    EXPECT_EQ(game->OnWordSelected({1, 0}, {1, 2}), std::nullopt);  // bed is later in the list
    EXPECT_EQ(game->OnWordSelected({0, 2}, {0, 0}), "abc");
    EXPECT_EQ(game->ActiveSeqIndex(), 1);
    EXPECT_EQ(game->OnWordSelected({1, 0}, {1, 2}), "bed");
    EXPECT_EQ(game->ActiveSeqIndex(), 2);
}

TEST_F(GameFixture, CountdownAddsTheBonusAndPausesForAdvertsAndOtherScreens) {
    Make({"Lawan Masa", ModeInfo::SortType::Length, true, false});
    // Without adverts nothing holds the clock, so the ticks below count in full.
    ads.enabled = false;
    ASSERT_TRUE(game->OnBoardDelivered(Start(), HandBoard(), random));
    EXPECT_FLOAT_EQ(game->TimeLeft(), 60);
    // 60 seconds less 30, plus the bonus of 10 for "abc", gives the 40 expected below.
    game->Tick(30, true);
    EXPECT_EQ(game->OnWordSelected({0, 0}, {0, 2}), "abc");
    EXPECT_FLOAT_EQ(game->TimeLeft(), 40);
    game->Tick(5, false);  // another screen
    EXPECT_FLOAT_EQ(game->TimeLeft(), 40);
    // Leaves 0.5 seconds, which the whole-second reading rounds up to 1, so the display doesn't
    // reach zero while time remains.
    game->Tick(39.5f, true);
    EXPECT_EQ(game->TimeLeftInSeconds(), 1);
    // More than the half second left: running out ends the puzzle, and even a correct word is then
    // refused.
    game->Tick(1, true);
    EXPECT_EQ(game->ActiveBoardState(), BoardState::TimesUp);
    EXPECT_EQ(game->OnWordSelected({1, 0}, {1, 2}), std::nullopt);
}

TEST_F(GameFixture, AdvertsComeEveryFewStartsAndHoldTheClockWhileShown) {
    Make({"Lawan Masa", ModeInfo::SortType::Length, true, false});
    Start();  // fresh counter 0: the first start asks
    EXPECT_EQ(ads.asked, 1);
    EXPECT_TRUE(game->IsAdShowing());
    // Showing the advert sets the counter to the configured 3. Each start then takes one off, and
    // the third start after an advert asks again.
    EXPECT_EQ(game->LevelsToStartBeforeAd(), 3);
    const int request = Start();
    EXPECT_EQ(ads.asked, 1);
    ASSERT_TRUE(game->OnBoardDelivered(request, HandBoard(), random));
    game->Tick(10, true);
    EXPECT_FLOAT_EQ(game->TimeLeft(), 60);  // the advert is still up
    // The game learns that the advert has gone only through this callback; from here the clock
    // runs, and 60 falls to 50.
    ads.closed();
    game->Tick(10, true);
    EXPECT_FLOAT_EQ(game->TimeLeft(), 50);
    // The second and third starts since the advert, so the counter runs out and the game asks for
    // the second time.
    Start();
    Start();
    EXPECT_EQ(ads.asked, 2);
    ads.loaded = false;
    // The third of these starts asks, and the request is refused. The counter isn't reset then, so
    // the single start after the loop asks at once.
    for (int i = 0; i < 3; ++i) Start();
    EXPECT_EQ(ads.asked, 3);
    Start();
    EXPECT_EQ(ads.asked, 4);  // not shown: asked again at the next start
    // The second advert was never closed in this test, so the refused requests must have left the
    // flag down; otherwise the clock would stay stopped.
    EXPECT_FALSE(game->IsAdShowing());
}

// Each start has its own request id, and only the board for the latest one is accepted. A late
// board for the first request must leave the game waiting for the second, not end the wait.
TEST_F(GameFixture, ABoardForAnEarlierRequestIsDroppedAndAnEmptyBoardFails) {
    Make({"Biasa", ModeInfo::SortType::Alphabetical, false, false});
    const int first = Start();
    const int second = Start();
    EXPECT_FALSE(game->OnBoardDelivered(first, HandBoard(), random));
    EXPECT_EQ(game->ActiveBoardState(), BoardState::Generating);
    EXPECT_FALSE(game->ActiveBoard());
    // A full grid of letters but no words. It is delivered under the current id, so it is refused
    // for its content, and the game returns to None rather than staying in Generating.
    Board empty;
    empty.rowSize = empty.columnSize = 4;
    empty.boardCharacters = {u"xxxx", u"xxxx", u"xxxx", u"xxxx"};
    EXPECT_FALSE(game->OnBoardDelivered(second, empty, random));
    EXPECT_EQ(game->ActiveBoardState(), BoardState::None);
    EXPECT_EQ(log.lines.back(), "[WordSearchController] Failed to create board.");
}

TEST_F(GameFixture, StartingNeedsAModeAndADifficulty) {
    WordSearchGame bare({}, log.Sink());
    bare.SelectDefaults();
    EXPECT_FALSE(bare.StartCategory(0, nullptr, random));
    // Searches all lines instead of the last one, so further messages from the same calls don't
    // matter.
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                        "[WordSearchController] There are no Mode Infos set in the inspector."),
              log.lines.end());
}

TEST_F(GameFixture, TheRequestCarriesTheChosenWordsAndTheDifficultySize) {
    Make({"Biasa", ModeInfo::SortType::Alphabetical, false, false});
    auto request = game->StartCategory(0, nullptr, random);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->config.rowSize, 4);
    // Sorted because the words are chosen in random order.
    auto words = request->config.words;
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"abc", "bed", "fig"}));
    // and the generator makes a full board of it
    Random worker(request->seed);
    // The board is made from the request alone, its config and its seed, without using the game or
    // the fixture's random numbers. Delivering it under the same request id closes the loop from
    // StartCategory to an active board.
    auto board = BoardCreator::Generate(request->config, worker);
    ASSERT_TRUE(game->OnBoardDelivered(request->requestId, std::move(board), random));
    EXPECT_EQ(game->ActiveBoard()->usedWords.size(), 3u);
}

}  // namespace
}  // namespace WordSearch
