/*
 * Answers what the local time is, either from the system clock or from a moment that was set, and
 * converts such times to and from text. Setting a moment stores it beside the engine's unscaled
 * time, and a reading adds the whole unscaled seconds passed since, so a set clock moves only as
 * that time does. Parsing checks layout and digits first, then hands the numbers to one shared
 * range check, which gives no value for an impossible date or time.
 */
#include "platform/Clock.h"

#include <cstdio>
#include <ctime>

#include "platform/Core.h"

namespace Engine {

using namespace std::chrono;

namespace {
std::optional<LocalTime> gSetAt;
double gSetAtUnscaled = 0;

// Rebuilds the system time from its local fields as a zone-less value. tm counts years from 1900
// and months from 0, so 126 and 11 become December 2026.
LocalTime SystemLocalNow() {
    std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    auto day = year_month_day{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return local_days{day} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
}

std::optional<LocalTime> Civil(int y, int mo, int d, int h, int mi, int s) {
    year_month_day day{year{y}, month{static_cast<unsigned>(mo)}, std::chrono::day{static_cast<unsigned>(d)}};
    // ok() knows month lengths and leap years, so 30 February yields none, as do hour 24 and
    // second 60.
    if (!day.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    return local_days{day} + hours{h} + minutes{mi} + seconds{s};
}

bool AllDigits(const std::string& text, size_t from, size_t count) {
    // Tested before any character is read, so callers may ask about positions past the end of a
    // short text.
    if (from + count > text.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}
// Call only after AllDigits has passed: std::stoi throws when it finds no number and would accept
// a leading sign.
int Digits(const std::string& text, size_t from, size_t count) { return std::stoi(text.substr(from, count)); }
}  // namespace

LocalTime LocalClock::Now() {
    if (!gSetAt) return SystemLocalNow();
    double elapsed = Time::unscaledTime - gSetAtUnscaled;
    if (elapsed < 0) {  // the engine clock restarted: run on from the set moment
        // A base of 12 with the clock back at 0 gives -12; moving the base to 0 lets later
        // readings count up again.
        gSetAtUnscaled = Time::unscaledTime;
        elapsed = 0;
    }
    // The frame clock sums float steps: 60 frames of 1/60 s may read a hair under one second.
    return *gSetAt + seconds{static_cast<long long>(elapsed + 1e-3)};
}

void LocalClock::Set(LocalTime at) {
    gSetAt = at;
    gSetAtUnscaled = Time::unscaledTime;
}
void LocalClock::UseSystem() { gSetAt.reset(); }
bool LocalClock::IsSet() { return gSetAt.has_value(); }

LocalTime LocalClock::StartOfDay(LocalTime t) { return floor<days>(t); }
// LocalTime carries no zone, so the added day is exactly 24 hours, whatever daylight saving does.
LocalTime LocalClock::NextMidnight(LocalTime t) { return StartOfDay(t) + days{1}; }

ClockSpan LocalClock::Split(seconds span) {
    // 3725 seconds split into 1 hour, 62 % 60 = 2 minutes and 5 seconds.
    long long total = span.count() < 0 ? 0 : span.count();
    return {total / 3600, (total / 60) % 60, total % 60};
}

std::string LocalClock::FormatDate(LocalTime t) {
    year_month_day day{floor<days>(t)};
    char out[16];
    std::snprintf(out, sizeof out, "%04d%02u%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return out;
}

std::optional<LocalTime> LocalClock::ParseDate(const std::string& text) {
    if (text.size() != 8 || !AllDigits(text, 0, 8)) return std::nullopt;
    return Civil(Digits(text, 0, 4), Digits(text, 4, 2), Digits(text, 6, 2), 0, 0, 0);
}

std::string LocalClock::FormatDateTime(LocalTime t) {
    auto dayStart = floor<days>(t);
    year_month_day day{dayStart};
    hh_mm_ss time{t - dayStart};
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return out;
}

std::optional<LocalTime> LocalClock::ParseDateTime(const std::string& text) {
    // yyyy-MM-dd[THH:mm[:ss]]
    if (text.size() < 10 || !AllDigits(text, 0, 4) || text[4] != '-' || !AllDigits(text, 5, 2) || text[7] != '-' ||
        !AllDigits(text, 8, 2))
        return std::nullopt;
    int h = 0, mi = 0, s = 0;
    if (text.size() > 10) {
        // Each length test precedes the index it protects: text[13] is read only once 16
        // characters are known to exist.
        if (text[10] != 'T' || !AllDigits(text, 11, 2) || text.size() < 16 || text[13] != ':' || !AllDigits(text, 14, 2))
            return std::nullopt;
        h = Digits(text, 11, 2);
        mi = Digits(text, 14, 2);
        if (text.size() > 16) {
            // Past the minutes only the full 19 characters will do; 17 or 18 are refused.
            if (text.size() != 19 || text[16] != ':' || !AllDigits(text, 17, 2)) return std::nullopt;
            s = Digits(text, 17, 2);
        }
    }
    return Civil(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2), h, mi, s);
}

}  // namespace Engine
