#pragma once
// Content shared by the word-connect benchmarks.
#include <string>

namespace BenchContent {

// The shipped assets folder of this checkout.
std::string ShippedAssets();
// An assets folder with a generated catalogue of 10,000 levels, made once per machine with the
// content tool; empty when the tool failed.
const std::string& TenThousandLevels();

}  // namespace BenchContent
