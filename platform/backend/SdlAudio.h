#pragma once
// The SDL_mixer audio device. Needs the SDL audio subsystem to be initialised.
#include <memory>

#include "platform/Audio.h"

namespace Engine {

// Null (after a warning) when no output device opens; the caller then runs silent.
std::unique_ptr<AudioDevice> OpenMixerAudio();

}  // namespace Engine
