// Generates the word-connect catalogue: the manifest, one level file per level
// and a background picture per pack. The same inputs always give the same bytes,
// so the generated files can be committed and checked with --check.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "Backgrounds.h"
#include "CrosswordLayout.h"
#include "LevelCatalogue.h"
#include "Rng.h"

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using namespace WordConnectTools;

namespace {

// Mixed by XOR with a hash of the level id or the background name, so each level and picture gets
// a random sequence of its own; a new value here changes the random choices throughout.
constexpr std::uint64_t kSeed = 0x5EED'0A1B'2025ull;
constexpr int kMinWordLength = 3;
// Wheels stop at seven letters, so an eight-letter word enters the pool and the comparison with
// the word file but fits no wheel.
constexpr int kMaxWordLength = 8;

// ------------------------------------------------------------ curated words

using Counts = std::array<std::uint8_t, 26>;

// The counts and masks are filled by LoadPool from the text and themes. For "mama", counts holds 2
// for a and 2 for m, and mask has bits 0 and 12 set, which is 4097.
struct CuratedWord {
    std::string text;
    Counts counts{};
    std::uint32_t mask = 0;
    std::set<std::string> themes;
    std::uint64_t themeMask = 0;
    int Length() const { return static_cast<int>(text.size()); }
};

struct WordPool {
    std::vector<CuratedWord> words;   // alphabetical, each once
    std::vector<std::string> themes;  // in file order; a word's themeMask indexes it

    // An unknown theme gives 0, which matches no wheel, so a misspelt theme just loses its bonus.
    // The limit of 64 themes in LoadPool keeps the shift within the 64 bits.
    std::uint64_t ThemeBit(const std::string& theme) const {
        auto it = std::find(themes.begin(), themes.end(), theme);
        return it == themes.end() ? 0 : 1ull << (it - themes.begin());
    }
};

// Tells a heading from a prose comment by its characters: "# rumah" is a theme, while "# Rumah" or
// "# a, b" is not. A note in plain lower-case words without punctuation would be taken for a
// theme.
bool IsThemeLine(const std::string& line) {
    // "# name" or "# two names": lower-case words only; prose comments have punctuation.
    if (line.size() < 3 || line.rfind("# ", 0) != 0) return false;
    for (std::size_t i = 2; i < line.size(); ++i) {
        char c = line[i];
        if (!((c >= 'a' && c <= 'z') || c == ' ')) return false;
    }
    return true;
}

// Words are gathered in a map first, which merges repeats and sorts them; the pool is filled from
// it at the end. Wheels and usage counts refer to words by their place in that alphabetical order.
// False means an unreadable file or too many themes, while a bad word costs just a warning.
bool LoadPool(const std::string& path, WordPool& pool) {
    auto text = WordConnect::ReadTextFile(path);
    if (!text) {
        std::cerr << "error: cannot read the word list " << path << '\n';
        return false;
    }
    std::map<std::string, CuratedWord> byText;
    std::string theme;
    std::size_t start = 0;
    int lineNumber = 0;
    // On the last line start becomes size + 1, which ends the loop, so a final line without a
    // newline is still read. For the two lines "ab" and "cd" with one newline between them, start
    // goes 0, 3, 6.
    while (start <= text->size()) {
        std::size_t end = text->find('\n', start);
        std::string line = text->substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text->size() + 1 : end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (IsThemeLine(line)) {
                theme = line.substr(2);
                if (std::find(pool.themes.begin(), pool.themes.end(), theme) == pool.themes.end()) {
                    if (pool.themes.size() == 64) {
                        std::cerr << "error: " << path << " has more than 64 themes\n";
                        return false;
                    }
                    pool.themes.push_back(theme);
                }
            }
            continue;
        }
        bool plain = line.size() >= static_cast<std::size_t>(kMinWordLength) &&
                     line.size() <= static_cast<std::size_t>(kMaxWordLength) &&
                     std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (!plain) {
            std::cerr << "warning: " << path << ":" << lineNumber << ": skipped '" << line
                      << "' (words are " << kMinWordLength << " to " << kMaxWordLength << " letters a-z)\n";
            continue;
        }
        // A word listed again under another theme gets both themes; words before the first heading
        // have none.
        CuratedWord& word = byText[line];
        word.text = line;
        if (!theme.empty()) word.themes.insert(theme);
    }
    for (auto& [text, word] : byText) {
        for (const std::string& name : word.themes) word.themeMask |= pool.ThemeBit(name);
        for (char c : text) {
            ++word.counts[static_cast<std::size_t>(c - 'a')];
            word.mask |= 1u << (c - 'a');
        }
        pool.words.push_back(std::move(word));
    }
    return true;
}

