#pragma once
// The SDL_mixer audio device. Needs the SDL audio subsystem to be initialised.
#include <memory>

#include "platform/Audio.h"
#include "platform/backend/SdlLibraries.h"

namespace Engine {

// Null (after a warning) when the mixer is missing or no output device opens; the caller then
// runs silent. The mixer outlives the device.
std::unique_ptr<AudioDevice> OpenMixerAudio(const SdlLibraries::MixerApi* mix);

}  // namespace Engine
