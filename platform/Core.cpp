/*
 * Implements the shared value types, the process log, text formatting, the wall-clock side of the
 * engine time and the random source. Log calls meet in one mutex-guarded state, where an index
 * marks how far the reader has taken lines. Random draws share one generator, so a seed fixes the
 * sequence for all callers together, and an extra draw anywhere shifts those that follow.
 */
#include "platform/Core.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace Engine {

Color Color::Parse(const std::string& text) {
    std::string hex = text.size() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6 && hex.size() != 8) return White();
    // Checked first because std::stoul would throw on text without digits and accept a prefix such
    // as 0x.
    for (char ch : hex)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return White();
    uint32_t v = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    if (hex.size() == 6) return Hex(v);
    // "#FF000080" shifts down to FF0000 for the colour and leaves 128 / 255, about 0.5, as alpha.
    return Hex(v >> 8, (v & 255) / 255.f);
}

Rect Rect::Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    // Rectangles that don't meet get a size of 0 rather than a negative one: spans 0..10 and
    // 20..30 give x 20, width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A map that flattens the plane has no inverse; callers get the identity instead.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is undone after the linear part: scale 2 with offset 10 inverts to scale 0.5 with
    // offset -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::Rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    // With y up, positive angles turn counter-clockwise: 90 degrees takes (1, 0) to (0, 1).
    return {cs, sn, -sn, cs, 0, 0};
}

namespace {
// The mutex guards the other fields; taken is the index of the first line Take has not returned
// and must not exceed all.size().
struct LogState {
    std::mutex mutex;
    std::vector<LogLine> all;
    size_t taken = 0;
    bool echo = true;
};
LogState& L() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = L();
    std::lock_guard lock(s.mutex);
    // Keep memory bounded in long sessions: drop the oldest half when large.
    if (s.all.size() > 20000) {
        // At 20001 lines the oldest 10000 go. taken moves down with them, from 15000 to 5000, or
        // to 0 when unread lines were dropped too.
        size_t drop = s.all.size() / 2;
        s.all.erase(s.all.begin(), s.all.begin() + static_cast<long>(drop));
        s.taken = s.taken > drop ? s.taken - drop : 0;
    }
    s.all.push_back({level, text});
    if (s.echo) {
        const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
        std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
    }
}
void Log::Info(const std::string& t) { Write(LogLevel::Info, t); }
void Log::Warning(const std::string& t) { Write(LogLevel::Warning, t); }
void Log::Error(const std::string& t) { Write(LogLevel::Error, t); }
std::vector<LogLine> Log::Take() {
    auto& s = L();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out(s.all.begin() + static_cast<long>(s.taken), s.all.end());
    s.taken = s.all.size();
    return out;
}
std::vector<LogLine> Log::All() {
    std::lock_guard lock(L().mutex);
    // The copy is made before the lock is released, so the caller can walk it while other threads
    // write.
    return L().all;
}
void Log::Clear() {
    std::lock_guard lock(L().mutex);
    L().all.clear();
    L().taken = 0;
}
void Log::SetEcho(bool e) {
    std::lock_guard lock(L().mutex);
    L().echo = e;
}
bool Log::Contains(const std::string& fragment) {
    std::lock_guard lock(L().mutex);
    for (auto& l : L().all)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::string FormatArgs(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                std::string num = pattern.substr(i + 1, close - i - 1);
                bool digits = !num.empty() && num.find_first_not_of("0123456789") == std::string::npos;
                if (digits) {
                    size_t idx = std::stoul(num);
                    // An index without an argument prints nothing. Inserted text is not scanned
                    // again, so braces inside an argument stay as they are.
                    if (idx < args.size()) out += args[idx];
                    i = close;
                    continue;
                }
            }
        }
        // Braces that hold no plain number are kept, and scanning goes on just after the opening
        // one: "{a{0}" with "7" gives "{a7".
        out += pattern[i];
    }
    return out;
}

std::string ShortestDecimal(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

namespace {
const auto kStart = std::chrono::steady_clock::now();
std::optional<int64_t> gNowOverride;
}  // namespace

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}
int64_t Time::SystemNow() {
    if (gNowOverride) return *gNowOverride;
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
void Time::SetSystemNowOverride(std::optional<int64_t> s) { gNowOverride = s; }
// Restarts the frame clock only; a pinned SystemNow and the real-time start point stay as they
// were.
void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    frameCount = 0;
}

std::mt19937& Random::Engine() {
    static std::mt19937 rng(std::random_device{}());
    return rng;
}
void Random::InitState(uint32_t seed) { Engine().seed(seed); }
int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The distribution includes both ends, hence hi - 1: Range(0, 3) gives 0, 1 or 2. An empty
    // range returns earlier and uses no draw.
    return std::uniform_int_distribution<int>(lo, hi - 1)(Engine());
}
float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * value();
}
float Random::value() {
    return static_cast<float>(Engine()() / static_cast<double>(std::mt19937::max()));
}

}  // namespace Engine