// ------------------------------------------------------------ wheels

struct Wheel {
    std::string key;  // letters in sorted order: identifies the multiset
    Counts counts{};
    std::vector<int> formable;   // pool indices, longest first
    std::uint64_t longThemes = 0;  // themes of the formable words at most one letter short of the wheel
};

// The mask test throws out words with a letter the wheel lacks at the cost of one operation; the
// counts then catch repeats, such as a word with two a's on a wheel with one.
bool Fits(const CuratedWord& word, const Counts& counts, std::uint32_t mask) {
    if ((word.mask & ~mask) != 0) return false;
    for (std::size_t i = 0; i < 26; ++i) {
        if (word.counts[i] > counts[i]) return false;
    }
    return true;
}

// Every multiset of `size` letters that is a pool word, or a pool word one letter
// shorter plus any letter, with the pool words it can spell.
std::vector<Wheel> BuildWheels(const WordPool& pool, int size) {
    // The sorted key merges anagrams and the same set reached through different words, and equal
    // keys have equal counts, so it does not matter which entry came first. The map's order also
    // fixes the wheel numbers used later to break ties.
    std::map<std::string, Counts> candidates;
    for (const CuratedWord& word : pool.words) {
        if (word.Length() == size) {
            std::string key = word.text;
            std::sort(key.begin(), key.end());
            candidates.emplace(key, word.counts);
        } else if (word.Length() == size - 1) {
            // For size 4, "api" with an added k becomes the key "aikp". Such a wheel may turn out
            // to spell nothing of full length.
            for (int extra = 0; extra < 26; ++extra) {
                std::string key = word.text + static_cast<char>('a' + extra);
                std::sort(key.begin(), key.end());
                Counts counts = word.counts;
                ++counts[static_cast<std::size_t>(extra)];
                candidates.emplace(key, counts);
            }
        }
    }
    std::vector<Wheel> wheels;
    for (const auto& [key, counts] : candidates) {
        std::uint32_t mask = 0;
        for (std::size_t i = 0; i < 26; ++i) {
            if (counts[i] > 0) mask |= 1u << i;
        }
        Wheel wheel{key, counts, {}};
        for (int i = 0; i < static_cast<int>(pool.words.size()); ++i) {
            const CuratedWord& word = pool.words[static_cast<std::size_t>(i)];
            if (word.Length() <= size && Fits(word, counts, mask)) wheel.formable.push_back(i);
        }
        // No difficulty asks for fewer than two words, so such a wheel could not be used.
        if (wheel.formable.size() < 2) continue;
        std::stable_sort(wheel.formable.begin(), wheel.formable.end(), [&](int a, int b) {
            return pool.words[static_cast<std::size_t>(a)].Length() > pool.words[static_cast<std::size_t>(b)].Length();
        });
        for (int i : wheel.formable) {
            const CuratedWord& word = pool.words[static_cast<std::size_t>(i)];
            if (word.Length() >= size - 1) wheel.longThemes |= word.themeMask;
        }
        wheels.push_back(std::move(wheel));
    }
    return wheels;
}

// ------------------------------------------------------------ catalogue plan

struct CategoryPlan {
    std::string slug;
    std::string displayName;
    std::string theme;
    int levels = 0;
};

struct PackPlan {
    std::string slug;
    std::string name;
    Rgb color;
    int coinsAwarded = 0;
    std::vector<CategoryPlan> categories;
    std::string background;  // file stem under backgrounds/; packs may share one
};

// The packs hold 56, 64, 72, 80 and 80 levels, 352 in all. Main numbers them straight through in
// this order, so moving a pack changes its difficulty and which words are still fresh.
std::vector<PackPlan> ShippedPlan() {
    auto category = [](std::string name, int levels) {
        std::string slug = WordConnect::ToLowerAscii(name);
        return CategoryPlan{slug, std::move(name), slug, levels};
    };
    return {
        {"rumahku", "Rumahku", {255, 112, 89}, 25,
         {category("Rumah", 14), category("Dapur", 14), category("Keluarga", 14), category("Tubuh", 14)},
         "rumahku"},
        {"keliling-kota", "Keliling Kota", {41, 182, 246}, 40,
         {category("Kota", 16), category("Pasar", 16), category("Kendaraan", 16), category("Pekerjaan", 16)},
         "keliling-kota"},
        {"alam-raya", "Alam Raya", {67, 199, 103}, 55,
         {category("Hewan", 18), category("Kebun", 18), category("Laut", 18), category("Cuaca", 18)},
         "alam-raya"},
        {"pesta-ceria", "Pesta Ceria", {255, 179, 0}, 75,
         {category("Makanan", 20), category("Buah", 20), category("Pakaian", 20), category("Musik", 20)},
         "pesta-ceria"},
        {"sekolahku", "Sekolahku", {171, 71, 188}, 100,
         {category("Sekolah", 20), category("Waktu", 20), category("Olahraga", 20), category("Perasaan", 20)},
         "sekolahku"},
    };
}

