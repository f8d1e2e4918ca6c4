#pragma once
// The local calendar clock for rules that turn at local midnight (a daily puzzle). Tests and
// scripts may set it to any moment; it then runs on with the engine's unscaled frame time, so
// headless frames move it deterministically.
#include <chrono>
#include <optional>
#include <string>

namespace Engine {

// Wall-clock time of the player's time zone, to the second.
using LocalTime = std::chrono::local_seconds;

struct ClockSpan {
    long long hours = 0, minutes = 0, seconds = 0;  // minutes and seconds 0..59
};

class LocalClock {
public:
    static LocalTime Now();
    // From now on Now() reads `at` plus the unscaled time that passes.
    static void Set(LocalTime at);
    static void UseSystem();
    static bool IsSet();

    static LocalTime StartOfDay(LocalTime t);
    static LocalTime NextMidnight(LocalTime t);  // the start of t's day plus one day
    // Whole hours, minutes and seconds of a non-negative span (negative spans read as 0).
    static ClockSpan Split(std::chrono::seconds span);

    static std::string FormatDate(LocalTime t);                        // "20261223"
    static std::optional<LocalTime> ParseDate(const std::string& text);  // "yyyyMMdd" -> local midnight
    static std::string FormatDateTime(LocalTime t);                    // "2026-12-23T23:59:00"
    // "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm" or "yyyy-MM-dd"; none for anything else.
    static std::optional<LocalTime> ParseDateTime(const std::string& text);
};

}  // namespace Engine
