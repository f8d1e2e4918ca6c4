/*
 * Resolves SDL_image and SDL_mixer functions at run time into tables of function pointers. A
 * loader binds into a fresh table and hands it over only when every symbol resolved, so callers
 * test one pointer for null and may then call any entry. The process-wide getters cache that
 * outcome, failure included, so a missing library is tried once. Codec start-up is tracked apart
 * from the cached image table, so it can end and begin again without reloading.
 */
#include "platform/backend/SdlLibraries.h"

#include "platform/Core.h"

namespace Engine::SdlLibraries {

namespace {

// Hands back `api` with its library when every entry point was found.
template <class Api>
std::unique_ptr<Api> Complete(std::unique_ptr<Api> api, std::unique_ptr<SharedLibrary> library, bool bound,
                              const std::string& goesOnWithout) {
    if (!bound) {
        Log::Warning(goesOnWithout + " (" + library->Problem() + ")");
        return nullptr;
    }
    // The table owns its library, so the code behind its pointers stays mapped while the table
    // lives.
    api->library = std::move(library);
    return api;
}

bool gImageStarted = false;  // IMG_Init called since the last IMG_Quit

}  // namespace

std::unique_ptr<ImageApi> LoadImage(const std::string& fileName) {
    auto library = std::make_unique<SharedLibrary>(fileName);
    auto api = std::make_unique<ImageApi>();
    const bool bound = library->Bind(api->Init, "IMG_Init") && library->Bind(api->Quit, "IMG_Quit") &&
                       library->Bind(api->Load, "IMG_Load") && library->Bind(api->SavePNG, "IMG_SavePNG");
    return Complete(std::move(api), std::move(library), bound,
                    "pictures: SDL_image unavailable, no picture is loaded or saved");
}

std::unique_ptr<MixerApi> LoadMixer(const std::string& fileName) {
    auto library = std::make_unique<SharedLibrary>(fileName);
    auto api = std::make_unique<MixerApi>();
    const bool bound =
        library->Bind(api->OpenAudio, "Mix_OpenAudio") && library->Bind(api->QuerySpec, "Mix_QuerySpec") &&
        library->Bind(api->CloseAudio, "Mix_CloseAudio") && library->Bind(api->AllocateChannels, "Mix_AllocateChannels") &&
        library->Bind(api->QuickLoadRaw, "Mix_QuickLoad_RAW") && library->Bind(api->FreeChunk, "Mix_FreeChunk") &&
        library->Bind(api->PlayChannelTimed, "Mix_PlayChannelTimed") && library->Bind(api->HaltChannel, "Mix_HaltChannel") &&
        library->Bind(api->Volume, "Mix_Volume") && library->Bind(api->Playing, "Mix_Playing") &&
        library->Bind(api->GetChunk, "Mix_GetChunk");
    return Complete(std::move(api), std::move(library), bound, "audio: SDL_mixer unavailable, running silent");
}

const ImageApi* Image() {
    static const std::unique_ptr<ImageApi> api = [] {
        auto loaded = LoadImage(kImageFile);
        if (loaded) loaded->library->KeepLoaded();
        return loaded;
    }();
    if (api && !gImageStarted) {
        // Set even when PNG support turns out to be missing, so the warning is not repeated on
        // every call.
        gImageStarted = true;
        if ((api->Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            Log::Warning(std::string("SDL_image: no PNG support (") + SDL_GetError() + ")");
    }
    return api.get();
}

void QuitImage() {
    if (!gImageStarted) return;
    // The flag must still be set here: cleared first, Image() would start the codecs again just
    // before they are ended.
    Image()->Quit();
    gImageStarted = false;
}

const MixerApi* Mixer() {
    static const std::unique_ptr<MixerApi> api = [] {
        auto loaded = LoadMixer(kMixerFile);
        if (loaded) loaded->library->KeepLoaded();
        return loaded;
    }();
    return api.get();
}

}  // namespace Engine::SdlLibraries