// A large catalogue for load tests: 25 levels a category, 4 categories a pack.
std::vector<PackPlan> SyntheticPlan(int totalLevels) {
    const std::vector<std::string> themes = {"rumah",  "dapur",   "keluarga", "tubuh", "kota",      "pasar",  "kendaraan",
                                             "pekerjaan", "hewan", "kebun",   "laut",  "cuaca",     "makanan", "buah",
                                             "pakaian", "musik",  "sekolah",  "waktu", "olahraga",  "perasaan"};
    const std::vector<Rgb> colors = {{255, 112, 89}, {41, 182, 246}, {67, 199, 103},
                                     {255, 179, 0},  {171, 71, 188}, {0, 191, 165}};
    std::vector<PackPlan> packs;
    int remaining = totalLevels;
    int themeIndex = 0;
    // For 120 levels, the first pack gets four categories of 25 and the second one of 20. Themes
    // run on across packs and start again after 20 categories; the pack slug keeps the ids of
    // repeated themes apart.
    for (int p = 0; remaining > 0; ++p) {
        char slug[32];
        std::snprintf(slug, sizeof slug, "paket-%03d", p + 1);
        const std::size_t colorIndex = static_cast<std::size_t>(p) % colors.size();
        // Coins rise from 25 by 5 a pack and stay at 100 from the sixteenth. The picture name
        // follows the colour, so packs of one colour share a file and there are at most six.
        PackPlan pack{slug, "Paket " + std::to_string(p + 1), colors[colorIndex], 25 + 5 * std::min(p, 15), {},
                      "warna-" + std::to_string(colorIndex + 1)};
        for (int c = 0; c < 4 && remaining > 0; ++c) {
            const std::string& theme = themes[static_cast<std::size_t>(themeIndex++) % themes.size()];
            int levels = std::min(25, remaining);
            remaining -= levels;
            std::string name = theme;
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
            pack.categories.push_back({theme, name, theme, levels});
        }
        packs.push_back(std::move(pack));
    }
    return packs;
}

// ------------------------------------------------------------ level making

struct Difficulty {
    int wheelSize;
    // minWords is the floor below which a level is rejected; targetWords is the ceiling for both
    // level types and the count that Try scores towards.
    int minWords;
    int targetWords;
};

// Wheels grow from 3 to 7 letters over the catalogue and word counts grow
// within each wheel size.
Difficulty DifficultyAt(int gameNumber, int totalLevels) {
    // Level 100 of 352 gives t = 99 / 351 = 0.282, in the band up to 0.36. There within = (0.282 -
    // 0.16) / 0.20 = 0.61, so target = 3 + int(0.61 * 2 + 0.5) = 4 and the result is {5, 3, 4}.
    double t = totalLevels <= 1 ? 0.0 : static_cast<double>(gameNumber - 1) / (totalLevels - 1);
    struct Band {
        double until;
        int size, low, high;
    };
    // Rows must rise by until, since each band begins where the one before ends. The last limit
    // lies above 1 so that t = 1.0, the final level, still falls inside.
    static const Band bands[] = {{0.16, 4, 2, 4}, {0.36, 5, 3, 5}, {0.60, 6, 4, 7}, {1.01, 7, 6, 9}};
    if (gameNumber <= 4) return {3, 2, 2};
    double from = 0.0;
    for (const Band& band : bands) {
        if (t < band.until) {
            double within = (t - from) / (band.until - from);
            int target = band.low + static_cast<int>(within * (band.high - band.low) + 0.5);
            return {band.size, band.low, std::max(band.low, target)};
        }
        from = band.until;
    }
    return {7, 6, 9};
}

struct Settings {
    // Also the step of the loop over the shortlist, so it has to stay above zero.
    int wheelShortlist = 16;
    CrosswordOptions crossword;
    bool allowWheelReuse = false;
};

struct LevelChoice {
    std::string letters;
    // On grid levels layout[i] is the placement of words[i]; LevelJson pairs them by index.
    std::vector<int> words;         // pool indices
    std::vector<Placement> layout;  // Grid levels only
    int rows = 0;
    int cols = 0;
};

