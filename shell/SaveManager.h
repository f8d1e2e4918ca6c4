#pragma once
// The shared save file: every registered object's section under its save id, written whole
// on pause, at level ends and when the manager is destroyed, read back section by section at
// creation. The file is checked and split into sections in one pass over its text; no tree of it
// is built.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/JsonText.h"
#include "shell/SingletonComponent.h"

namespace Corvane {

using Json = nlohmann::ordered_json;

// Compact JSON, keys in insertion order, texts escaped per the JSON standard.
std::string ToSaveText(const Json& value);

class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual std::string SaveId() const = 0;
    virtual Json Save() = 0;
    // Appends the section as save text; owners of large sections write it straight from their state.
    virtual void AppendSaveText(std::string& out) { out += ToSaveText(Save()); }
};

class SaveManager : public SingletonComponent<SaveManager> {
public:
    // Many times any player's whole progress; a larger file is refused (and kept) rather than
    // exhausting memory at every start.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    void Register(ISaveable* saveable);
    // An owner going away before the manager: its section as it leaves is kept for the next save.
    void Unregister(ISaveable* saveable);
    std::optional<Json> LoadSave(const ISaveable& saveable);
    // Levels of each section indexed as the file is read, for owners that walk their section.
    static constexpr int kSectionIndexLevels = 4;
    // The section as checked JSON with its first kSectionIndexLevels levels indexed, for owners
    // that read lazily.
    std::optional<JsonText::Document> LoadSaveDocument(const ISaveable& saveable);
    // The sections of a save file's text in file order (a repeated key: the later one wins), or
    // none when the text is no JSON object; why says what is wrong. They share the file's text.
    using Sections = std::vector<std::pair<std::string, JsonText::Document>>;
    static std::optional<Sections> ReadSections(std::string text, std::string& why);
    // An owner found values it could not take: the file as it was read is copied aside, once,
    // before any write replaces it.
    void KeepOriginalAside(const std::string& why);
    // Logs each value an owner could not take from its section (as "[owner] ...") and keeps the
    // original file aside; nothing when there were none.
    void ReportReadIssues(const std::string& owner, const std::vector<std::string>& issues);
    bool Save();  // false when nothing was written
    static std::string SaveFilePath();

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    struct Entry {
        ISaveable* saveable;
        std::weak_ptr<int> memory;  // empty for plain objects
        bool tracked;
    };
    void ReadSaveFile();
    bool IsRegistered(const std::string& id) const;

    std::vector<Entry> saveables_;
    bool read_ = false;
    // Sections no registered owner holds, in file order: those of owners absent from this scene
    // and those owners left behind. Written back unchanged.
    Sections sections_;
    bool keptAside_ = false;
};

}  // namespace Corvane
