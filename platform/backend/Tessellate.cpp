/*
 * Turns draw commands into triangles in target pixels, softening shape edges with a thin border
 * whose alpha falls to zero. A shape is first meshed in the command's local units, y up; a partial
 * fill then clips each triangle against convex regions; last, the emitter derives colour and
 * texture coordinates from the local position and applies the transform. Deriving them that late
 * keeps gradients and pictures in place however the mesh was cut. Text and ready-made meshes write
 * their vertices directly. Output is appended, so new indices are offset by the vertices already
 * there.
 */
#include "platform/backend/Tessellate.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gfx {

namespace {

constexpr float kPi = 3.14159265358979f;

// A vertex while the shape is still in local units; coverage fades the feathered edge.
struct LocalVertex {
    Vec2 p;
    float coverage;
};

struct LocalMesh {
    std::vector<LocalVertex> v;
    std::vector<int> idx;
    int Add(Vec2 p, float coverage) {
        v.push_back({p, coverage});
        return static_cast<int>(v.size()) - 1;
    }
};

// The keep-side of a line: n . p <= c.
struct HalfPlane {
    Vec2 n;
    float c;
};
using Region = std::vector<HalfPlane>;  // convex: every plane must hold

// Corners run counter-clockwise (y up) from the top-right; each gets segments+1 points so paths at
// different offsets pair up one to one for the strips between them.
void RoundedPath(const Rect& r, Vec2 radius, int segments, std::vector<Vec2>& out) {
    out.clear();
    struct Corner {
        Vec2 centre;
        float start;
    };
    const Corner corners[4] = {
        {{r.xMax() - radius.x, r.yMax() - radius.y}, 0},
        {{r.x + radius.x, r.yMax() - radius.y}, kPi / 2},
        {{r.x + radius.x, r.y + radius.y}, kPi},
        {{r.xMax() - radius.x, r.y + radius.y}, 3 * kPi / 2},
    };
    for (const Corner& k : corners)
        for (int i = 0; i <= segments; ++i) {
            // The segment count divides here, so it must be at least 1, which CornerSegments
            // guarantees. With a zero radius the points of a corner coincide, but their number
            // stays the same.
            float t = k.start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(segments);
            out.push_back({k.centre.x + std::cos(t) * radius.x, k.centre.y + std::sin(t) * radius.y});
        }
}

// The outline of the command's shape grown by `grow` (negative shrinks) on each axis.
struct ShapeOutline {
    Rect rect;
    float radius;
    int segments;
    void Path(Vec2 grow, std::vector<Vec2>& out) const {
        Rect g{rect.x - grow.x, rect.y - grow.y, rect.w + 2 * grow.x, rect.h + 2 * grow.y};
        Vec2 rad{0, 0};
        // Radius and edge move by the same offset, so the arcs stay concentric. An inset larger
        // than the radius leaves a sharp corner: radius 4 with grow -6 gives 0. A square corner
        // stays square when grown.
        if (radius > 0) rad = {std::max(0.f, radius + grow.x), std::max(0.f, radius + grow.y)};
        RoundedPath(g, rad, segments, out);
    }
};

int AddRing(LocalMesh& m, const std::vector<Vec2>& path, float coverage) {
    int first = static_cast<int>(m.v.size());
    for (Vec2 p : path) m.Add(p, coverage);
    return first;
}

// Joins two closed rings of n points, starting at vertices a and b, with two triangles per step;
// the modulo closes the loop. Both rings need the same count and starting corner.
void Strip(LocalMesh& m, int a, int b, int n) {
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        for (int k : {a + i, a + j, b + j, a + i, b + j, b + i}) m.idx.push_back(k);
    }
}

// How much of a band `width` wide survives a feather of half-width f on each side.
float BandCoverage(float width, float f) { return f > 0 ? std::min(1.f, width / (2 * f)) : 1.f; }

