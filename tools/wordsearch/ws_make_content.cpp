// Makes the word-search content under assets/wordsearch/ from the curated lists in this folder:
// one word file per category, the settings file with modes, difficulties, categories and filter
// words, and a picture per category drawn from the colour emoji font. Every word is checked
// against the hub's Indonesian dictionary. --check writes nothing and fails when the committed
// text files differ from what would be written.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "wordsearch/core/WordSearchContent.h"

namespace fs = std::filesystem;
using namespace WordSearch;

namespace {

// Builds the word-search word files, settings and pictures from hand-kept lists. The category list
// is read line by line, and each word is either kept in its category or dropped with a printed
// reason. Kept words become texts in a map keyed by path relative to the assets folder, with the
// settings text added last because it lists the categories. That map is then compared with the
// disk or written there, and RenderIcon draws the pictures only after a write.
struct Options {
    std::string source = WS_SOURCE_DIR "/tools/wordsearch";
    std::string assets = WS_SOURCE_DIR "/assets/wordsearch";
    std::string dictionary = WS_SOURCE_DIR "/assets/wordconnect/words_id.txt";
    std::string emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    bool check = false;
    bool icons = true;
};

// The id names the files: "x" gives words/x.txt and icons/x.png. The name is what goes into the
// settings as the category name.
struct Category {
    std::string id;
    std::string name;
    std::string emoji;
    std::vector<std::string> words;
};

std::optional<std::string> ReadText(const fs::path& path) { return ReadTextFile(path.string()); }

// Dropping '\r' lets a list saved with Windows line ends still match the dictionary.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Blank lines are kept as empty strings, so callers that care must skip them.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(Trim(line));
    return lines;
}

// The modes and difficulties of the game. Timed puzzles give about 14 to 18 seconds a word with a
// bonus per find: tense, yet a steady player finishes.
WordSearchSettings BaseSettings() {
    WordSearchSettings settings;
    // Indonesian letter weights, roughly: the filler looks like the words it hides among.
    settings.randomCharacters = "aaaaabcdeeefghiiijkkllmmnnnooprrsssttuuuwy";
    settings.numLevelStartBeforeAdShown = 3;
    // ws_validate insists on three modes that include a plain, a timed and a sequential one, so
    // changes here must keep that mix.
    settings.modeInfos = {
        {"Biasa", ModeInfo::SortType::Alphabetical, false, false},
        {"Berturutan", ModeInfo::SortType::Random, false, true},
        {"Lawan Masa", ModeInfo::SortType::Length, true, false},
    };
    // The middle difficulty starts with 150 s for 9 words, about 16.7 s each, and its bonus of 10
    // s stays below that, as ws_validate requires. Board sides must also grow from one entry to
    // the next.
    settings.difficultyInfos = {
        {"Mudah", 8, 8, 6, 7, 110, 8},
        {"Sederhana", 10, 10, 9, 9, 150, 10},
        {"Sukar", 12, 12, 12, 11, 190, 12},
    };
    return settings;
}

