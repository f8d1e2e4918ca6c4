/*
 * Gathers the sections of many owners into one JSON file and hands them back one at a time. The
 * file is read on the first load request and split into `sections_`; a registered owner takes its
 * section out, and Unregister puts the owner's latest state back. Save therefore has two sources,
 * the live owners and the sections nobody holds, and writes each id once. Owners should register
 * before they load, and unregister while they can still produce their section.
 */
#include "shell/SaveManager.h"

#include <filesystem>

#include "platform/Application.h"
#include "common/JsonText.h"

namespace Corvane {

using Engine::Log;
namespace fs = std::filesystem;

std::string ToSaveText(const Json& value) {
    // Invalid UTF-8 in a text is replaced rather than failing the whole save.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string SaveManager::SaveFilePath() { return Engine::Application::persistentDataPath() + "/save.json"; }

// An engine object is tracked by a weak token, so its entry is skipped once the object is gone; a
// plain object has none and must unregister before it dies. An empty weak_ptr also reports
// expired, hence the separate `tracked` flag. Register an owner once: two entries with the same id
// make Save refuse to write.
void SaveManager::Register(ISaveable* s) {
    if (auto* obj = dynamic_cast<Engine::Object*>(s)) saveables_.push_back({s, obj->MemoryToken(), true});
    else saveables_.push_back({s, {}, false});
}

void SaveManager::Unregister(ISaveable* s) {
    bool found = false;
    for (const Entry& e : saveables_) found |= e.saveable == s;
    if (!found) return;
    std::erase_if(saveables_, [s](const Entry& e) { return e.saveable == s; });
    std::string id = s->SaveId();
    // Another live owner may already use this id, and then its state counts, not the one leaving.
    if (IsRegistered(id)) return;
    // The owner's text goes through the same check as the file, so whatever sits in `sections_`
    // can be written back as it is.
    std::string section, why;
    s->AppendSaveText(section);
    auto document = JsonText::Document::Read(std::move(section), kSectionIndexLevels, &why);
    if (!document) {  // the writers escape every text, so this is a fault of the owner's writer
        Log::Error("[SaveManager] The section \"" + id + "\" its owner left behind is " + why + "; the section read from the file is kept.");
        return;
    }
    std::erase_if(sections_, [&](const auto& kept) { return kept.first == id; });
    sections_.emplace_back(id, std::move(*document));
}

bool SaveManager::IsRegistered(const std::string& id) const {
    for (const Entry& e : saveables_)
        if (!(e.tracked && e.memory.expired()) && e.saveable->SaveId() == id) return true;
    return false;
}

void SaveManager::ReadSaveFile() {
    std::string path = SaveFilePath();
    if (!Engine::FileExists(path)) return;  // a later request tries again
    // Setting `read_` even on failure stops later requests from trying the same bad file again;
    // the game goes on with no sections.
    auto unusable = [&](const std::string& what, const std::string& detail) {
        std::string aside = Engine::MoveAside(path, "corrupt");
        if (!aside.empty())
            Log::Error("[SaveManager] Save file " + path + " " + what + "; moved aside to " + aside + " and starting fresh (" + detail + ").");
        else
            Log::Error("[SaveManager] Save file " + path + " " + what + " and could not be moved aside (" + detail + ").");
        read_ = true;
    };
    std::error_code ec;
    std::uintmax_t bytes = fs::file_size(path, ec);
    // The size is checked before reading, so an oversized text never enters memory. Exactly
    // 16,777,216 bytes still pass. If the size cannot be found, reading goes ahead.
    if (!ec && bytes > kMaxFileBytes) {
        unusable("is too large to be a save file", std::to_string(bytes) + " bytes, far more than any progress; at most " +
                                                      std::to_string(kMaxFileBytes) + " bytes are read");
        return;
    }
    auto text = Engine::ReadFile(path);
    // `read_` stays false here, so the next load request tries again.
    if (!text) return;
    std::string why;
    auto sections = ReadSections(std::move(*text), why);
    if (!sections) {
        unusable("could not be read as JSON", why);
        return;
    }
    sections_ = std::move(*sections);
    read_ = true;
}

std::optional<SaveManager::Sections> SaveManager::ReadSections(std::string text, std::string& why) {
    // One pass checks the whole file and indexes every section's first levels.
    auto file = JsonText::Document::Read(std::move(text), kSectionIndexLevels + 1, &why);
    if (!file) return std::nullopt;
    Sections sections;
    if (!file->Root().Members([&](std::string_view id, const JsonText::Value& value) {
            // A repeated key drops the earlier entry and goes to the end: {"a":1,"b":2,"a":3}
            // gives b, then a with 3.
            std::erase_if(sections, [&](const auto& section) { return section.first == id; });
            sections.emplace_back(std::string(id), value.AsDocument());
        })) {
        why = "it is " + std::string(JsonText::KindOf(file->Root().Text())) + ", not an object";
        return std::nullopt;
    }
    return sections;
}

std::optional<JsonText::Document> SaveManager::LoadSaveDocument(const ISaveable& s) {
    if (!read_) ReadSaveFile();
    std::string id = s.SaveId();
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (it->first != id) continue;
        // The owner holds its section from now on; the manager keeps it only for owners absent.
        if (!IsRegistered(id)) return it->second;
        // Moved out before the erase, which would destroy it. A second request by the same owner
        // finds nothing until Unregister puts a section back.
        JsonText::Document section = std::move(it->second);
        sections_.erase(it);
        return section;
    }
    return std::nullopt;
}

std::optional<Json> SaveManager::LoadSave(const ISaveable& s) {
    auto section = LoadSaveDocument(s);
    if (!section) return std::nullopt;
    return Json::parse(section->Text(), nullptr, false);  // checked text: parses, nesting bounded
}

void SaveManager::KeepOriginalAside(const std::string& why) {
    // Once is enough, and a later copy could be of a file Save has already replaced. The flag is
    // set before copying, so a failed copy is not retried either.
    if (keptAside_) return;
    keptAside_ = true;
    std::string path = SaveFilePath();
    std::string copy = Engine::AsidePath(path, "damaged");
    std::error_code ec;
    fs::copy_file(path, copy, ec);
    if (ec)
        Log::Error("[SaveManager] Save file " + path + " holds values that could not be read (" + why +
                   "), and no copy could be kept: " + ec.message());
    else
        Log::Warning("[SaveManager] Save file " + path + " holds values that could not be read (" + why + "); the original is kept as " +
                     copy + ".");
}

void SaveManager::ReportReadIssues(const std::string& owner, const std::vector<std::string>& issues) {
    if (issues.empty()) return;
    // Every issue is logged, but only the first is quoted in the message about the copy.
    for (const std::string& line : issues) Log::Warning("[" + owner + "] Save file: " + line + ".");
    KeepOriginalAside(issues.front());
}

// Builds the whole text in memory first, so a duplicate id returns false with the old file
// untouched. A single owner with consent 1 gives {"mobile_ads_manager":{"consent_status":1}}.
bool SaveManager::Save() {
    std::string text = "{";
    std::vector<std::string> ids;
    auto key = [&](const std::string& id) {
        if (ids.size()) text += ',';
        JsonText::AppendQuoted(text, id);
        text += ':';
        ids.push_back(id);
    };
    for (const Entry& e : saveables_) {
        if (e.tracked && e.memory.expired()) continue;  // its owner is gone
        std::string id = e.saveable->SaveId();
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            Log::Error("[SaveManager] Two saved objects share the save id \"" + id + "\"; the save file was not written.");
            return false;
        }
        key(id);
        e.saveable->AppendSaveText(text);
    }
    // A live owner's section wins over a kept one with the same id.
    for (const auto& [id, section] : sections_) {
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
        key(id);
        text += section.Text();
    }
    text += '}';
    std::string err;
    if (!Engine::WriteFileAtomic(SaveFilePath(), text, &err)) {
        Log::Error("[SaveManager] Could not write the save file: " + err);
        return false;
    }
    return true;
}

void SaveManager::Start() {
    Log::Info("Save file path: " + SaveFilePath());
    // The owners have taken their sections; those kept for absent owners let the file's text go.
    for (auto& [id, section] : sections_) section = section.Compact();
}

void SaveManager::OnApplicationPause(bool paused) {
    // Saves on going into the background, not on coming back.
    if (paused) Save();
}

// Owners still registered are asked directly; those that left earlier are covered by the sections
// Unregister kept.
void SaveManager::OnDestroy() { Save(); }

}  // namespace Corvane
