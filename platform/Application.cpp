/*
 * Provides the games' process-level services: data folder, web links, stop requests, whole-file
 * replacement, float preferences and a sprite cache. Preferences load on first access, changes set
 * dirty_, and Save writes them through WriteFileAtomic only when something is pending. Switching
 * the data folder drops the cached preferences, so pending changes must be saved before it. Quit
 * and the stop signals only set flags for quitRequested to report; ending the run is left to
 * whoever polls it.
 */
#include "platform/Application.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/Engine.h"
#include "common/JsonText.h"

extern char** environ;

namespace Engine {

namespace fs = std::filesystem;

namespace {
std::string gDataPath;
std::string gAssetsPath = "assets";
bool gQuit = false;
std::vector<std::string> gUrls;
}  // namespace

// A variable that is set but empty counts as missing. With neither set, the folder is relative to
// the working directory.
std::string Application::DefaultDataPath() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/wordgames";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/wordgames";
    return "./wordgames-data";
}

const std::string& Application::persistentDataPath() {
    if (gDataPath.empty()) gDataPath = DefaultDataPath();
    std::error_code ec;
    // Runs on every call, so a folder deleted during the run comes back. An error is dropped here
    // and surfaces when a file in it is opened.
    fs::create_directories(gDataPath, ec);
    return gDataPath;
}

void Application::SetPersistentDataPath(const std::string& dir) {
    // Trailing slashes go but a lone root stays: "/tmp/game//" becomes "/tmp/game", while "/" is
    // kept.
    gDataPath = dir;
    while (gDataPath.size() > 1 && gDataPath.back() == '/') gDataPath.pop_back();
    // The cached values belong to the old folder; keeping them would write them into the new one
    // at the next Save.
    PlayerPrefs::Reload();
}

const std::string& Application::assetsPath() { return gAssetsPath; }
void Application::SetAssetsPath(const std::string& dir) { gAssetsPath = dir; }

bool Application::OpenURL(const std::string& url) {
    // Recorded before the scheme check, so refused addresses are listed too.
    gUrls.push_back(url);
    // Only web addresses: the opener must never be handed a file or a command.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("[Application] Refused to open an address that is not a web address: " + url);
        return false;
    }
    if (headless) {
        Log::Info("[Application] Open URL: " + url);
        return true;
    }
    // argv, no shell: the address reaches the opener as one argument.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so rc goes to strerror rather than errno.
    if (rc != 0) {
        Log::Warning("[Application] Could not start xdg-open for " + url + ": " + std::strerror(rc));
        return false;
    }
    // The opener is reaped when it ends, so no defunct child stays behind for the rest of the run.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    Log::Info("[Application] Open URL: " + url);
    return true;
}

const std::vector<std::string>& Application::OpenedUrls() { return gUrls; }
namespace {
// The type the standard lets a signal handler write. It is kept apart from gQuit, so ClearQuit
// does not cancel a stop request.
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void OnStopSignal(int) {
    gStopSignal = 1;
    // A script read about to block would miss the stop: standard input ends here instead
    // (a read already blocked returns interrupted). Both calls are async-signal-safe.
    int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (devNull >= 0) {
        ::dup2(devNull, STDIN_FILENO);
        ::close(devNull);
    }
}
}  // namespace

void Application::Quit() { gQuit = true; }
bool Application::quitRequested() { return gQuit || gStopSignal; }
void Application::RequestStop() { gStopSignal = 1; }
bool Application::stopRequested() { return gStopSignal != 0; }

void Application::StopOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a blocked read of the script returns, and the game ends
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
void Application::ClearQuit() { gQuit = false; }

namespace {
bool gDurable = true;
}

void SetDurableWrites(bool durable) { gDurable = durable; }

// If prefs.json.corrupt-T is taken for the current time T, the next names tried are
// prefs.json.corrupt-T-2, then -3. The name is only found free, not reserved.
std::string AsidePath(const std::string& path, const std::string& what) {
    std::string stem = path + "." + what + "-" + std::to_string(Time::SystemNow());
    std::string aside = stem;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = stem + "-" + std::to_string(n);
    return aside;
}

std::string MoveAside(const std::string& path, const std::string& what) {
    std::string aside = AsidePath(path, what);
    std::error_code ec;
    fs::rename(path, aside, ec);
    return ec ? std::string() : aside;
}

// The text goes to path.tmp in the same folder, so the rename stays within one file system and
// replaces the target in one step. The temporary name is fixed, so writes to one path must not
// overlap.
bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error, bool flushToDisk) {
    std::string tmp = path + ".tmp";
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp);
    size_t done = 0;
    // write may take fewer bytes than asked: if 4096 of 10000 are accepted, the next round
    // continues at offset 4096. An interrupted call is simply repeated.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return fail("cannot write " + tmp);
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    if (flushToDisk && gDurable && ::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot flush " + tmp);
    }
    // Some file systems report a failed write only at close, so this is checked while the old file
    // is still in place.
    if (::close(fd) != 0) return fail("cannot close " + tmp);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path);
    if (!flushToDisk || !gDurable) return true;
    // Make the rename itself durable.
    std::string dir = fs::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so failing to open or flush the folder does not turn
    // the result into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// An empty file gives an empty string; only a failed open or a read error gives nullopt.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// ---------------- preferences ----------------

