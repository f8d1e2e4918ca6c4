// SDL_image and SDL_mixer are opened while the game runs; a missing library or entry point must
// leave a warning that says what is gone and what the game does without it.
#include <functional>

#include "platform/backend/SdlAudio.h"
#include "platform/backend/SdlLibraries.h"
#include "tests/backend/Fixture.h"

namespace BackendTest {
namespace {

using namespace Engine::SdlLibraries;

bool Warned(const std::vector<LogLine>& lines, const std::string& first, const std::string& second) {
    for (const LogLine& l : lines)
        if (l.level == LogLevel::Warning && l.text.find(first) != std::string::npos &&
            l.text.find(second) != std::string::npos)
            return true;
    return false;
}

struct Loader {
    const char* name;
    std::function<bool(const std::string&)> loads;  // true when a complete table came back
    const char* realFile;
    const char* firstEntry;
    const char* goesOnWithout;
};

const Loader kLoaders[] = {
    {"image", [](const std::string& f) { return LoadImage(f) != nullptr; }, kImageFile, "IMG_Init", "no picture"},
    {"mixer", [](const std::string& f) { return LoadMixer(f) != nullptr; }, kMixerFile, "Mix_OpenAudio",
     "running silent"},
};

TEST(LateLibraries, AMissingLibraryOrEntryPointIsWarnedAndGivesNoTable) {
    const std::string absent = "libwordgames-absent-9.so.0";
    // libm is on every machine and has none of the entry points.
    const std::string unrelated = "libm.so.6";
    for (const Loader& loader : kLoaders) {
        SCOPED_TRACE(loader.name);
        Log::Take();
        EXPECT_FALSE(loader.loads(absent));
        EXPECT_TRUE(Warned(Log::Take(), absent, loader.goesOnWithout));

        EXPECT_FALSE(loader.loads(unrelated));
        const auto lines = Log::Take();
        EXPECT_TRUE(Warned(lines, loader.firstEntry, loader.goesOnWithout));
        EXPECT_TRUE(Warned(lines, unrelated, loader.goesOnWithout));

        EXPECT_TRUE(loader.loads(loader.realFile));
        EXPECT_TRUE(Log::Take().empty());
    }
}

// The mixer table drives a real device: SDL's dummy driver consumes the sound like a sound card.
TEST(LateLibraries, TheMixerOpenedLatePlaysStopsAndClosesAVoice) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        std::unique_ptr<AudioDevice> device = OpenMixerAudio(Mixer());
        ASSERT_NE(device, nullptr);
        auto clip = std::make_shared<AudioClip>();
        clip->name = "tone";
        clip->sampleRate = 22050;  // unlike the device's rate, so the clip is converted
        clip->samples.assign(22050 * 5, 1000);
        const int looped = device->Play(clip, 0.5f, true);
        const int once = device->Play(clip, 1, false);
        ASSERT_NE(looped, 0);
        ASSERT_NE(once, 0);
        EXPECT_TRUE(device->IsPlaying(looped));
        EXPECT_TRUE(device->IsPlaying(once));
        device->SetVolume(looped, 0.2f);
        device->Stop(looped);
        EXPECT_FALSE(device->IsPlaying(looped));
        EXPECT_TRUE(device->IsPlaying(once));
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_EQ(OpenMixerAudio(nullptr), nullptr);
}

}  // namespace
}  // namespace BackendTest