void BuildFill(const ShapeOutline& o, Vec2 feather, LocalMesh& m) {
    thread_local std::vector<Vec2> path;
    // A shape thinner than the feather cannot reach full coverage; fade it instead of vanishing.
    Vec2 inset{std::min(feather.x, o.rect.w / 2), std::min(feather.y, o.rect.h / 2)};
    // In local units, a bar 0.25 wide and 10 high with a half-feather of 0.5 gets 0.25 * 1 = 0.25
    // coverage.
    float coverage = BandCoverage(o.rect.w, feather.x) * BandCoverage(o.rect.h, feather.y);
    o.Path({-inset.x, -inset.y}, path);
    int n = static_cast<int>(path.size());
    // The outline is convex, so a fan from its centre covers it without overlap.
    int centre = m.Add(o.rect.Center(), coverage);
    int inner = AddRing(m, path, coverage);
    for (int i = 0; i < n; ++i) {
        m.idx.push_back(centre);
        m.idx.push_back(inner + i);
        m.idx.push_back(inner + (i + 1) % n);
    }
    // Both feather axes come from the same half-width, so they are zero together and testing x is
    // enough.
    if (feather.x <= 0) return;
    o.Path(feather, path);
    int outer = AddRing(m, path, 0);
    Strip(m, inner, outer, n);
}

void BuildRing(const ShapeOutline& o, float width, Vec2 feather, LocalMesh& m) {
    thread_local std::vector<Vec2> path;
    float limit = std::min(o.rect.w, o.rect.h) / 2;
    // Offsets inwards from the outer edge, per axis: the solid band sits between b and c.
    Vec2 b{std::min(feather.x, width / 2), std::min(feather.y, width / 2)};
    // With width 3 and feather 0.5, b is 0.5, c is 2.5 and d is 3.5. A band narrower than its two
    // feathers puts b and c together on its middle line, and the limit keeps d from crossing the
    // centre of the shape.
    Vec2 c{std::max(width - feather.x, width / 2), std::max(width - feather.y, width / 2)};
    Vec2 d{std::min(width + feather.x, limit), std::min(width + feather.y, limit)};
    float coverage = BandCoverage(width, feather.x) * BandCoverage(width, feather.y);
    o.Path({-b.x, -b.y}, path);
    int n = static_cast<int>(path.size());
    int rb = AddRing(m, path, coverage);
    o.Path({-c.x, -c.y}, path);
    int rc = AddRing(m, path, coverage);
    Strip(m, rb, rc, n);
    if (feather.x <= 0) return;
    o.Path(feather, path);
    int ra = AddRing(m, path, 0);
    o.Path({-d.x, -d.y}, path);
    int rd = AddRing(m, path, 0);
    Strip(m, ra, rb, n);
    Strip(m, rc, rd, n);
}

// Gives the regions a partial fill keeps, growing from the left or from the bottom for the
// straight methods. An empty list means no clipping at all, not an empty shape.
std::vector<Region> FillRegions(const DrawCommand& c) {
    const Rect& r = c.rect;
    float a = c.fillAmount;
    switch (c.fill) {
        case FillMethod::Horizontal: return {{{{1, 0}, r.x + r.w * a}}};
        case FillMethod::Vertical: return {{{{0, 1}, r.y + r.h * a}}};
        case FillMethod::Radial360: {
            // Clockwise from 12 o'clock, cut into wedges of at most a quarter turn so each is convex.
            Vec2 o = r.Center();
            float total = a * 2 * kPi;
            // The small subtraction stops rounding error from adding a wedge at exact quarter
            // turns. An amount of 0.3 is 1.2 quarters, hence two wedges of 54 degrees.
            int parts = std::max(1, static_cast<int>(std::ceil(total / (kPi / 2) - 1e-4f)));
            std::vector<Region> out;
            for (int i = 0; i < parts; ++i) {
                float t0 = total * static_cast<float>(i) / static_cast<float>(parts);
                float t1 = total * static_cast<float>(i + 1) / static_cast<float>(parts);
                Vec2 d0{std::sin(t0), std::cos(t0)}, d1{std::sin(t1), std::cos(t1)};
                // The normals point out of the wedge on either side. For the first quarter, n0 is
                // (-1, 0) and n1 is (0, -1), which keeps what lies right of and above the centre.
                Vec2 n0{-d0.y, d0.x}, n1{d1.y, -d1.x};
                out.push_back({{n0, n0.x * o.x + n0.y * o.y}, {n1, n1.x * o.x + n1.y * o.y}});
            }
            return out;
        }
        case FillMethod::None: break;
    }
    return {};
}

