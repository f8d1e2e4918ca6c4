// A back end without SDL: nothing is shown or heard, but the calls behave as the engine expects.
#include <filesystem>

#include "platform/Backend.h"
#include "platform/backend/SilentAudio.h"

namespace Engine {

namespace {

// Texture calls hand out ids and sizes without any pixels behind them, so code that lays out by
// picture size still has numbers to work with.
class NullBackend final : public Backend {
public:
    bool Init(int, int, const std::string&, std::string& error) override {
        error.clear();
        return true;
    }
    void Shutdown() override {}
    bool IsHeadless() const override { return true; }
    void PollEvents(std::vector<InputEvent>&) override {}
    void Present(const DrawList&) override {}
    // Reports failure, since no file is written.
    bool Screenshot(const DrawList&, const std::string&, std::string& error) override {
        error = "no renderer";
        return false;
    }
    void Resize(int, int) override {}
    // The file is only checked for, not read: loading one path twice gives two ids. The error_code
    // overload turns a file system error into a plain "not there" instead of an exception.
    int LoadTexture(const std::string& path, int& width, int& height) override {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            width = height = 0;
            Log::Error("cannot load texture " + path + ": no such file");
            return 0;
        }
        width = height = 64;
        return next_++;
    }
    int EmojiTexture(const std::string& glyph, int& width, int& height) override {
        if (glyph.empty()) {
            width = height = 0;
            return 0;
        }
        width = height = 64;
        return next_++;
    }
    FontMetrics* Metrics() override { return nullptr; }
    AudioDevice* Audio() override { return &audio_; }

private:
    // Shared by pictures and emoji, and starts at 1 because 0 is the failure result.
    int next_ = 1;
    SilentAudio audio_;
};

}  // namespace

std::unique_ptr<Backend> CreateNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace Engine
