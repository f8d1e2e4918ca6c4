#pragma once
// Content and start-up shared by the word-connect benchmarks.
#include <cstddef>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace BenchContent {

// The shipped assets folder of this checkout.
std::string ShippedAssets();
// An assets folder with a generated catalogue of 10,000 levels, made once per machine with the
// content tool; empty when the tool failed.
const std::string& TenThousandLevels();

// A path of this process's own under the temp folder, removed when the program ends, so
// benchmark programs run side by side do not clear each other's files.
std::string ScratchPath(const std::string& name);

// Starts the engine headless on `assets` with its data in `dataDir` and loads the hub. The null
// back end keeps drawing out of a measurement; start-up figures use the real headless one.
bool StartHub(const std::string& assets, const std::string& dataDir, bool nullBackend, std::string& error);
// The same on the null back end made to pass for a window: each frame lays out once and builds
// its draw list, as a window's frame does, and shows nothing.
bool StartHubDrawing(const std::string& assets, const std::string& dataDir, std::string& error);

// Allocations made by the program so far (bench/wordconnect_allocations.cpp counts them).
size_t AllocationsSoFar();

// Median, 99th percentile and largest of the samples as counters "p50_<unit>", "p99_<unit>" and
// "max_<unit>"; sorts them.
void ReportPercentiles(benchmark::State& state, std::vector<double>& samples, const std::string& unit);

}  // namespace BenchContent
