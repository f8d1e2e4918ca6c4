#pragma once
// The shared save file: every registered object's section under its save id, written whole
// on pause and when the manager is destroyed, read back section by section at creation.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "shell/SingletonComponent.h"

namespace Corvane {

using Json = nlohmann::ordered_json;

class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual std::string SaveId() const = 0;
    virtual Json Save() = 0;
};

// Compact JSON, keys in insertion order, texts escaped per the JSON standard.
std::string ToSaveText(const Json& value);

class SaveManager : public SingletonComponent<SaveManager> {
public:
    void Register(ISaveable* saveable);
    void Unregister(ISaveable* saveable);  // an owner going away before the manager
    std::optional<Json> LoadSave(const ISaveable& saveable);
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
    std::vector<Entry> saveables_;
    std::optional<Json> loadedSave_;
};

}  // namespace Corvane
