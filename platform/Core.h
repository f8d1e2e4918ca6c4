#pragma once
// Small value types, the log, the frame clock and the random source shared by every layer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static Color Hex(uint32_t rgb, float a = 1) {
        return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
    }
    // "#RRGGBB" or "#RRGGBBAA"; white when malformed.
    static Color Parse(const std::string& text);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {1, 1, 1, 0}; }
};

// Axis-aligned rectangle; y grows upwards in canvas space.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    float xMax() const { return x + w; }
    float yMax() const { return y + h; }
    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Rect Intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const;
    static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine Rotate(float degrees);
    bool IsAxisAligned() const { return b == 0 && c == 0; }
};

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The process log. Tests and the script mode read what was written since their last look.
// Any thread may write; worker threads log through the same calls.
class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);
    static std::vector<LogLine> Take();            // lines since the last Take
    static std::vector<LogLine> All();             // every line kept so far (a copy)
    static void Clear();
    static void SetEcho(bool toStderr);            // mirror lines to standard error
    static bool Contains(const std::string& fragment);
};

// Positional placeholders: Format("TAHAP {0}", 12).
std::string FormatArgs(const std::string& pattern, const std::vector<std::string>& args);
template <typename... A>
std::string Format(const std::string& pattern, const A&... args) {
    auto str = [](const auto& v) {
        if constexpr (std::is_convertible_v<decltype(v), std::string>) return std::string(v);
        else return std::to_string(v);
    };
    return FormatArgs(pattern, {str(args)...});
}

// The shortest decimal text that reads back as the same float: 150 -> "150", 162.5 -> "162.5".
std::string ShortestDecimal(float value);

class Time {
public:
    static inline float deltaTime = 0;          // scaled
    static inline float unscaledDeltaTime = 0;
    static inline float time = 0;               // scaled seconds since start
    static inline float unscaledTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0;
    static inline float timeScale = 1;
    static inline long frameCount = 0;
    static double realtimeSinceStartup();
    // Seconds since the epoch; a test may pin it.
    static int64_t SystemNow();
    static void SetSystemNowOverride(std::optional<int64_t> seconds);
    static void Reset();
};

// Uniform random source for game choices; seedable for tests and scripts.
class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);  // returns min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value();                                   // 0..1 inclusive
    static std::mt19937& Engine();
};

}  // namespace Engine

namespace Engine {
// The drawable surface in pixels and how canvas units map onto it.
class Screen {
public:
    static inline int width = 540;
    static inline int height = 960;
    static inline Vec2 referenceResolution{1080, 1920};
    // Safe area in pixels, y up from the bottom edge; empty means the whole screen.
    static inline Rect safeAreaOverride{};
    static Rect safeArea() {
        if (safeAreaOverride.w > 0 && safeAreaOverride.h > 0) return safeAreaOverride;
        return {0, 0, static_cast<float>(width), static_cast<float>(height)};
    }
    // Pixels per canvas unit: the reference resolution always fits whole.
    static float ScaleFactor() {
        return std::min(width / referenceResolution.x, height / referenceResolution.y);
    }
    static Vec2 CanvasSize() { return {width / ScaleFactor(), height / ScaleFactor()}; }
};
}  // namespace Engine
