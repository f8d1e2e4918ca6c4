#pragma once
// SDL_image and SDL_mixer, opened on first use: a headless run decodes no picture before its first
// screenshot and never opens an audio device, so it never maps them or the libraries behind them.
// Each table holds the few entry points the back end calls.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <memory>
#include <string>

#include "platform/backend/SharedLibrary.h"

namespace Engine::SdlLibraries {

inline const char* const kImageFile = "libSDL2_image-2.0.so.0";
inline const char* const kMixerFile = "libSDL2_mixer-2.0.so.0";

struct ImageApi {
    decltype(&IMG_Init) Init = nullptr;
    decltype(&IMG_Quit) Quit = nullptr;
    decltype(&IMG_Load) Load = nullptr;
    decltype(&IMG_SavePNG) SavePNG = nullptr;
    std::unique_ptr<SharedLibrary> library;
};

struct MixerApi {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_GetChunk) GetChunk = nullptr;
    std::unique_ptr<SharedLibrary> library;
};

// The table from `fileName`, or null after a warning that names what is missing (the library or
// one of its entry points) and what the game goes on without.
std::unique_ptr<ImageApi> LoadImage(const std::string& fileName);
std::unique_ptr<MixerApi> LoadMixer(const std::string& fileName);

// The system's libraries, opened on the first call and kept for the rest of the process; null
// (warned once) when missing.
const ImageApi* Image();
const MixerApi* Mixer();
// Ends SDL_image's use of its codecs if Image() started them; the next Image() starts them again.
void QuitImage();

}  // namespace Engine::SdlLibraries