// Draws the emoji with the font, scales it onto a transparent 128x128 picture and saves that as
// PNG. On failure it returns false and puts the reason in error.
bool RenderIcon(TTF_Font* font, const std::string& emoji, const fs::path& path, std::string& error) {
    SDL_Surface* glyph = TTF_RenderUTF8_Blended(font, emoji.c_str(), SDL_Color{255, 255, 255, 255});
    // The comma operator sets error first and then returns false.
    if (!glyph) return error = std::string("cannot draw ") + emoji + ": " + TTF_GetError(), false;
    // The stretch below needs source and target in the same 32-bit format, so the glyph is
    // converted to the format of the icon.
    SDL_Surface* source = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyph);
    const int side = 128;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    // Alpha 0 everywhere, so the margins beside a glyph that is not square stay transparent.
    SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 0, 0, 0, 0));
    // keep the glyph's proportions, centred
    const float scale = std::min(static_cast<float>(side) / static_cast<float>(source->w),
                                 static_cast<float>(side) / static_cast<float>(source->h));
    // The smaller ratio wins, so the longer side fills the picture. A 256x128 glyph gets scale
    // 0.5, becomes 128x64 and sits 32 pixels from the top.
    SDL_Rect target{0, 0, static_cast<int>(static_cast<float>(source->w) * scale),
                    static_cast<int>(static_cast<float>(source->h) * scale)};
    target.x = (side - target.w) / 2;
    target.y = (side - target.h) / 2;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const bool drawn = SDL_SoftStretchLinear(source, nullptr, icon, &target) == 0;
    SDL_FreeSurface(source);
    // Saving is skipped when the stretch failed, and the icon is freed in both cases. The one
    // error message below covers either failure.
    const bool saved = drawn && IMG_SavePNG(icon, path.string().c_str()) == 0;
    SDL_FreeSurface(icon);
    if (!saved) error = "cannot write " + path.string() + ": " + SDL_GetError();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") options.check = true;
        else if (arg == "--no-icons") options.icons = false;
        else if (arg == "--assets" && i + 1 < argc) options.assets = argv[++i];
        else if (arg == "--source" && i + 1 < argc) options.source = argv[++i];
        else if (arg == "--dictionary" && i + 1 < argc) options.dictionary = argv[++i];
        else {
            std::cerr << "usage: ws_make_content [--check] [--no-icons] [--assets DIR] [--source DIR] "
                         "[--dictionary FILE]\n";
            return 2;
        }
    }
    const auto dictionaryText = ReadText(options.dictionary);
    const auto wordsText = ReadText(fs::path(options.source) / "category_words.txt");
    const auto filtersText = ReadText(fs::path(options.source) / "filter_words.txt");
    if (!dictionaryText || !wordsText || !filtersText) {
        std::cerr << "error: cannot read the dictionary " << options.dictionary << " or the lists in " << options.source
                  << '\n';
        return 1;
    }
    std::set<std::string> dictionary;
    for (const auto& line : Lines(*dictionaryText)) dictionary.insert(line);

    WordSearchSettings settings = BaseSettings();
    // Filters are lowered because the words they are searched in are lower-case. They must be
    // loaded before the word loop, which uses them.
    for (const auto& line : Lines(*filtersText))
        if (!line.empty() && line[0] != '#') settings.filterWords.push_back(ToLower(line));

    // A word longer than the largest maxWordLength could not be used at any difficulty, so this is
    // the upper limit for the lists.
    int longest = 0;
    for (const auto& difficulty : settings.difficultyInfos) longest = std::max(longest, difficulty.maxWordLength);
    std::vector<Category> categories;
    int dropped = 0;
    for (const auto& line : Lines(*wordsText)) {
        // Must be tested before the '#' comment rule below, which would otherwise swallow the
        // headings. "##" without the space after it is a comment.
        if (line.rfind("## ", 0) == 0) {
            std::vector<std::string> parts;
            std::stringstream fields(line.substr(3));
            for (std::string part; std::getline(fields, part, '|');) parts.push_back(Trim(part));
            if (parts.size() != 3) {
                std::cerr << "error: a category line needs \"id | name | emoji\": " << line << '\n';
                return 1;
            }
            categories.push_back({parts[0], parts[1], parts[2], {}});
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (categories.empty()) {
            std::cerr << "error: a word before the first category: " << line << '\n';
            return 1;
        }
        // Refers into the vector, so it holds only until the next heading adds a category and may
        // move the elements.
        Category& category = categories.back();
        const std::string word = line;
        // Stays empty for a word that is kept. The tests run from shape to dictionary to repeats,
        // and the first that fails gives the reason.
        std::string why;
        const bool plain = std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (!plain) why = "not lower-case a-z";
        else if (word.size() < 3 || static_cast<int>(word.size()) > longest) why = "length out of 3.." + std::to_string(longest);
        else if (!dictionary.count(word)) why = "not in the dictionary";
        else if (std::count(category.words.begin(), category.words.end(), word)) why = "listed twice";
        else {
            // A filter matches anywhere inside a word, not just as the whole word. If several
            // match, the last one is named.
            for (const auto& filter : settings.filterWords)
                if (word.find(filter) != std::string::npos) why = "holds the filter word " + filter;
        }
        // A dropped word is reported but is no error: the run goes on and the exit code does not
        // change.
        if (!why.empty()) {
            std::cout << "dropped " << category.id << ": " << word << " (" << why << ")\n";
            ++dropped;
            continue;
        }
        category.words.push_back(word);
    }

    std::map<fs::path, std::string> files;
    for (const auto& category : categories) {
        std::string text;
        for (const auto& word : category.words) text += word + "\n";
        files[fs::path("words") / (category.id + ".txt")] = text;
        // Both paths are relative to the assets folder, which is how ws_validate resolves them.
        settings.categoryInfos.push_back({category.name, "icons/" + category.id + ".png", "words/" + category.id + ".txt"});
    }
    // Has to follow the loop, which fills categoryInfos.
    files["wordsearch.json"] = SettingsToText(settings);

    int problems = 0;
    if (options.check) {
        for (const auto& [relative, text] : files) {
            // An unreadable file counts as out of date, just like one with different text.
            const auto committed = ReadText(fs::path(options.assets) / relative);
            if (!committed || *committed != text) {
                std::cerr << "out of date: " << (fs::path(options.assets) / relative).string() << '\n';
                ++problems;
            }
        }
        // Only the presence of a picture is tested. Its pixels depend on the installed font and
        // are not compared.
        for (const auto& category : categories)
            if (!fs::exists(fs::path(options.assets) / "icons" / (category.id + ".png"))) {
                std::cerr << "missing picture: icons/" << category.id << ".png\n";
                ++problems;
            }
        if (problems) std::cerr << "run ws_make_content to bring assets/wordsearch up to date\n";
        // Returns before any folder, file or font is touched.
        return problems ? 1 : 0;
    }

    for (const auto& [relative, text] : files) {
        const fs::path path = fs::path(options.assets) / relative;
        // Opening an ofstream does not create folders, so the parent must exist first.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // With --no-icons neither SDL_ttf nor the emoji font is needed.
    if (options.icons) {
        if (TTF_Init() != 0) {
            std::cerr << "error: " << TTF_GetError() << '\n';
            return 1;
        }
        // the colour font has one bitmap size; the picture is scaled from it
        TTF_Font* font = TTF_OpenFont(options.emojiFont.c_str(), 109);
        if (!font) {
            std::cerr << "error: cannot open " << options.emojiFont << ": " << TTF_GetError() << '\n';
            return 1;
        }
        fs::create_directories(fs::path(options.assets) / "icons");
        for (const auto& category : categories) {
            std::string error;
            // A failed picture is counted and the loop goes on, so one run names all the failures
            // and the exit code is 1 at the end.
            if (!RenderIcon(font, category.emoji, fs::path(options.assets) / "icons" / (category.id + ".png"), error)) {
                std::cerr << "error: " << error << '\n';
                ++problems;
            }
        }
        TTF_CloseFont(font);
        TTF_Quit();
    }
    std::cout << categories.size() << " categories written to " << options.assets << ", " << dropped
              << " words dropped\n";
    return problems ? 1 : 0;
}