// Keeps count of used wheels and words across calls, so what Make returns depends on the calls
// before it as well as on the generator. Levels must be requested in a fixed order to come out the
// same. The pool is held by reference and has to outlive this object unchanged, because wheels and
// counts store word indices.
class LevelMaker {
public:
    LevelMaker(const WordPool& pool, Settings settings)
        : pool(pool), settings(settings), usage(pool.words.size(), 0) {
        for (int size = 3; size <= 7; ++size) {
            wheelsBySize[size] = BuildWheels(pool, size);
            wheelUses[size].assign(wheelsBySize[size].size(), 0);
        }
    }

    std::optional<LevelChoice> Make(const Difficulty& wanted, bool isList, const std::string& theme, Rng& rng) {
        // Fall back to larger wheels when every wheel of the wanted size is used up.
        for (int size = wanted.wheelSize; size <= 7; ++size) {
            // Just the wheel grows; the word counts asked for stay those of the original
            // difficulty. When size 7 fails too, the caller gets nothing.
            Difficulty difficulty = wanted;
            difficulty.wheelSize = size;
            if (auto choice = MakeWithSize(difficulty, isList, theme, rng)) return choice;
        }
        return std::nullopt;
    }

private:
    const CuratedWord& Word(int index) const { return pool.words[static_cast<std::size_t>(index)]; }
    bool InTheme(int index, const std::string& theme) const { return Word(index).themes.count(theme) > 0; }
    int Usage(int index) const { return usage[static_cast<std::size_t>(index)]; }

    // Ranks the usable wheels by a cheap score, then builds real levels from the top ones and
    // keeps the best. Try leaves the counts alone, so wheel and word usage change just for the
    // level returned.
    std::optional<LevelChoice> MakeWithSize(const Difficulty& difficulty, bool isList, const std::string& theme,
                                            Rng& rng) {
        const int size = difficulty.wheelSize;
        const std::vector<Wheel>& wheels = wheelsBySize[size];

        struct Ranked {
            long score;
            std::size_t wheel;
        };
        std::vector<Ranked> shortlist;
        const std::uint64_t themeBit = pool.ThemeBit(theme);
        std::vector<int>& uses = wheelUses[size];
        for (std::size_t w = 0; w < wheels.size(); ++w) {
            const Wheel& wheel = wheels[w];
            int reused = uses[w];
            if (reused > 0 && !settings.allowWheelReuse) continue;
            if (static_cast<int>(wheel.formable.size()) < difficulty.minWords) continue;
            int longest = Word(wheel.formable.front()).Length();
            // A wheel always spells a word of at least size - 1, because one produced it. The test
            // therefore bites at sizes 3 and 4, where a full-length word is required.
            if (longest < (size <= 4 ? size : size - 1)) continue;
            bool themed = (wheel.longThemes & themeBit) != 0;
            // A fresh themed wheel with 8 formable words, a target of 4 and a longest word used
            // once scores 1000 + 40 * 6 - 20 = 1220, plus 0 to 59. Word count and chance add at
            // most 499 even at the highest target of 9, so a fresh theme match leads unless its
            // longest word is well used.
            long score = (themed ? 1000 : 0) +
                         40L * std::min<long>(static_cast<long>(wheel.formable.size()), difficulty.targetWords + 2) -
                         300L * reused - 20L * Usage(wheel.formable.front()) + rng.Below(60);
            shortlist.push_back({score, w});
        }
        // A total order, so partial sorting gives the same result everywhere.
        auto better = [](const Ranked& a, const Ranked& b) {
            return a.score != b.score ? a.score > b.score : a.wheel < b.wheel;
        };
        const auto chunk = static_cast<std::size_t>(settings.wheelShortlist);
        std::partial_sort(shortlist.begin(), shortlist.begin() + static_cast<std::ptrdiff_t>(std::min(chunk, shortlist.size())),
                          shortlist.end(), better);

        // The best of the first shortlist that yields a level; the next
        // shortlist only when none of them does.
        std::optional<LevelChoice> best;
        std::size_t bestWheel = 0;
        long bestScore = 0;
        // A group is tried to its end even after a success, since a later wheel may score higher;
        // the test of best ends the search between groups.
        for (std::size_t from = 0; from < shortlist.size() && !best; from += chunk) {
            // Everything left after partial_sort ranks below the first group, so sorting the tail
            // once completes the whole order.
            if (from == chunk) std::sort(shortlist.begin() + static_cast<std::ptrdiff_t>(chunk), shortlist.end(), better);
            for (std::size_t k = from; k < std::min(shortlist.size(), from + chunk); ++k) {
                long score = 0;
                auto choice = Try(wheels[shortlist[k].wheel], difficulty, isList, theme, rng, score);
                if (choice && (!best || score > bestScore)) {
                    best = std::move(choice);
                    bestWheel = shortlist[k].wheel;
                    bestScore = score;
                }
            }
        }
        if (best) {
            ++uses[bestWheel];
            for (int index : best->words) ++usage[static_cast<std::size_t>(index)];
        }
        return best;
    }