static std::string PrefsPath() { return Application::persistentDataPath() + "/prefs.json"; }

// A damaged file is moved aside under a name of its own, so an earlier one is never overwritten.
void PlayerPrefs::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a damaged file is not parsed again on every access, and because the
    // Save at the end does nothing while loaded_ is false.
    loaded_ = true;
    values_.clear();
    std::string path = PrefsPath();
    std::error_code ec;
    // Preferences are a few dozen numbers; anything this large is not a preference file.
    constexpr std::uintmax_t maxBytes = 1u << 20;
    std::uintmax_t bytes = fs::file_size(path, ec);
    std::string why;
    std::optional<JsonText::Json> parsed;
    // An oversized file is never read into memory. A missing one makes file_size set ec, then
    // fails in ReadFile and leaves the store empty without a message.
    if (!ec && bytes > maxBytes) why = std::to_string(bytes) + " bytes, far larger than any preference file";
    else if (auto text = ReadFile(path)) {
        parsed = JsonText::Parse(*text, &why);
        if (parsed && !parsed->is_object()) {
            why = std::string("not an object but ") + parsed->type_name();
            parsed.reset();
        }
    } else return;
    if (!parsed) {
        std::string aside = MoveAside(path, "corrupt");
        Log::Error("[PlayerPrefs] " + path + " could not be read (" + why + "); " +
                   (aside.empty() ? "it could not be moved aside" : "kept aside as " + aside) + ", starting empty.");
        return;
    }
    JsonText::ReadIssues issues;
    for (auto& [k, v] : parsed->items())
        if (auto value = JsonText::FloatValue(v, "key '" + k + "'", &issues)) values_[k] = *value;
    if (issues.Empty()) return;
    for (auto& line : issues.lines) Log::Warning("[PlayerPrefs] In " + path + ": " + line + ".");
    // Keep the damaged file for a look, and the readable values in a fresh one.
    std::string aside = MoveAside(path, "corrupt");
    Log::Error("[PlayerPrefs] " + path + " holds values that could not be read; " +
               (aside.empty() ? "it could not be moved aside" : "kept aside as " + aside) + ", the other values are kept.");
    // Save skips the write unless dirty_ is set, and nothing has been changed through the setters
    // yet.
    dirty_ = true;
    Save();
}

float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
    EnsureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    EnsureLoaded();
    values_[key] = value;
    dirty_ = true;
}
bool PlayerPrefs::SetFloatAndSave(const std::string& key, float value) {
    SetFloat(key, value);
    Save();
    // Save clears dirty_ only after a successful write, so the flag doubles as the result. Other
    // pending changes are written along with this one.
    return !dirty_;
}
bool PlayerPrefs::HasKey(const std::string& key) {
    EnsureLoaded();
    return values_.count(key) > 0;
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    EnsureLoaded();
    // Deleting an absent key does not cause a write, and |= keeps a change that was already
    // pending.
    dirty_ |= values_.erase(key) > 0;
}
void PlayerPrefs::DeleteAll() {
    EnsureLoaded();
    values_.clear();
    dirty_ = true;
}
void PlayerPrefs::Save() {
    if (!loaded_ || !dirty_) return;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [k, v] : values_) j[k] = v;
    std::string err;
    if (!WriteFileAtomic(PrefsPath(), j.dump(), &err)) Log::Error("[PlayerPrefs] Save failed: " + err);
    else dirty_ = false;
}
// Unsaved changes are discarded, not written.
void PlayerPrefs::Reload() {
    loaded_ = false;
    dirty_ = false;
    values_.clear();
}

// ---------------- assets ----------------

namespace {
std::map<std::string, SpritePtr> gSprites;
}

SpritePtr Assets::LoadSprite(const std::string& rel) {
    auto it = gSprites.find(rel);
    if (it != gSprites.end()) return it->second;
    auto s = std::make_shared<Sprite>();
    s->name = rel;
    // Nothing is loaded here: the decode step runs later and asks whichever back end is set then.
    // The full path is fixed now, so a cached sprite keeps its old folder after SetAssetsPath
    // until Clear.
    s->decode = [path = Application::assetsPath() + "/" + rel](Sprite& sprite) {
        if (Backend* b = EngineLoop::backend()) sprite.texture = b->LoadTexture(path, sprite.width, sprite.height);
    };
    gSprites[rel] = s;
    return s;
}

SpritePtr Assets::Emoji(const std::string& glyph) {
    // The prefix keeps glyphs apart from file paths, since both share gSprites.
    std::string key = "emoji:" + glyph;
    auto it = gSprites.find(key);
    if (it != gSprites.end()) return it->second;
    auto s = std::make_shared<Sprite>();
    s->name = key;
    s->decode = [glyph](Sprite& sprite) {
        if (Backend* b = EngineLoop::backend()) sprite.texture = b->EmojiTexture(glyph, sprite.width, sprite.height);
    };
    gSprites[key] = s;
    return s;
}

// Only the cache's references go; a sprite still held elsewhere stays alive, and the next request
// makes a new one.
void Assets::Clear() { gSprites.clear(); }

}  // namespace Engine
