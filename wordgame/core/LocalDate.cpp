/*
 * Date arithmetic here goes through a day number: NextDay adds one to it, MidnightSeconds
 * multiplies it, and IsValidDate converts there and back. Month lengths and leap years are
 * therefore handled only in the two conversions, which must stay exact inverses. The text
 * functions at the end read and write dates and show a countdown.
 */
#include "wordgame/core/LocalDate.h"

namespace Corvane::WordGame {

int64_t DaysFromCivil(const LocalDate& date) {
    // Howard Hinnant's days_from_civil.
    int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    // Division truncates toward zero, so the shift by 399 rounds negative years down: y = -1 gives
    // era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // March counts as 0 and February as 11, which puts the leap day at the end of the counted
    // year.
    const int64_t mp = (date.month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LocalDate CivilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

int64_t MidnightSeconds(const LocalDate& date) { return DaysFromCivil(date) * 86400; }

int64_t ToSeconds(const LocalDateTime& time) {
    return MidnightSeconds(time.date) + time.hour * 3600 + time.minute * 60 + time.second;
}

LocalDate NextDay(const LocalDate& date) { return CivilFromDays(DaysFromCivil(date) + 1); }

bool IsValidDate(const LocalDate& date) {
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) return false;
    // A day past the month's end rolls over and no longer matches: 30 February 2023 comes back as
    // 2 March.
    return CivilFromDays(DaysFromCivil(date)) == date;
}

namespace {
std::string TwoDigits(int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }
}  // namespace

std::string FormatDate(const LocalDate& date) {
    std::string year = std::to_string(date.year);
    while (year.size() < 4) year = "0" + year;
    return year + TwoDigits(date.month) + TwoDigits(date.day);
}

std::optional<LocalDate> ParseDate(const std::string& text) {
    if (text.size() != 8) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // The digit check above has to come first, as std::stoi throws on text without a number.
    LocalDate date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)), std::stoi(text.substr(6, 2))};
    if (!IsValidDate(date)) return std::nullopt;
    return date;
}

std::string FormatCountdown(int64_t remainingSeconds) {
    if (remainingSeconds < 0) remainingSeconds = 0;
    // Whole days drop out: 90000 seconds, or 25 hours, shows as "01:00:00".
    const int64_t hours = (remainingSeconds / 3600) % 24;
    const int64_t minutes = (remainingSeconds / 60) % 60;
    const int64_t seconds = remainingSeconds % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace Corvane::WordGame