// Cuts a convex polygon by one line, leaving the result in `poly` and the old points in `scratch`,
// which must be a different vector.
void ClipPolygon(std::vector<LocalVertex>& poly, const HalfPlane& h, std::vector<LocalVertex>& scratch) {
    scratch.clear();
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const LocalVertex& a = poly[i];
        const LocalVertex& b = poly[(i + 1) % n];
        float da = h.n.x * a.p.x + h.n.y * a.p.y - h.c;
        float db = h.n.x * b.p.x + h.n.y * b.p.y - h.c;
        if (da <= 0) scratch.push_back(a);
        // Strict signs here, because a point exactly on the line was already kept above and would
        // otherwise appear twice. Distances -1 and 3 give t = 0.25; coverage is interpolated too,
        // so a cut feather fades as before.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            float t = da / (da - db);
            scratch.push_back({Vec2::Lerp(a.p, b.p, t), a.coverage + (b.coverage - a.coverage) * t});
        }
    }
    poly.swap(scratch);
}

// Finishes vertices for one command. It holds references, so the command and the output must
// outlive it, and the rectangle must have a non-zero size because Emit divides by it.
class Emitter {
public:
    Emitter(const DrawCommand& c, float sample, Triangles& out) : c_(c), sample_(sample), out_(out) {
        // A mirrored picture has a negative uv size; ordering the ends keeps the later clamps
        // valid, as std::clamp needs low <= high.
        auto span = [](float a, float b, float& lo, float& hi) {
            lo = std::clamp(std::min(a, b), 0.f, 1.f);
            hi = std::clamp(std::max(a, b), 0.f, 1.f);
        };
        span(c.uv.x, c.uv.x + c.uv.w, uMin_, uMax_);
        span(c.uv.y, c.uv.y + c.uv.h, vMin_, vMax_);
    }
    int Emit(const LocalVertex& lv) {
        const Rect& r = c_.rect;
        Color col = c_.color;
        if (c_.gradient) col = Color::Lerp(c_.color, c_.color2, std::clamp((r.yMax() - lv.p.y) / r.h, 0.f, 1.f));
        col.a *= lv.coverage;
        // Texture v runs down from the top edge while local y runs up.
        Vec2 uv{c_.uv.x + (lv.p.x - r.x) / r.w * c_.uv.w, c_.uv.y + (r.yMax() - lv.p.y) / r.h * c_.uv.h};
        // The feather reaches half a pixel past the picture; it repeats the edge texels there
        // (SDL also refuses coordinates outside the texture).
        uv.x = std::clamp(uv.x, uMin_, uMax_);
        uv.y = std::clamp(uv.y, vMin_, vMax_);
        out_.vertices.push_back({c_.xf.Apply(lv.p) * sample_, col, uv});
        return static_cast<int>(out_.vertices.size()) - 1;
    }

private:
    const DrawCommand& c_;
    float sample_;
    Triangles& out_;
    float uMin_ = 0, uMax_ = 1, vMin_ = 0, vMax_ = 1;
};

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

}  // namespace

Vec2 AxisScales(const Affine& xf) {
    return {std::sqrt(xf.a * xf.a + xf.b * xf.b), std::sqrt(xf.c * xf.c + xf.d * xf.d)};
}

// The root of the area factor, a single scale for uneven transforms: 2 by 8 gives 4. The absolute
// value allows for mirroring.
float PixelScale(const Affine& xf) { return std::sqrt(std::fabs(xf.a * xf.d - xf.b * xf.c)); }

