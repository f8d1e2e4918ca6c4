#pragma once
// The one conversion of a pack's colour (the engine-free catalogue's record) to the engine's.
#include "platform/Core.h"
#include "wordconnect/catalogue/LevelCatalogue.h"

namespace WordConnect {

inline Engine::Color ToEngineColor(const Color& color) { return {color.r, color.g, color.b, color.a}; }
inline Engine::Color PackColor(const PackInfo& packInfo) { return ToEngineColor(packInfo.color); }

}  // namespace WordConnect
