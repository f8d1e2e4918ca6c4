#pragma once

#include <cstdint>
#include <string>

namespace WordConnectTools {

struct Rgb {
    int r = 255;
    int g = 255;
    int b = 255;
};

// Paints a portrait pack background, a bright vertical gradient in the pack
// colour with soft translucent circles placed from the seed, and saves it as
// PNG. Returns false and fills error when the file cannot be written.
bool WriteBackgroundPng(const std::string& path, Rgb packColor, std::uint64_t seed, int width, int height,
                        std::string& error);

}  // namespace WordConnectTools