int CornerSegments(float radiusPixels) {
    if (!(radiusPixels > 0.5f)) return 1;
    constexpr float tolerance = 0.2f;  // pixels between arc and chord
    // The gap between arc and chord is radius * (1 - cos(step / 2)), solved here for the step.
    // Radius 10 gives a step of about 0.4 radians, so 4 segments per quarter.
    float step = 2 * std::acos(std::max(0.f, 1 - tolerance / radiusPixels));
    return std::clamp(static_cast<int>(std::ceil((kPi / 2) / step)), 2, 24);
}

void AddShape(const DrawCommand& c, const Raster& raster, Triangles& out) {
    const Rect& r = c.rect;
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!Finite(r) || !(r.w > 0) || !(r.h > 0)) return;
    if (c.fill != FillMethod::None && !(c.fillAmount > 0)) return;
    Vec2 scale = AxisScales(c.xf) * raster.sample;
    if (!(scale.x > 0) || !(scale.y > 0) || !std::isfinite(scale.x) || !std::isfinite(scale.y)) return;

    float half = std::max(0.f, raster.feather) / 2;  // each side of the true edge, in target pixels
    Vec2 feather{half / scale.x, half / scale.y};
    // Beyond half the shorter side the corner centres would pass each other.
    float radius = std::clamp(c.radius, 0.f, std::min(r.w, r.h) / 2);
    ShapeOutline outline{r, radius, CornerSegments(radius * std::max(scale.x, scale.y))};
    // Scratch buffers live on so a frame of shapes does not allocate for each one.
    thread_local LocalMesh m;
    m.v.clear();
    m.idx.clear();
    // An outline reaching half the shorter side leaves no hole, so the shape is filled instead.
    if (c.outline > 0 && 2 * c.outline < std::min(r.w, r.h)) BuildRing(outline, c.outline, feather, m);
    else BuildFill(outline, feather, m);

    Emitter emit(c, raster.sample, out);
    std::vector<Region> regions = c.fillAmount >= 1 ? std::vector<Region>{} : FillRegions(c);
    if (regions.empty()) {
        int base = static_cast<int>(out.vertices.size());
        for (const LocalVertex& lv : m.v) emit.Emit(lv);
        for (int i : m.idx) out.indices.push_back(base + i);
        return;
    }
    thread_local std::vector<LocalVertex> poly, scratch;
    for (size_t t = 0; t + 2 < m.idx.size(); t += 3)
        for (const Region& region : regions) {
            poly.clear();
            for (size_t k = t; k < t + 3; ++k) poly.push_back(m.v[static_cast<size_t>(m.idx[k])]);
            for (const HalfPlane& h : region) {
                ClipPolygon(poly, h, scratch);
                // Fewer than three points means nothing is left in this region, and further planes
                // can only remove more.
                if (poly.size() < 3) break;
            }
            if (poly.size() < 3) continue;
            // Clipping a triangle by half-planes leaves a convex polygon, so a fan from its first
            // point is enough.
            int first = emit.Emit(poly[0]);
            int prev = emit.Emit(poly[1]);
            for (size_t i = 2; i < poly.size(); ++i) {
                int cur = emit.Emit(poly[i]);
                for (int k : {first, prev, cur}) out.indices.push_back(k);
                prev = cur;
            }
        }
}

void AddQuad(const DrawCommand& c, const Raster& raster, Triangles& out) {
    const Rect& r = c.rect;
    if (!Finite(r) || !(r.w > 0) || !(r.h > 0)) return;
    Emitter emit(c, raster.sample, out);
    int first = emit.Emit({{r.x, r.yMax()}, 1});
    emit.Emit({{r.xMax(), r.yMax()}, 1});
    emit.Emit({{r.xMax(), r.y}, 1});
    emit.Emit({{r.x, r.y}, 1});
    for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(first + i);
}

