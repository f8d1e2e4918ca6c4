#pragma once
// Finding an object by name the way scene scripts do: "Name" or "Name/Child/..." where Name is
// any active object of the loaded scenes (survivors included) and the rest a path below it.
#include <string>

#include "platform/Object.h"

namespace Engine {

GameObject* FindActiveByName(const std::string& namePath);
// The same below one object (itself excluded), hidden objects included.
GameObject* FindBelow(const GameObject& root, const std::string& namePath);

}  // namespace Engine