    // Words in the order the level should take them: a long key word (from the
    // theme when possible), words that bring in wheel letters not yet used, then
    // the rest, favouring long and little-used words.
    std::vector<int> Preference(const Wheel& wheel, const std::string& theme, Rng& rng) const {
        std::vector<int> rest = wheel.formable;
        // Length leads: an unused 7-letter word scores 700, a themed 6-letter word used once 600 +
        // 50 - 10 = 640. Theme decides between words of equal length until usage eats up its 50
        // points.
        auto keyScore = [&](int i) { return Word(i).Length() * 100 + (InTheme(i, theme) ? 50 : 0) - 10 * Usage(i); };
        auto key = std::max_element(rest.begin(), rest.end(), [&](int a, int b) { return keyScore(a) < keyScore(b); });
        std::vector<int> order{*key};
        rest.erase(key);

        Counts covered = Word(order[0]).counts;
        while (true) {
            auto gain = [&](int i) {
                int g = 0;
                for (std::size_t c = 0; c < 26; ++c) {
                    g += std::max(0, std::min<int>(Word(i).counts[c], wheel.counts[c]) - covered[c]);
                }
                return g;
            };
            auto pick = std::max_element(rest.begin(), rest.end(), [&](int a, int b) {
                return std::pair{gain(a), Word(a).Length()} < std::pair{gain(b), Word(b).Length()};
            });
            // max_element returns end for an empty list, so that test must come before the
            // dereference. A gain of 0 means no remaining word adds a letter.
            if (pick == rest.end() || gain(*pick) == 0) break;
            // Takes the maximum, not the sum, because each word may use the wheel's letters
            // afresh.
            for (std::size_t c = 0; c < 26; ++c) covered[c] = std::max(covered[c], Word(*pick).counts[c]);
            order.push_back(*pick);
            rest.erase(pick);
        }

        std::vector<std::pair<int, int>> scored;
        for (int i : rest) {
            // One more letter is worth 10, just above the random 0 to 9, and each earlier use
            // costs 15. Thus an unused 5-letter word outside the theme gets 50 to 59, an unused
            // themed 4-letter one 48 to 57.
            scored.push_back({Word(i).Length() * 10 - 15 * Usage(i) + (InTheme(i, theme) ? 8 : 0) + rng.Below(10), i});
        }
        std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& entry : scored) order.push_back(entry.second);
        return order;
    }

    // Each letter's highest count in one word must equal the wheel's, so no wheel letter is left
    // without a use. With two a's on the wheel, some word has to hold both; two words with one a
    // each fail.
    bool CoversWheel(const std::vector<int>& words, const Counts& wheel) const {
        Counts covered{};
        for (int i : words) {
            for (std::size_t c = 0; c < 26; ++c) covered[c] = std::max(covered[c], Word(i).counts[c]);
        }
        return covered == wheel;
    }

    // Builds one level from a wheel, or nothing when the words are too few or leave a letter idle.
    // It reads the usage counts but leaves updating them to MakeWithSize. The score is set just on
    // success.
    std::optional<LevelChoice> Try(const Wheel& wheel, const Difficulty& difficulty, bool isList,
                                   const std::string& theme, Rng& rng, long& score) const {
        std::vector<int> order = Preference(wheel, theme, rng);
        LevelChoice choice;
        long boardPenalty = 0;
        if (isList) {
            // Preference puts the words that bring in new letters first, so cutting the tail drops
            // those least needed for coverage; CoversWheel still has the last say.
            order.resize(std::min<std::size_t>(order.size(), static_cast<std::size_t>(difficulty.targetWords)));
            choice.words = order;
        } else {
            std::vector<std::string> texts;
            for (int i : order) texts.push_back(Word(i).text);
            CrosswordLayout layout = BuildCrossword(texts, difficulty.targetWords, rng, settings.crossword);
            // The layout may leave words out, so positions in order no longer line up with it.
            // Texts are unique in the pool, which lets each one lead back to its index.
            std::map<std::string, int> indexOf;
            for (int i : order) indexOf[Word(i).text] = i;
            for (const Placement& placement : layout.placements) choice.words.push_back(indexOf.at(placement.word));
            choice.layout = layout.placements;
            choice.rows = layout.rows;
            choice.cols = layout.cols;
            boardPenalty = 20L * std::max(layout.rows, layout.cols) + 2L * layout.rows * layout.cols -
                           15L * layout.crossings;
        }
        int count = static_cast<int>(choice.words.size());
        if (count < difficulty.minWords || !CoversWheel(choice.words, wheel.counts)) return std::nullopt;

        bool themed = std::any_of(choice.words.begin(), choice.words.end(), [&](int i) {
            return Word(i).Length() >= difficulty.wheelSize - 1 && InTheme(i, theme);
        });
        long reuse = 0;
        for (int i : choice.words) reuse += Usage(i);
        // A themed level with 4 of 5 words, two earlier uses in total and a board penalty of 164
        // scores 1000 - 120 - 50 - 164 = 666, plus 0 to 39.
        score = (themed ? 1000 : 0) - 120L * std::abs(count - difficulty.targetWords) - 25L * reuse - boardPenalty +
                rng.Below(40);

        choice.letters = Shuffled(wheel.key, choice.words, rng);
        return choice;
    }

    // Wheel letters in an order that does not spell out a level word.
    std::string Shuffled(const std::string& key, const std::vector<int>& words, Rng& rng) const {
        std::string letters = key;
        // Gives up after 24 shuffles and then accepts the last order even if a word can be read in
        // it, so the loop ends for small wheels too.
        for (int attempt = 0; attempt < 24; ++attempt) {
            std::vector<char> chars(letters.begin(), letters.end());
            rng.Shuffle(chars);
            letters.assign(chars.begin(), chars.end());
            bool spellsWord = std::any_of(words.begin(), words.end(), [&](int i) {
                return letters.find(Word(i).text) != std::string::npos;
            });
            if (!spellsWord) break;
        }
        return letters;
    }

    const WordPool& pool;
    Settings settings;
    std::map<int, std::vector<Wheel>> wheelsBySize;
    std::map<int, std::vector<int>> wheelUses;  // levels made from each wheel, by wheel size
    std::vector<int> usage;                     // levels using each pool word
};