void AddTextQuad(const DrawCommand& c, float pixelWidth, float pixelHeight, const Raster& raster, Triangles& out) {
    float s = PixelScale(c.xf);
    if (!(pixelWidth > 0) || !(pixelHeight > 0) || !(s > 0) || !std::isfinite(s) || !Finite(c.rect)) return;
    const Rect& r = c.rect;
    // Converts the picture's pixels to local units, so that the transform brings it back to its
    // own size.
    float w = pixelWidth / s, h = pixelHeight / s;
    // Hinting may make the picture a pixel larger than the measured box; only shrink beyond that.
    float k = 1;
    float slack = 1.5f / s;
    // At scale 2, a picture 203 pixels wide is 101.5 units; in a box of 100 it exceeds the 0.75
    // slack and shrinks by about 0.985 if its height fits.
    if (r.w > 0 && r.h > 0 && (w > r.w + slack || h > r.h + slack)) k = std::min(r.w / w, r.h / h);
    w *= k;
    h *= k;
    Vec2 mid = r.Center();
    float x0 = mid.x - w / 2, x1 = mid.x + w / 2, y0 = mid.y - h / 2, y1 = mid.y + h / 2;
    auto base = static_cast<int>(out.vertices.size());
    const Affine& xf = c.xf;
    // True for an even scale with y flipped and no rotation. Only then can the corner be rounded
    // to a whole pixel and the exact picture size used, which keeps glyphs from being smeared by
    // filtering.
    bool upright = xf.b == 0 && xf.c == 0 && xf.a > 0 && std::fabs(xf.a + xf.d) <= 1e-5f * xf.a;
    if (k == 1 && upright) {
        Vec2 tl = xf.Apply({x0, y1});
        float px = std::round(tl.x), py = std::round(tl.y);
        float pw = pixelWidth, ph = pixelHeight;
        out.vertices.push_back({{px, py}, c.color, {0, 0}});
        out.vertices.push_back({{px + pw, py}, c.color, {1, 0}});
        out.vertices.push_back({{px + pw, py + ph}, c.color, {1, 1}});
        out.vertices.push_back({{px, py + ph}, c.color, {0, 1}});
    } else {
        out.vertices.push_back({xf.Apply({x0, y1}), c.color, {0, 0}});
        out.vertices.push_back({xf.Apply({x1, y1}), c.color, {1, 0}});
        out.vertices.push_back({xf.Apply({x1, y0}), c.color, {1, 1}});
        out.vertices.push_back({xf.Apply({x0, y0}), c.color, {0, 1}});
    }
    // Positions were in pixels before supersampling until now; only the vertices added here are
    // scaled.
    for (size_t i = static_cast<size_t>(base); i < out.vertices.size(); ++i)
        out.vertices[i].pos = out.vertices[i].pos * raster.sample;
    for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + i);
}

bool AddMesh(const DrawList& list, const DrawCommand& c, const Raster& raster, Triangles& out) {
    // Summed in 64 bits so that a large start plus count cannot wrap round and pass the check.
    uint64_t vEnd = uint64_t{c.firstVertex} + c.vertexCount, iEnd = uint64_t{c.firstIndex} + c.indexCount;
    if (vEnd > list.vertices.size() || iEnd > list.indices.size()) return false;
    // Indices count from the command's first vertex. All are checked before anything is appended,
    // so a false return leaves `out` unchanged.
    for (uint32_t i = c.firstIndex; i < iEnd; ++i)
        if (list.indices[i] >= c.vertexCount) return false;
    auto base = static_cast<int>(out.vertices.size());
    for (uint32_t i = c.firstVertex; i < vEnd; ++i) {
        const MeshVertex& v = list.vertices[i];
        out.vertices.push_back({c.xf.Apply(v.pos) * raster.sample, v.color, {0, 0}});
    }
    uint32_t whole = c.indexCount - c.indexCount % 3;  // a trailing partial triangle is dropped
    for (uint32_t i = 0; i < whole; ++i) out.indices.push_back(base + static_cast<int>(list.indices[c.firstIndex + i]));
    return true;
}

}  // namespace Engine::Gfx
