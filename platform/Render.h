#pragma once
// The narrow drawing interface the UI draws through: rectangles (optionally rounded), images,
// text, triangle meshes and clipping, collected into a list that a back end executes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Core.h"

namespace Engine {

// A picture: a back-end texture and the part of it to show.
struct Sprite {
    int texture = 0;  // back-end handle; 0 means none
    int width = 0, height = 0;
    Rect uv{0, 0, 1, 1};
    std::string name;
    // Pictures are decoded on their first draw (headless runs draw only for screenshots); until
    // then this fills in the fields above.
    std::function<void(Sprite&)> decode;
    void EnsureDecoded() {
        if (!decode) return;
        auto make = std::move(decode);
        decode = nullptr;
        make(*this);
    }
};
using SpritePtr = std::shared_ptr<Sprite>;

enum class FontFace { Display, Body, Emoji };

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct MeshVertex {
    Vec2 pos;  // local units
    Color color;
};

struct DrawCommand {
    enum class Kind { Rect, Image, Text, Mesh, PushClip, PopClip };
    Kind kind = Kind::Rect;
    Affine xf;             // local units -> pixels (y down)
    Rect rect;             // local rectangle; for text, the line box
    Color color;
    float radius = 0;      // corner radius, local units
    float outline = 0;     // ring width, local units; 0 fills
    Color color2;          // gradient bottom colour, when gradient
    bool gradient = false;
    int texture = 0;
    Rect uv{0, 0, 1, 1};
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    std::string text;      // one line, UTF-8
    FontFace font = FontFace::Display;
    float fontSize = 0;    // local units
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Mesh
    Rect clip;             // PushClip, pixels (y down)
};

struct DrawList {
    Color clearColor{0.1f, 0.1f, 0.15f, 1};
    std::vector<DrawCommand> commands;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        commands.clear();
        vertices.clear();
        indices.clear();
    }
};

// Font measurement the layout needs; the back end answers from the real fonts.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float Width(FontFace face, float size, const std::string& text) = 0;
    virtual float LineHeight(FontFace face, float size) = 0;
    static FontMetrics& Get();
    static void Set(FontMetrics* m);  // null restores the estimate
};

}  // namespace Engine