// ------------------------------------------------------------ output

std::string LevelJson(const std::string& id, const LevelChoice& choice, bool isList, const WordPool& pool,
                      Rng& rng, double progress) {
    struct Entry {
        std::string word;
        const Placement* placement = nullptr;
        bool awardCoins = false;
        std::vector<int> coinIndices;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < choice.words.size(); ++i) {
        Entry entry;
        entry.word = pool.words[static_cast<std::size_t>(choice.words[i])].text;
        // Points into choice.layout, which outlives the call. It has to be set before the sort
        // below, while entries still match the layout by index.
        if (!isList) entry.placement = &choice.layout[i];
        entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return WordConnect::WordOrderLess(a.word, b.word); });

    // Coins: some crossword letters, whole words on some list levels.
    int coinWords = 0;
    if (isList) {
        coinWords = 1 + (progress > 0.5 && entries.size() >= 5 ? 1 : 0);
    } else if (rng.Percent(40 + static_cast<int>(30 * progress))) {
        // The chance of having coins at all climbs from 40 percent at the first level to 70 at the
        // last; past the middle, about half of those levels ask for a second coin.
        coinWords = 1 + (progress > 0.5 && rng.Percent(50) ? 1 : 0);
    }
    std::vector<std::size_t> picks(entries.size());
    for (std::size_t i = 0; i < picks.size(); ++i) picks[i] = i;
    // Shuffling indices picks distinct words, so two coins do not land on the same one.
    rng.Shuffle(picks);
    for (int k = 0; k < coinWords && k < static_cast<int>(picks.size()); ++k) {
        Entry& entry = entries[picks[static_cast<std::size_t>(k)]];
        if (isList) {
            entry.awardCoins = true;
        } else {
            entry.coinIndices.push_back(rng.Below(static_cast<int>(entry.word.size())));
        }
    }

    // ordered_json writes keys in the order they are set, so rearranging the assignments below
    // alters the level files and makes --check report differences.
    ordered_json level;
    level["id"] = id;
    level["type"] = isList ? 1 : 0;
    level["letters"] = choice.letters;
    ordered_json words = ordered_json::array();
    for (const Entry& entry : entries) {
        ordered_json word;
        word["word"] = entry.word;
        word["awardCoins"] = entry.awardCoins;
        if (!isList) {
            word["vertical"] = entry.placement->vertical;
            word["rowIndex"] = entry.placement->row;
            word["colIndex"] = entry.placement->col;
            word["coinIndices"] = entry.coinIndices;
        }
        words.push_back(std::move(word));
    }
    level["words"] = std::move(words);
    if (!isList) {
        level["rowCount"] = choice.rows;
        level["colCount"] = choice.cols;
    }
    return level.dump(2) + "\n";
}

