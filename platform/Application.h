#pragma once
// The application's surroundings: its data folder, the float preference store, web addresses,
// quitting, and the picture and sound assets the back end loads.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Render.h"

namespace Engine {

class Application {
public:
    // Folder for save files; created on first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& dir);
    static std::string DefaultDataPath();  // per-user folder
    // Folder of the shipped content (assets/).
    static const std::string& assetsPath();
    static void SetAssetsPath(const std::string& dir);
    // Opens an http(s) address with the desktop's opener; other schemes are refused.
    static bool OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedUrls();  // what was asked, for tests
    static void Quit();
    static bool quitRequested();  // a quit, or a stop signal
    // From a signal handler (async-signal-safe): the game ends as on a window close, saving.
    static void RequestStop();
    static bool stopRequested();
    // SIGTERM, SIGINT and SIGHUP request the stop instead of killing the process.
    static void StopOnSignals();
    static void ClearQuit();
    static inline bool headless = false;
};

// Writes text to path so that a crash leaves either the old or the new file whole. Without
// flushToDisk the rename still replaces the file whole for a crash of the program, but a power
// loss may lose the latest write: for files rewritten after every change, flushed at the pause.
bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error = nullptr,
                     bool flushToDisk = true);
// Fuzzers write thousands of files a second and need no durability; everything else keeps it on.
void SetDurableWrites(bool durable);
// A free name "<path>.<what>-<time>[-n]" beside path: a file kept aside never replaces an earlier one.
std::string AsidePath(const std::string& path, const std::string& what);
// Moves a file that cannot be used to AsidePath; the new path, or empty when it could not be moved.
std::string MoveAside(const std::string& path, const std::string& what);
std::optional<std::string> ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Float preferences in one JSON file in the data folder, written atomically on Save().
class PlayerPrefs {
public:
    static float GetFloat(const std::string& key, float fallback = 0);
    static void SetFloat(const std::string& key, float value);
    // For a value that must survive the process being killed: set it and write the file now.
    // False when the write failed (the value is still set and the next Save retries).
    static bool SetFloatAndSave(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    static void Reload();  // forget the cache; the next read loads the file
private:
    static void EnsureLoaded();
    static inline std::map<std::string, float> values_;
    static inline bool loaded_ = false;
    static inline bool dirty_ = false;
};

// Back-end texture loading, reached through the engine so games stay free of the back end.
class Assets {
public:
    static SpritePtr LoadSprite(const std::string& relativePath);  // under assetsPath(); cached
    static SpritePtr Emoji(const std::string& glyph);              // a colour emoji picture; cached
    static void Clear();
};

}  // namespace Engine
