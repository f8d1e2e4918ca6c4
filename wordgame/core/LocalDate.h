#pragma once
// Calendar dates and times on the player's local clock, as handed in by the caller: the rules
// never read a clock themselves, so tests can set any day.
#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::WordGame {

struct LocalDate {
    int year = 1;
    int month = 1;
    int day = 1;
    bool operator==(const LocalDate&) const = default;
};

struct LocalDateTime {
    LocalDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Days since 1970-01-01 of the proleptic Gregorian calendar (negative before).
int64_t DaysFromCivil(const LocalDate& date);
LocalDate CivilFromDays(int64_t days);
// Seconds since 1970-01-01 00:00 on the same local clock.
int64_t ToSeconds(const LocalDateTime& time);
int64_t MidnightSeconds(const LocalDate& date);
// The start of the day after `date`.
LocalDate NextDay(const LocalDate& date);
bool IsValidDate(const LocalDate& date);

// "yyyyMMdd", and its exact reading (eight digits of a real date); none otherwise.
std::string FormatDate(const LocalDate& date);
std::optional<LocalDate> ParseDate(const std::string& text);

// "hh:mm:ss" of a remaining time; the hours part is 0 to 23, whole days are not shown.
std::string FormatCountdown(int64_t remainingSeconds);

}  // namespace Corvane::WordGame
