#pragma once
// The core logs through a sink handed to it, so it stays free of the engine; the scene passes one
// that is safe to call from the generator's worker thread.
#include <functional>
#include <string>

namespace WordSearch {

enum class LogLevel { Info, Warning, Error };
using LogSink = std::function<void(LogLevel, const std::string&)>;

inline void Emit(const LogSink& sink, LogLevel level, const std::string& text) {
    if (sink) sink(level, text);
}

}  // namespace WordSearch