std::string HexColor(Rgb color) {
    // Room for the hash sign, six digits and the terminator; components must lie in 0 to 255.
    // {255, 112, 89} becomes "#FF7059".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.r, color.g, color.b);
    return text;
}

struct Options {
    std::string outDir = WC_SOURCE_DIR "/assets/wordconnect";
    std::string wordsPath = WC_SOURCE_DIR "/tools/wordconnect/common_words.txt";
    std::string wordFile = WC_SOURCE_DIR "/assets/wordconnect/words_id.txt";
    int syntheticLevels = 0;
    bool check = false;
};

void Usage() {
    std::cerr << "usage: wc_generate_levels [--out DIR] [--words FILE] [--wordfile FILE] [--levels N] [--check]\n"
                 "  --out DIR       catalogue folder to write (default: the source tree's assets/wordconnect)\n"
                 "  --words FILE    curated word list (default: tools/wordconnect/common_words.txt)\n"
                 "  --wordfile FILE extra-word file to compare the curated words with and to copy into DIR\n"
                 "                  when DIR has none (default: the source tree's assets/wordconnect/words_id.txt)\n"
                 "  --levels N      a synthetic catalogue of N levels instead of the shipped one\n"
                 "  --check         write nothing; exit 1 when DIR differs from what would be generated\n";
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Advances i past the value, so it must be called once per option; hence the single v
        // shared by the tests below.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--check") {
            options.check = true;
        } else if (arg == "--out" || arg == "--words" || arg == "--wordfile" || arg == "--levels") {
            const char* v = value();
            if (v == nullptr) return false;
            if (arg == "--out") options.outDir = v;
            if (arg == "--words") options.wordsPath = v;
            if (arg == "--wordfile") options.wordFile = v;
            if (arg == "--levels") {
                options.syntheticLevels = std::atoi(v);
                if (options.syntheticLevels <= 0) return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

void WarnAboutUnknownWords(const WordPool& pool, const std::string& wordFile) {
    auto text = WordConnect::ReadTextFile(wordFile);
    if (!text) {
        std::cerr << "warning: no word file at " << wordFile << "; curated words not compared with it\n";
        return;
    }
    std::unordered_set<std::string> known;
    WordConnect::LoadWordFile(*text, known, [](int, const std::string&) {});
    std::vector<std::string> unknown;
    for (const CuratedWord& word : pool.words) {
        if (!known.count(word.text)) unknown.push_back(word.text);
    }
    if (unknown.empty()) return;
    std::cerr << "warning: " << unknown.size() << " curated words are not in " << wordFile << ":";
    for (const std::string& word : unknown) std::cerr << ' ' << word;
    std::cerr << '\n';
}

}  // namespace

// Everything but the pictures is generated in memory first, then either compared with the folder
// or written to it, so a level that cannot be made leaves the existing output untouched. Exit
// codes are 0 for success, 1 for a failure or a difference under --check, and 2 for bad arguments.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }
    WordPool pool;
    if (!LoadPool(options.wordsPath, pool)) return 1;
    if (options.syntheticLevels == 0) WarnAboutUnknownWords(pool, options.wordFile);

    const bool synthetic = options.syntheticLevels > 0;
    std::vector<PackPlan> plan = synthetic ? SyntheticPlan(options.syntheticLevels) : ShippedPlan();
    Settings settings;
    if (synthetic) {
        // Words and wheels may repeat in a load-test catalogue; speed matters more.
        settings.allowWheelReuse = true;
        settings.wheelShortlist = 3;
        settings.crossword.attempts = 4;
    }
    LevelMaker maker(pool, settings);

    int totalLevels = 0;
    for (const PackPlan& pack : plan) {
        for (const CategoryPlan& category : pack.categories) totalLevels += category.levels;
    }

    std::map<std::string, std::string> files;  // path relative to the output folder -> contents
    ordered_json manifest;
    manifest["wordFile"] = "words_id.txt";
    manifest["packs"] = ordered_json::array();
    int gameNumber = 0, gridLevels = 0, listLevels = 0, categories = 0;
    for (const PackPlan& pack : plan) {
        ordered_json packJson;
        packJson["packName"] = pack.name;
        packJson["color"] = HexColor(pack.color);
        packJson["background"] = "backgrounds/" + pack.background + ".png";
        packJson["categories"] = ordered_json::array();
        for (const CategoryPlan& category : pack.categories) {
            ++categories;
            ordered_json categoryJson;
            categoryJson["displayName"] = category.displayName;
            categoryJson["coinsAwarded"] = pack.coinsAwarded;
            categoryJson["levelFiles"] = ordered_json::array();
            for (int k = 1; k <= category.levels; ++k) {
                ++gameNumber;
                char number[16];
                std::snprintf(number, sizeof number, "%03d", k);
                const std::string id = pack.slug + "-" + category.slug + "-" + number;
                const std::string path = "levels/" + pack.slug + "/" + category.slug + "/" + number + ".json";
                // Every fifth level of a category is a list, so 14 levels give lists at 5 and 10.
                const bool isList = k % 5 == 0;
                const double progress = totalLevels <= 1 ? 0.0 : static_cast<double>(gameNumber - 1) / (totalLevels - 1);

                // Seeded from the id, so the draws do not depend on how many numbers earlier
                // levels consumed. Earlier levels still matter through the maker's usage counts.
                Rng rng(kSeed ^ SeedFrom(id));
                auto choice = maker.Make(DifficultyAt(gameNumber, totalLevels), isList, category.theme, rng);
                if (!choice) {
                    std::cerr << "error: no letters found for level " << id << '\n';
                    return 1;
                }
                files[path] = LevelJson(id, *choice, isList, pool, rng, progress);
                categoryJson["levelFiles"].push_back(path);
                ++(isList ? listLevels : gridLevels);
            }
            packJson["categories"].push_back(std::move(categoryJson));
        }
        manifest["packs"].push_back(std::move(packJson));
    }
    files["catalogue.json"] = manifest.dump(2) + "\n";

    const fs::path out(options.outDir);
    if (options.check) {
        int differences = 0;
        for (const auto& [path, contents] : files) {
            auto existing = WordConnect::ReadTextFile((out / path).string());
            if (!existing || *existing != contents) {
                std::cerr << (existing ? "differs: " : "missing: ") << path << '\n';
                ++differences;
            }
        }
        std::error_code ec;
        if (fs::is_directory(out / "levels", ec)) {
            for (const auto& entry : fs::recursive_directory_iterator(out / "levels")) {
                if (!entry.is_regular_file()) continue;
                std::string relative = fs::relative(entry.path(), out).generic_string();
                if (!files.count(relative)) {
                    std::cerr << "not generated: " << relative << '\n';
                    ++differences;
                }
            }
        }
        // Pictures are checked for existence only; their contents are not compared.
        for (const PackPlan& pack : plan) {
            if (!fs::is_regular_file(out / "backgrounds" / (pack.background + ".png"))) {
                std::cerr << "missing: backgrounds/" << pack.background << ".png\n";
                ++differences;
            }
        }
        if (differences > 0) {
            std::cerr << differences << " generated files are out of date; rerun wc_generate_levels\n";
            return 1;
        }
        std::cout << "catalogue in " << options.outDir << " is up to date\n";
        return 0;
    }

    std::error_code ec;
    fs::remove_all(out / "levels", ec);  // levels of an earlier plan must not linger
    for (const auto& [path, contents] : files) {
        fs::create_directories((out / path).parent_path());
        // Binary mode keeps newlines as they are, so the files match byte for byte what --check
        // compares.
        std::ofstream file(out / path, std::ios::binary);
        file << contents;
        if (!file) {
            std::cerr << "error: cannot write " << (out / path).string() << '\n';
            return 1;
        }
    }
    fs::create_directories(out / "backgrounds");
    // A catalogue folder is complete only with its word file.
    const fs::path wordFileCopy = out / "words_id.txt";
    if (!fs::exists(wordFileCopy) && fs::is_regular_file(options.wordFile)) {
        fs::copy_file(options.wordFile, wordFileCopy, ec);
        if (ec) std::cerr << "warning: cannot copy " << options.wordFile << ": " << ec.message() << '\n';
    }
    std::set<std::string> painted;
    for (const PackPlan& pack : plan) {
        // Packs with the same background paint it once, in the first pack's colour, so packs
        // sharing a name should share a colour, as SyntheticPlan arranges.
        if (!painted.insert(pack.background).second) continue;
        std::string error;
        const std::string path = (out / "backgrounds" / (pack.background + ".png")).string();
        // Seeded by the picture name, not the pack, so the seed stays the same when packs are
        // added or renamed.
        if (!WriteBackgroundPng(path, pack.color, kSeed ^ SeedFrom(pack.background), 540, 960, error)) {
            std::cerr << "error: cannot write " << path << ": " << error << '\n';
            return 1;
        }
    }
    std::cout << "wrote " << plan.size() << " packs, " << categories << " categories, " << gameNumber << " levels ("
              << gridLevels << " grid, " << listLevels << " list) to " << options.outDir << '\n';
    return 0;
}
