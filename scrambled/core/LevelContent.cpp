/*
 * Converts the level catalogue between JSON text and LevelCatalogue. ReadLevelCatalogue walks the
 * "levels" array, fills the settings through a LevelReader and the words through ReadEntries; all
 * of them append to the catalogue's one problems list, which therefore follows the order of the
 * file. WriteLevelCatalogue goes the other way and leaves the problems out.
 */
#include "scrambled/core/LevelContent.h"

#include <nlohmann/json.hpp>

namespace ScrambledWordGame {

using Json = nlohmann::ordered_json;

namespace {

// Reads the optional settings of one level node. It keeps references to the node and the problems
// list, so both must outlive it.
class LevelReader {
public:
    LevelReader(const Json& node, std::string where, std::vector<std::string>& problems)
        : node_(node), where_(std::move(where)), problems_(problems) {}

    // An absent key leaves the default in out without a report; only a value of the wrong type is
    // reported. The contains test is also needed because operator[] on a const Json must not be
    // given a missing key. Whole numbers count as numbers, so 100 is read as 100.0.
    void Float(const char* key, float& out) {
        if (!node_.contains(key)) return;
        const Json& value = node_[key];
        if (value.is_number()) out = value.get<float>();
        else Problem(key, "is not a number");
    }
    void Flag(const char* key, bool& out) {
        if (!node_.contains(key)) return;
        const Json& value = node_[key];
        if (value.is_boolean()) out = value.get<bool>();
        else Problem(key, "is not true or false");
    }
    void Problem(const std::string& field, const std::string& what) {
        problems_.push_back(where_ + ": " + field + " " + what + "; the default is used");
    }
    const std::string& where() const { return where_; }

private:
    const Json& node_;
    std::string where_;
    std::vector<std::string>& problems_;
};

// Accepts a bare string or an object with a "word" string. A bad hint costs only the hint, while
// an item without a word is dropped whole. Reported positions count from 1 and include dropped
// items, so they match the file and not the index in level.words.
void ReadEntries(const Json& list, LevelContent& level, LevelReader& reader, std::vector<std::string>& problems) {
    size_t plain = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& item = list[i];
        std::string where = reader.where() + " entry " + std::to_string(i + 1);
        WordWithHints entry;
        if (item.is_string()) {
            entry.word = item.get<std::string>();
            ++plain;
        } else if (item.is_object() && item.contains("word") && item["word"].is_string()) {
            entry.word = item["word"].get<std::string>();
            if (item.contains("textHint")) {
                if (item["textHint"].is_string()) entry.textHint = item["textHint"].get<std::string>();
                else problems.push_back(where + ": textHint is not a text; no text hint");
            }
            // An explicit null means no picture and passes silently; an empty string is reported.
            if (item.contains("imageHint") && !item["imageHint"].is_null()) {
                if (item["imageHint"].is_string() && !item["imageHint"].get<std::string>().empty())
                    entry.imageHint = item["imageHint"].get<std::string>();
                else problems.push_back(where + ": imageHint is not a picture name; no picture hint");
            }
        } else {
            problems.push_back(where + ": not a word; skipped");
            continue;
        }
        level.words.push_back(std::move(entry));
    }
    // Dropped items do not count: "A", 5, "B" still makes a plain list of two, while a single
    // object among the strings makes it a list with hints. An empty list is not plain.
    level.plainWords = !level.words.empty() && plain == level.words.size();
}

}  // namespace

LevelCatalogue ReadLevelCatalogue(const std::string& jsonText) {
    LevelCatalogue catalogue;
    // The false argument turns parse exceptions off, so bad text comes back as a discarded value,
    // which the next test catches.
    Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        catalogue.problems.push_back("catalogue: not a JSON object");
        return catalogue;
    }
    if (!root.contains("levels") || !root["levels"].is_array()) {
        catalogue.problems.push_back("catalogue: no \"levels\" list");
        return catalogue;
    }
    const Json& levels = root["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        const Json& node = levels[i];
        std::string where = "levels[" + std::to_string(i) + "]";
        // The number must be a JSON integer: 3 is accepted, but 3.0 and "3" are skipped.
        if (!node.is_object() || !node.contains("level") || !node["level"].is_number_integer()) {
            catalogue.problems.push_back(where + ": no level number; skipped");
            continue;
        }
        LevelContent level;
        level.level = node["level"].get<int>();
        where = "level " + std::to_string(level.level);
        // Tested before the settings are read, so a repeated level adds this one problem and none
        // about its fields.
        if (catalogue.levels.count(level.level)) {
            catalogue.problems.push_back(where + ": given twice; the first is kept");
            continue;
        }
        // The reader copies the label, so it must be built after the label has changed from the
        // list position to the level number.
        LevelReader reader(node, where, catalogue.problems);
        reader.Float("time", level.time);
        reader.Float("bonusPerLevel", level.bonusPerLevel);
        reader.Flag("randomizeList", level.randomizeList);
        reader.Flag("mixWholeSentences", level.mixWholeSentences);
        reader.Flag("showHintAtStart", level.showHintAtStart);
        reader.Float("hintBonusLoss", level.hintBonusLoss);
        if (node.contains("words") && node["words"].is_array()) ReadEntries(node["words"], level, reader, catalogue.problems);
        else catalogue.problems.push_back(where + ": no \"words\" list; the level has no words");
        catalogue.levels.emplace(level.level, std::move(level));
    }
    return catalogue;
}

// Levels come out in ascending number, because the map is sorted, and fields in the order written
// here, because ordered_json keeps insertion order. The texts must be valid UTF-8, or dump throws.
std::string WriteLevelCatalogue(const LevelCatalogue& catalogue) {
    Json levels = Json::array();
    for (const auto& [number, level] : catalogue.levels) {
        Json words = Json::array();
        for (const WordWithHints& entry : level.words) {
            // Bare strings make ReadEntries set plainWords again when the text is read back;
            // objects would lose the flag.
            if (level.plainWords) {
                words.push_back(entry.word);
                continue;
            }
            Json item{{"word", entry.word}, {"textHint", entry.textHint}};
            if (entry.imageHint) item["imageHint"] = *entry.imageHint;
            words.push_back(std::move(item));
        }
        levels.push_back(Json{{"level", number},
                              {"time", level.time},
                              {"bonusPerLevel", level.bonusPerLevel},
                              {"randomizeList", level.randomizeList},
                              {"mixWholeSentences", level.mixWholeSentences},
                              {"showHintAtStart", level.showHintAtStart},
                              {"hintBonusLoss", level.hintBonusLoss},
                              {"words", std::move(words)}});
    }
    return Json{{"levels", std::move(levels)}}.dump(1) + "\n";
}

}  // namespace ScrambledWordGame
