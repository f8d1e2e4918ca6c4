/*
 * Measures and wraps text, runs the interactive controls, arranges children inside layout groups,
 * scrolls content, and turns the object tree into draw commands or into the object under a point.
 * UILayout::Rebuild lays out children before their parent, so a group can read the sizes its
 * nested groups have just worked out; Build and Raycast then read the rectangles it left, so
 * layout has to run first. Build goes through the canvases back to front and Raycast front to
 * back, and both skip the same out-of-sight list rows. Canvas coordinates have y pointing up, and
 * one matrix flips them into pixels. Text and LayoutGroup keep their last results beside the
 * inputs that produced them, so a new input must also join those comparisons.
 */
#include "platform/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Tween.h"

namespace Engine {

// ---------------- font metrics ----------------

namespace {
// Fallback metrics that need no font data: the face is ignored and a glyph is taken to be 0.56 of
// the font size wide. Ten glyphs at size 20 measure 10 * 20 * 0.56 = 112 units.
class EstimateMetrics : public FontMetrics {
public:
    float Width(FontFace, float size, const std::string& text) override {
        size_t glyphs = 0;
        // UTF-8 continuation bytes have the top bits 10, so skipping them counts code points
        // instead of bytes: a two-byte letter adds one.
        for (unsigned char ch : text) glyphs += (ch & 0xC0) != 0x80;
        return static_cast<float>(glyphs) * size * 0.56f;
    }
    float LineHeight(FontFace, float size) override { return size * 1.25f; }
};
EstimateMetrics gEstimate;
// Never null: it starts at the fallback and Set swaps a null for the fallback, so Get can
// dereference it unchecked. It does not own its target, which must outlive its use here.
FontMetrics* gMetrics = &gEstimate;

// Reads the sequence length from the lead byte. A stray continuation byte or an invalid lead
// counts as 1, so SplitGlyphs moves forward on any input instead of looping forever.
size_t Utf8Len(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 6) return 2;
    if ((lead >> 4) == 14) return 3;
    if ((lead >> 3) == 30) return 4;
    return 1;
}
std::vector<std::string> SplitGlyphs(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        // The length is cut to the bytes that remain, so a sequence truncated at the end of the
        // string yields a short last piece and i stops exactly at s.size().
        size_t n = std::min(Utf8Len(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Depends on the enumerators running left to right in rows of three, top row first. Value 5 gives
// x = 2 / 2 = 1 and y = 1 - 1 / 2 = 0.5, the middle of the right edge. Reordering the enum would
// break alignment in texts and layout groups alike.
Vec2 AnchorFactor(TextAnchor a) {
    int i = static_cast<int>(a);
    return {(i % 3) / 2.f, 1 - (i / 3) / 2.f};  // x: 0 left .. 1 right; y: 1 top .. 0 bottom
}
}  // namespace

FontMetrics& FontMetrics::Get() { return *gMetrics; }
void FontMetrics::Set(FontMetrics* m) { gMetrics = m ? m : &gEstimate; }

// ---------------- groups and graphics ----------------

float UIRenderer::GroupAlpha(const GameObject* go) {
    // Multiplies the alphas from this object up to its root, so two nested groups at 0.5 give
    // 0.25. DrawTree builds the same product on its way down instead of calling this for each
    // object.
    float a = 1;
    for (const GameObject* g = go; g; g = g->parent())
        if (auto* cg = g->GetComponentByRole<CanvasGroup>(kRoleCanvasGroup)) a *= cg->alpha;
    return a;
}

// The rectangle is lent by pointer for the length of the Draw call. It is cleared afterwards
// because localRect may be a local of the caller, and a kept pointer would dangle.
void UIRenderer::DrawGraphic(Graphic& graphic, const Rect& localRect, DrawList& out, const Affine& toPixels, float alpha) {
    graphic.drawRect_ = &localRect;
    graphic.Draw(out, toPixels, alpha);
    graphic.drawRect_ = nullptr;
}

Affine UIRenderer::CanvasToPixels() {
    float s = Screen::ScaleFactor();
    // The negative y scale and the height offset turn y up into pixel rows counted downwards. With
    // scale 2 and height 1080, canvas point (10, 0) lands on pixel (20, 1080), the bottom edge.
    return {s, 0, 0, -s, 0, static_cast<float>(Screen::height)};
}

void Image::Draw(DrawList& out, const Affine& xf, float alpha) {
    // Comes first because the sprite's size and texture are read further down.
    if (sprite) sprite->EnsureDecoded();
    Rect r = DrawRect();
    if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0) {
        // The aspect is that of the uv part of the sprite, not of the whole sheet it may sit in. A
        // square part in a 200 by 100 rectangle has w / h = 2 > 1, so w becomes 100 and x moves in
        // by 50 to centre it.
        float aspect = static_cast<float>(sprite->width) * sprite->uv.w / (static_cast<float>(sprite->height) * sprite->uv.h);
        float w = r.w, h = r.h;
        if (w / h > aspect) w = h * aspect; else h = w / aspect;
        r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
    }
    // A radius above half the shorter side is cut to it, so a very large corner radius gives fully
    // rounded ends at any size.
    float radius = std::min(cornerRadius, std::min(r.w, r.h) / 2);
    // The shadow is pushed ahead of the image so that it lies beneath. Its alpha also takes in the
    // image's own colour alpha, so fading the image fades the shadow with it.
    if (shadowOffset.x != 0 || shadowOffset.y != 0) {
        DrawCommand s;
        s.kind = DrawCommand::Kind::Rect;
        s.xf = xf;
        s.rect = {r.x + shadowOffset.x, r.y + shadowOffset.y, r.w, r.h};
        s.color = shadowColor;
        s.color.a *= alpha * color.a;
        s.radius = radius;
        out.commands.push_back(std::move(s));
    }
    DrawCommand c;
    // A sprite that has no texture falls back to a plain coloured rectangle.
    c.kind = sprite && sprite->texture ? DrawCommand::Kind::Image : DrawCommand::Kind::Rect;
    c.xf = xf;
    c.rect = r;
    c.color = color;
    c.color.a *= alpha;
    c.radius = radius;
    c.outline = outlineWidth;
    c.gradient = gradient;
    c.color2 = gradientBottom;
    c.color2.a *= alpha;
    if (sprite) {
        c.texture = sprite->texture;
        c.uv = sprite->uv;
    }
    if (type == Type::Filled) {
        c.fill = fillMethod;
        c.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
    }
    if (c.color.a <= 0.001f) return;
    out.commands.push_back(std::move(c));
}

// Measures the text without wrapping: the widest line between newlines, and one line height per
// line. Empty text still counts as one line, and a trailing newline adds another. The result is
// kept until an input differs; the metrics pointer is one of them, so installing other metrics
// forces a new measurement.
Vec2 Text::PreferredSize() const {
    FontMetrics* metrics = &FontMetrics::Get();
    Measured& cached = measured_;
    if (cached.valid && cached.metrics == metrics && cached.text == text && cached.font == font &&
        cached.fontSize == fontSize && cached.lineSpacing == lineSpacing)
        return cached.size;
    auto& m = *metrics;
    float w = 0;
    size_t start = 0;
    int lines = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        // On the last line nl is npos, so nl - start is a huge count, which substr cuts at the end
        // of the text.
        w = std::max(w, m.Width(font, fontSize, text.substr(start, nl - start)));
        ++lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    cached = {true, metrics, text, font, fontSize, lineSpacing,
              {w, m.LineHeight(font, fontSize) * lineSpacing * static_cast<float>(lines)}};
    return cached.size;
}

// Breaks the text at newlines, then at spaces when wrapping is on, and with shrinkToFit repeats
// this at smaller sizes until the result fits. The size finally used comes back in usedSize, and
// the lines are only valid for that size.
std::vector<std::string> Text::Layout(float width, float height, float& usedSize) const {
    auto& m = FontMetrics::Get();
    auto wrapAt = [&](float size) {
        std::vector<std::string> lines;
        size_t start = 0;
        while (true) {
            size_t nl = text.find('\n', start);
            std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            // A paragraph that fits is kept as written, leading spaces included. The word loop
            // below would drop those, because an empty line takes the next word without a space
            // before it.
            if (!wrap || m.Width(font, size, para) <= width) lines.push_back(para);
            else {
                std::string line;
                size_t pos = 0;
                // pos may equal para.size() after a trailing space; substr then gives an empty
                // word, and the missing next space ends the loop.
                while (pos <= para.size()) {
                    size_t sp = para.find(' ', pos);
                    std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
                    std::string trial = line.empty() ? word : line + " " + word;
                    // Greedy filling: at 5.6 units per glyph and a width of 30, "aa bb" (28) stays
                    // together and "cc" would make 44.8, so it starts a new line. A word is never
                    // tested while the line is empty, so one that is too wide gets a line of its
                    // own and overflows.
                    if (!line.empty() && m.Width(font, size, trial) > width) {
                        lines.push_back(line);
                        line = word;
                    } else line = trial;
                    if (sp == std::string::npos) break;
                    pos = sp + 1;
                }
                lines.push_back(line);
            }
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        return lines;
    };
    float size = fontSize;
    auto lines = wrapAt(size);
    if (shrinkToFit) {
        auto fits = [&](const std::vector<std::string>& ls, float sz) {
            // The half unit of slack, here and on the width, keeps tiny rounding differences from
            // costing a whole shrink step.
            if (m.LineHeight(font, sz) * lineSpacing * static_cast<float>(ls.size()) > height + 0.5f) return false;
            for (auto& l : ls)
                if (m.Width(font, sz, l) > width + 0.5f) return false;
            return true;
        };
        // Each step takes 8 percent off, such as 40, 36.8, 33.9, and wraps again because a smaller
        // size can need fewer lines. The loop stops at minFontSize even if the text still does not
        // fit.
        while (size > minFontSize && !fits(lines, size)) {
            size = std::max(minFontSize, size * 0.92f);
            lines = wrapAt(size);
        }
    }
    usedSize = size;
    return lines;
}

const Text::Shaped& Text::ShapedFor(float width, float height) const {
    // Texts mostly stay as they are from frame to frame: their lines and widths are worked out
    // again only when something they depend on changed.
    FontMetrics* metrics = &FontMetrics::Get();
    // The caller gets a reference into this cache, so the next call with other inputs overwrites
    // what it sees.
    Shaped& c = shaped_;
    // With explicit glyph positions each glyph counts as a line and nothing is wrapped or shrunk.
    // The box and the wrapping settings then have no effect, so the comparison below leaves them
    // out.
    bool glyphs = !glyphPositions.empty();
    if (c.valid && c.metrics == metrics && c.text == text && c.font == font && c.fontSize == fontSize &&
        c.glyphs == glyphs &&
        (glyphs || (c.width == width && c.height == height && c.wrap == wrap && c.shrinkToFit == shrinkToFit &&
                    c.minFontSize == minFontSize && c.lineSpacing == lineSpacing)))
        return c;
    auto& m = *metrics;
    c.valid = true;
    c.metrics = metrics;
    c.text = text;
    c.font = font;
    c.fontSize = fontSize;
    c.glyphs = glyphs;
    c.width = width;
    c.height = height;
    c.wrap = wrap;
    c.shrinkToFit = shrinkToFit;
    c.minFontSize = minFontSize;
    c.lineSpacing = lineSpacing;
    c.widths.clear();
    if (glyphs) {
        c.lines = SplitGlyphs(text);
        c.usedSize = fontSize;
        for (auto& g : c.lines) c.widths.push_back(m.Width(font, fontSize, g));
    } else {
        // Layout fills in usedSize, which the widths and the line height below are measured with,
        // so it has to run before them. widths stays parallel to lines in both branches.
        c.lines = Layout(width, height, c.usedSize);
        for (auto& l : c.lines) c.widths.push_back(l.empty() ? 0.f : m.Width(font, c.usedSize, l));
    }
    c.lineHeight = m.LineHeight(font, c.usedSize);
    return c;
}

void Text::Draw(DrawList& out, const Affine& xf, float alpha) {
    if (text.empty()) return;
    Color c = color;
    c.a *= alpha;
    if (c.a <= 0.001f) return;
    Rect r = DrawRect();
    const Shaped& shaped = ShapedFor(r.w, r.h);
    if (!glyphPositions.empty()) {
        float lh = shaped.lineHeight;
        // Stops at the shorter of the two lists, so glyphs without a position are not drawn. A
        // position marks the centre of its glyph, hence the half width and half height taken off
        // below.
        for (size_t i = 0; i < shaped.lines.size() && i < glyphPositions.size(); ++i) {
            float w = shaped.widths[i];
            DrawCommand d;
            d.kind = DrawCommand::Kind::Text;
            d.xf = xf;
            d.rect = {glyphPositions[i].x - w / 2, glyphPositions[i].y - lh / 2, w, lh};
            d.color = c;
            d.text = shaped.lines[i];
            d.font = font;
            d.fontSize = fontSize;
            out.commands.push_back(std::move(d));
        }
        return;
    }
    float size = shaped.usedSize;
    const auto& lines = shaped.lines;
    // lineSpacing stretches the step from line to line, while the box of each line keeps the plain
    // line height.
    float lh = shaped.lineHeight * lineSpacing;
    float total = lh * static_cast<float>(lines.size());
    Vec2 f = AnchorFactor(alignment);
    // Top of the block, y up.
    float top = r.y + r.h - (r.h - total) * (1 - f.y);
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing but keeps its slot, because y is worked out from i.
        if (lines[i].empty()) continue;
        float w = shaped.widths[i];
        DrawCommand d;
        d.kind = DrawCommand::Kind::Text;
        d.xf = xf;
        // The line box is centred in its slot. For a box 100 high, centred, with one line of
        // height 20 and spacing 1.5: lh is 30, top is 100 - 70 * 0.5 = 65, and y is 65 - 30 + 5 =
        // 40, so the line covers 40 to 60.
        float y = top - lh * static_cast<float>(i + 1) + (lh - shaped.lineHeight) / 2;
        d.rect = {r.x + (r.w - w) * f.x, y, w, shaped.lineHeight};
        d.color = c;
        d.text = lines[i];
        d.font = font;
        d.fontSize = size;
        out.commands.push_back(std::move(d));
    }
}

// Adds a quad of two triangles along the segment. n is the perpendicular at half the width: from
// (0, 0) to (10, 0) with width 4 it is (0, 2), so the corners lie 2 above and 2 below. A
// zero-length line is dropped, as it has no direction and would divide by zero.
void MeshGraphic::AddLine(Vec2 a, Vec2 b, float width, Color c) {
    Vec2 d = b - a;
    float len = d.Length();
    if (len <= 0) return;
    Vec2 n{-d.y / len * width / 2, d.x / len * width / 2};
    // Indices count from the vertices already present, so base must be taken before any are
    // pushed.
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a + n, c});
    vertices.push_back({b + n, c});
    vertices.push_back({b - n, c});
    vertices.push_back({a - n, c});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

// Builds a fan around the centre, with segments + 1 vertices and 3 * segments indices.
void MeshGraphic::AddCircle(Vec2 centre, float radius, Color c, int segments) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({centre, c});
    for (int i = 0; i < segments; ++i) {
        float t = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        vertices.push_back({centre + Vec2{std::cos(t), std::sin(t)} * radius, c});
    }
    for (int i = 0; i < segments; ++i) {
        indices.push_back(base);
        indices.push_back(base + 1 + static_cast<uint32_t>(i));
        // The modulo closes the ring: with 4 segments the last triangle is base, base + 4, base +
        // 1.
        indices.push_back(base + 1 + static_cast<uint32_t>((i + 1) % segments));
    }
}

void MeshGraphic::Draw(DrawList& out, const Affine& xf, float alpha) {
    if (vertices.empty() || indices.empty()) return;
    DrawCommand d;
    d.kind = DrawCommand::Kind::Mesh;
    d.xf = xf;
    d.firstVertex = static_cast<uint32_t>(out.vertices.size());
    d.vertexCount = static_cast<uint32_t>(vertices.size());
    // The indices are appended unshifted, so they stay relative to this mesh's first vertex;
    // whoever draws the command has to add firstVertex.
    d.firstIndex = static_cast<uint32_t>(out.indices.size());
    d.indexCount = static_cast<uint32_t>(indices.size());
    // Taken by copy, so the tint and alpha go into the draw list and the mesh keeps its own
    // colours for the next frame.
    for (auto v : vertices) {
        v.color.r *= color.r;
        v.color.g *= color.g;
        v.color.b *= color.b;
        v.color.a *= color.a * alpha;
        out.vertices.push_back(v);
    }
    out.indices.insert(out.indices.end(), indices.begin(), indices.end());
    out.commands.push_back(std::move(d));
}

// ---------------- controls ----------------

bool Selectable::IsInteractable() const {
    // The control's own flag comes first, then every CanvasGroup from its object up to the root; a
    // single group switched off disables all controls below it.
    if (!interactable) return false;
    for (const GameObject* g = gameObject(); g; g = g->parent())
        if (auto* cg = g->GetComponentByRole<CanvasGroup>(kRoleCanvasGroup); cg && !cg->interactable) return false;
    return true;
}

void Selectable::OnDisable() {
    // Keeps the selection from staying on a control that no longer takes input.
    if (EventSystem::currentSelected() == gameObject()) EventSystem::SetSelected(nullptr);
}

std::unique_ptr<Component> Button::Clone() const {
    auto copy = std::make_unique<Button>(*this);
    // The copy constructor brings the listeners along, so they are removed; whoever clones a
    // button has to attach its own. held_ is reset too, as otherwise a copy made during a press
    // would ignore its first OnPointerDown.
    copy->onClick.RemoveAllListeners();
    copy->held_ = false;
    return copy;
}

void Button::OnPointerDown(PointerEventData&) {
    // The held_ test keeps a second press from recording the already shrunken scale as the rest
    // scale.
    if (!IsInteractable() || held_) return;
    held_ = true;
    restScale_ = rect().localScale;
    Tween::Cancel(gameObject());
    Tween::Scale(gameObject(), restScale_, restScale_ * pressScale, 0.06f).SetUnscaled();
}

void Button::OnPointerUp(PointerEventData&) {
    // Interactability is not asked here: a button disabled during the press must still return to
    // its rest scale. The tween starts from the current scale because the shrinking may not have
    // finished.
    if (!held_) return;
    held_ = false;
    Tween::Cancel(gameObject());
    Tween::Scale(gameObject(), rect().localScale, restScale_, 0.12f).SetEase(Ease::OutBack).SetUnscaled();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    // Clicks and direct calls from code both pass through this check, so a disabled button does
    // not fire either way.
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Toggle::Awake() {
    track_ = GetComponent<Image>();
    // Track and knob are created only when missing, so an object that already has them, such as
    // one styled beforehand, keeps its own.
    if (!track_) {
        auto* img = gameObject()->AddComponent<Image>(offColor, 1000);
        track_ = img;
    }
    if (!gameObject()->Find("Knob")) {
        GameObject* k = GameObject::Create("Knob", gameObject());
        auto* img = k->AddComponent<Image>(Color::White(), 1000);
        // With the knob out of hit testing, a point on it falls through to the track behind, so
        // the toggle's object is the one hit.
        img->raycastTarget = false;
        img->shadowOffset = {0, -4};
        // Anchored to the middle of the left edge, which is what lets Place give x as a distance
        // from that edge.
        k->rect.anchorMin = {0, 0.5f};
        k->rect.anchorMax = {0, 0.5f};
    }
    knob_ = gameObject()->Find("Knob");
    Place(false);
}

void Toggle::Place(bool animate) {
    if (!knob_) return;
    Vec2 s = gameObject()->Size();
    // The knob keeps a margin of 6 on every side. On a 100 by 60 track d is 48, and x is 6 + 24 =
    // 30 when off and 100 - 6 - 24 = 70 when on.
    float d = s.y - 12;
    knob_->rect.sizeDelta = {d, d};
    float x = isOn_ ? s.x - 6 - d / 2 : 6 + d / 2;
    // A slide still running would go on writing the position and undo the one set here.
    Tween::Cancel(knob_.get());
    if (animate) Tween::MoveTo(knob_.get(), {x, 0}, 0.15f).SetEase(Ease::OutCubic).SetUnscaled();
    else knob_->rect.anchoredPosition = {x, 0};
    if (track_) {
        Color to = isOn_ ? onColor : offColor;
        if (animate) Tween::ColorOf(track_.get(), track_->color, to, 0.15f).SetUnscaled();
        else track_->color = to;
    }
}

void Toggle::SetIsOn(bool on, bool animate) {
    if (on == isOn_) return;
    // The state is stored before the event goes out, so listeners that query the toggle see the
    // new value. Setting the state it already has ends above without an event.
    isOn_ = on;
    Place(animate);
    onValueChanged.Invoke(on);
}

// Unlike SetIsOn it has no early return: it places the knob again even if the state is unchanged,
// and it never raises the event.
void Toggle::SetIsOnWithoutNotify(bool on, bool animate) {
    isOn_ = on;
    Place(animate);
}

void Slider::SetValue(float v) {
    // std::clamp needs minValue <= maxValue. An unchanged value returns below, so a listener that
    // sets the same value again does not recurse without end.
    v = std::clamp(v, minValue, maxValue);
    if (v == value_) return;
    value_ = v;
    Refresh();
    onValueChanged.Invoke(v);
}

void Slider::Refresh() {
    // An empty range gives 0 instead of a division by zero. With a range of 0 to 10 and a value of
    // 2.5, t is 0.25.
    float t = maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
    if (fill) {
        fill->rect.anchorMin = {0, 0};
        // The anchors alone size the fill as the fraction t of its parent's width, so the offsets
        // are zeroed and it follows a resize without another Refresh.
        fill->rect.anchorMax = {t, 1};
        fill->rect.sizeDelta = {0, 0};
        fill->rect.anchoredPosition = {0, 0};
    }
    if (handle) {
        handle->rect.anchorMin = handle->rect.anchorMax = {t, 0.5f};
        handle->rect.anchoredPosition = {0, 0};
    }
}

void Slider::FromPointer(Vec2 p) {
    // Going through the inverse world matrix makes this work for scaled or rotated sliders too.
    // Taking off r.x then measures from the left edge wherever the pivot is.
    Vec2 local = gameObject()->WorldMatrix().Inverse().Apply(p);
    Rect r = gameObject()->LocalRect();
    float t = r.w > 0 ? std::clamp((local.x - r.x) / r.w, 0.f, 1.f) : 0;
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e.position);
}
void Slider::Update() {
    if (EventSystem::currentSelected() != gameObject() || !IsInteractable()) return;
    // One key press moves a tenth of the range, so 5 on a slider from 0 to 50; SetValue clamps at
    // the ends.
    float step = (maxValue - minValue) / 10;
    if (Input::GetKeyDown(Key::Left)) SetValue(value_ - step);
    if (Input::GetKeyDown(Key::Right)) SetValue(value_ + step);
}

// ---------------- layout ----------------

const std::vector<GameObject*>& LayoutGroup::LayoutChildren() const {
    // Kept from pass to pass: layout runs every frame.
    std::vector<GameObject*>& out = layoutChildren_;
    // The vector is shared by all calls on this group, so a reference from an earlier call shows
    // the new contents after this one.
    out.clear();
    for (auto& ch : gameObject()->children()) {
        if (!ch->activeSelf() || ch->destroyRequested) continue;
        if (ch->roles() & kRoleLayoutElement)
            if (auto* le = ch->GetComponentByRole<LayoutElement>(kRoleLayoutElement); le && le->ignoreLayout) continue;
        out.push_back(ch.get());
    }
    return out;
}

Vec2 LayoutGroup::PreferredOf(GameObject* go) { return PreferredOf(go, go->ParentSize()); }

Vec2 LayoutGroup::PreferredOf(GameObject* go, Vec2 parentSize) {
    // The object's current size is only the starting point. A layout group's preferredSize or a
    // fitted text's measure replaces it, and a LayoutElement has the last word on each axis where
    // its value is not negative: width 200 and height -1 override the width alone. A nested
    // group's preferredSize dates from its last arrangement, which is why children are laid out
    // first.
    Vec2 size = go->SizeIn(parentSize);
    uint32_t roles = go->roles();
    if (auto* lg = go->GetComponentByRole<LayoutGroup>(kRoleLayoutGroup)) size = lg->preferredSize;
    else if ((roles & kRoleFitter) && (roles & kRoleGraphic))
        if (auto* t = go->GetComponent<Text>()) size = t->PreferredSize();
    if (auto* le = go->GetComponentByRole<LayoutElement>(kRoleLayoutElement)) {
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

bool LayoutGroup::Settings::operator==(const Settings& o) const {
    // Only the first count values were filled in by Add, so the rest are not compared.
    if (count != o.count || childSizes != o.childSizes) return false;
    for (size_t i = 0; i < count; ++i)
        if (values[i] != o.values[i]) return false;
    return true;
}

void LayoutGroup::DescribeBaseSettings(Settings& out) const {
    // Settings are compared by position, so the order must be the same on each call. A field that
    // influences the arrangement but is not added here or in an override would let a stale layout
    // pass as current.
    for (float v : {padding.left, padding.right, padding.top, padding.bottom, spacing}) out.Add(v);
    out.Add(static_cast<float>(childAlignment));
}

bool HorizontalOrVerticalLayoutGroup::DescribeSettings(Settings& out) const {
    // Returning true tells ArrangeIfChanged that the list is complete and the group may be skipped
    // when nothing differs.
    DescribeBaseSettings(out);
    for (bool flag : {controlChildWidth, controlChildHeight, forceExpandWidth, forceExpandHeight}) out.Add(flag ? 1.f : 0.f);
    return true;
}

bool GridLayoutGroup::DescribeSettings(Settings& out) const {
    DescribeBaseSettings(out);
    for (float v : {cellSize.x, cellSize.y, cellSpacing.x, cellSpacing.y}) out.Add(v);
    out.Add(static_cast<float>(constraint));
    out.Add(static_cast<float>(constraintCount));
    out.childSizes = false;  // every cell has the cell size
    return true;
}

// Takes a snapshot of the current inputs into pending_ and compares it with last_. Filling
// pending_ is a side effect that ArrangeIfChanged relies on, whatever the answer.
bool LayoutGroup::MatchesLastArrangement(Vec2 ownSize) {
    Arrangement& next = pending_;
    next.settings = Settings{};
    next.valid = DescribeSettings(next.settings);
    if (!next.valid) return false;
    next.ownSize = ownSize;
    const auto& kids = LayoutChildren();
    next.children.resize(kids.size());
    for (size_t i = 0; i < kids.size(); ++i) {
        GameObject* kid = kids[i];
        PlacedChild& placed = next.children[i];
        placed.child = kid;
        placed.pivot = kid->rect.pivot;
        if (next.settings.childSizes) {
            placed.preferred = PreferredOf(kid, ownSize);
            auto* element = kid->GetComponentByRole<LayoutElement>(kRoleLayoutElement);
            placed.flexible = element ? Vec2{element->flexibleWidth, element->flexibleHeight} : Vec2{-1, -1};
        }
    }
    const Arrangement& was = last_;
    // preferredSize is an output, compared so that a value overwritten from outside leads to a new
    // arrangement.
    if (!was.valid || was.ownSize != ownSize || !(was.settings == next.settings) || was.preferredSize != preferredSize ||
        was.children.size() != next.children.size())
        return false;
    const Vec2 topLeft{0, 1};
    for (size_t i = 0; i < next.children.size(); ++i) {
        const PlacedChild& a = was.children[i];
        const PlacedChild& b = next.children[i];
        // The child's present rectangle is checked against what the last arrangement wrote, so a
        // child moved or resized by other code is put back in place. The top-left anchor is the
        // one Place sets.
        const RectTransform& r = b.child->rect;
        if (a.child != b.child || a.pivot != b.pivot || a.preferred != b.preferred || a.flexible != b.flexible ||
            r.anchorMin != topLeft || r.anchorMax != topLeft || r.sizeDelta != a.sizeDelta ||
            r.anchoredPosition != a.anchoredPosition)
            return false;
    }
    return true;
}

bool LayoutGroup::ArrangeIfChanged(Vec2 ownSize) {
    // The comparison stands first on purpose: it must run even when incremental layout is off,
    // because it fills the pending_ record that is stored below.
    if (MatchesLastArrangement(ownSize) && UILayout::incremental()) return false;
    Arrange();
    ++arrangements_;
    // Only a group that lists its settings can be skipped; the others need no record.
    if (!pending_.valid) {
        last_.valid = false;
        return true;
    }
    // Swapping lets both records keep their buffers. The positions are read after Arrange because
    // it is Arrange that writes them.
    std::swap(last_, pending_);
    last_.preferredSize = preferredSize;
    for (PlacedChild& placed : last_.children) {
        placed.sizeDelta = placed.child->rect.sizeDelta;
        placed.anchoredPosition = placed.child->rect.anchoredPosition;
    }
    return true;
}

// Converts a top-left position with y down into anchored coordinates with y up. For x 10, yFromTop
// 20, size 100 by 40 and a centred pivot, anchoredPosition is (60, -40).
void LayoutGroup::Place(GameObject* child, float x, float yFromTop, float w, float h) {
    // Anchor the child to the top-left of this rectangle and place its pivot.
    child->rect.anchorMin = child->rect.anchorMax = {0, 1};
    child->rect.sizeDelta = {w, h};
    child->rect.anchoredPosition = {x + w * child->rect.pivot.x, -yFromTop - h * (1 - child->rect.pivot.y)};
}

// Lays out rows and columns with the same steps: collect the preferred sizes, share out spare room
// along the main axis, then place the children one after another. With an inner width of 300, two
// children of 100 and spacing 20, 80 units are spare: expanding gives each child 40, while
// flexible widths 1 and 3 give 20 and 60.
void HorizontalOrVerticalLayoutGroup::ArrangeAxis(bool vertical) {
    const auto& kids = LayoutChildren();
    Vec2 own = gameObject()->Size();
    float innerW = own.x - padding.left - padding.right;
    float innerH = own.y - padding.top - padding.bottom;
    std::vector<Vec2> sizes;
    float mainTotal = 0, crossMax = 0;
    for (auto* k : kids) {
        Vec2 p = PreferredOf(k, own);
        if (vertical) {
            if (controlChildWidth && forceExpandWidth) p.x = innerW;
        } else {
            if (controlChildHeight && forceExpandHeight) p.y = innerH;
        }
        sizes.push_back(p);
        mainTotal += vertical ? p.y : p.x;
        crossMax = std::max(crossMax, vertical ? p.x : p.y);
    }
    // The test for empty matters because size() - 1 is unsigned and would wrap to a huge number.
    if (!kids.empty()) mainTotal += spacing * static_cast<float>(kids.size() - 1);
    // Expand along the main axis when asked.
    float room = (vertical ? innerH : innerW) - mainTotal;
    bool expandMain = vertical ? (controlChildHeight && forceExpandHeight) : (controlChildWidth && forceExpandWidth);
    if (expandMain && room > 0 && !kids.empty()) {
        float extra = room / static_cast<float>(kids.size());
        for (auto& s : sizes) (vertical ? s.y : s.x) += extra;
        mainTotal += room;
    } else if (room > 0) {
        // Children with a flexible size share what is left over, in proportion to it.
        std::vector<float> flexible;
        float flexibleTotal = 0;
        for (auto* k : kids) {
            auto* element = k->GetComponentByRole<LayoutElement>(kRoleLayoutElement);
            // Negative means not set and counts as 0, so such a child takes no share and cannot
            // reduce the total.
            float f = element ? std::max(0.f, vertical ? element->flexibleHeight : element->flexibleWidth) : 0.f;
            flexible.push_back(f);
            flexibleTotal += f;
        }
        if (flexibleTotal > 0) {
            for (size_t i = 0; i < kids.size(); ++i) (vertical ? sizes[i].y : sizes[i].x) += room * flexible[i] / flexibleTotal;
            mainTotal += room;
        }
    }
    Vec2 f = AnchorFactor(childAlignment);
    // The remaining room shifts the whole run according to the alignment. When the children
    // overflow, the room counts as 0 and they start at the padding edge.
    float mainStart = vertical ? padding.top + std::max(0.f, innerH - mainTotal) * (1 - f.y)
                               : padding.left + std::max(0.f, innerW - mainTotal) * f.x;
    float pos = mainStart;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = sizes[i];
        if (vertical) {
            float x = padding.left + (innerW - s.x) * f.x;
            Place(kids[i], x, pos, s.x, s.y);
            pos += s.y + spacing;
        } else {
            float y = padding.top + (innerH - s.y) * (1 - f.y);
            Place(kids[i], pos, y, s.x, s.y);
            pos += s.x + spacing;
        }
    }
    // Read by an enclosing group through PreferredOf and by the fitter in ArrangeOwn. It includes
    // any room shared out above.
    preferredSize = vertical ? Vec2{crossMax + padding.left + padding.right, mainTotal + padding.top + padding.bottom}
                             : Vec2{mainTotal + padding.left + padding.right, crossMax + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange() {
    const auto& kids = LayoutChildren();
    Vec2 own = gameObject()->Size();
    int n = static_cast<int>(kids.size());
    int cols = 1;
    // max(1, ...) keeps the divisions by cols valid for a zero or negative count. A fixed row
    // count is turned into columns by rounding up: 7 children in 3 rows need (7 + 2) / 3 = 3
    // columns.
    if (constraint == Constraint::FixedColumnCount) cols = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount) cols = std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    else {
        float inner = own.x - padding.left - padding.right;
        // n columns have only n - 1 gaps, so one gap is added to the width before dividing: an
        // inner width of 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3.
        cols = std::max(1, static_cast<int>((inner + cellSpacing.x) / (cellSize.x + cellSpacing.x)));
    }
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    // Alignment goes by the columns really filled: 2 children in a 5-column grid are centred as a
    // block of 2.
    int usedCols = std::min(cols, n);
    float gridW = static_cast<float>(usedCols) * cellSize.x + static_cast<float>(std::max(0, usedCols - 1)) * cellSpacing.x;
    float gridH = static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * cellSpacing.y;
    Vec2 f = AnchorFactor(childAlignment);
    float x0 = padding.left + std::max(0.f, own.x - padding.left - padding.right - gridW) * f.x;
    float y0 = padding.top + std::max(0.f, own.y - padding.top - padding.bottom - gridH) * (1 - f.y);
    for (int i = 0; i < n; ++i) {
        // Cells fill row by row, left to right, from the top.
        int r = i / cols, c = i % cols;
        Place(kids[static_cast<size_t>(i)], x0 + static_cast<float>(c) * (cellSize.x + cellSpacing.x),
              y0 + static_cast<float>(r) * (cellSize.y + cellSpacing.y), cellSize.x, cellSize.y);
    }
    preferredSize = {gridW + padding.left + padding.right, gridH + padding.top + padding.bottom};
}

namespace {
// The band of a scrolling list's content, in content units down from its top, inside which
// its rows count as shown: half a view beyond each edge, which also covers a row that an
// animation scales up a little.
struct RowWindow {
    GameObject* content = nullptr;
    float top = 0, bottom = 0;
};

bool RowWindowOf(const GameObject* view, RowWindow& window) {
    auto* scroll = view->GetComponent<ScrollRect>();
    GameObject* content = scroll ? scroll->content : nullptr;
    if (!content || content->parent() != view || !scroll->vertical || scroll->horizontal) return false;
    if (!(content->roles() & kRoleLayoutGroup)) return false;
    const RectTransform& c = content->rect;
    if (c.anchorMin.y != 1 || c.anchorMax.y != 1 || c.pivot.y != 1 || c.localScale != Vec2{1, 1} || c.localRotation != 0)
        return false;
    float height = view->Size().y;
    // For a view 400 high scrolled by 1000 the band runs from 800 to 1600, while 1000 to 1400 is
    // in view.
    window = {content, c.anchoredPosition.y - height / 2, c.anchoredPosition.y + height * 1.5f};
    return true;
}

// Only a row as a layout group places it (held at the content's top-left, unrotated) is judged.
bool RowOutside(const GameObject* row, const RowWindow& window) {
    const RectTransform& r = row->rect;
    if (r.anchorMin != Vec2{0, 1} || r.anchorMax != Vec2{0, 1} || r.localRotation != 0) return false;
    // Undoes the formula in Place: position -40, height 40 and pivot 0.5 give back a top of 20.
    float top = -(r.anchoredPosition.y + r.sizeDelta.y * (1 - r.pivot.y));
    return top + r.sizeDelta.y < window.top || top > window.bottom;
}
}  // namespace

namespace {
// Lays out one object's own group and fitter, its children being done.
void ArrangeOwn(GameObject* go, Vec2 parentSize) {
    uint32_t roles = go->roles();
    if (!(roles & (kRoleLayoutGroup | kRoleFitter))) return;
    // Layout runs over the tree every frame: no cast per component here.
    auto* group = go->GetComponentByRole<LayoutGroup>(kRoleLayoutGroup);
    auto* fitter = go->GetComponentByRole<ContentSizeFitter>(kRoleFitter);
    if (group && group->enabled()) {
        // The size is measured before arranging, since the fitter below works from the difference
        // to it.
        Vec2 before = go->SizeIn(parentSize);
        group->ArrangeIfChanged(before);
        if (fitter && fitter->enabled()) {
            Vec2 p = group->preferredSize;
            // sizeDelta is relative to the anchors, so the difference is added instead of
            // assigning the size: with sizeDelta 50, a size of 150 and a preferred 180, it becomes
            // 80.
            if (fitter->horizontal) go->rect.sizeDelta.x += p.x - before.x;
            if (fitter->vertical) go->rect.sizeDelta.y += p.y - before.y;
            Vec2 after = go->SizeIn(parentSize);
            if (after != before) group->ArrangeIfChanged(after);  // re-place against the new size
        }
    } else if (fitter && fitter->enabled()) {
        if (auto* t = go->GetComponent<Text>()) {
            Vec2 before = go->SizeIn(parentSize);
            Vec2 p = t->PreferredSize();
            if (fitter->horizontal) go->rect.sizeDelta.x += p.x - before.x;
            if (fitter->vertical) go->rect.sizeDelta.y += p.y - before.y;
        }
    }
}

// `parentSize` is the parent's size, handed down so no object measures its chain of parents.
// A child is visited only when it changed (children, activity, components) or holds layout.
void LayoutTree(GameObject* go, Vec2 parentSize) {
    // Returns without clearing the dirty flag, so an inactive object that changed is still due for
    // layout once it becomes active.
    if (!go->activeSelf() || go->destroyRequested) return;
    const Vec2 size = go->SizeIn(parentSize);
    // Tells the parent whether this object or something active beneath it holds layout. The parent
    // uses it on the next pass to skip branches that have neither layout nor changes.
    bool below = (go->roles() & (kRoleLayoutGroup | kRoleFitter)) != 0;
    RowWindow rows;
    bool list = (go->roles() & kRoleScrollRect) && RowWindowOf(go, rows);
    for (auto& ch : go->children()) {
        GameObject* child = ch.get();
        // The content of a list is handled here instead of by recursion, because its rows must be
        // tested against the view's band. Its own group is still arranged over all rows, so
        // skipped rows keep correct positions and the content its full height.
        if (list && child == rows.content && child->activeSelf() && !child->destroyRequested) {
            // Rows out of sight keep their last layout unless they changed since.
            const Vec2 contentSize = child->SizeIn(size);
            for (auto& row : child->children())
                if (row->layoutDirty() || !RowOutside(row.get(), rows)) LayoutTree(row.get(), contentSize);
            ArrangeOwn(child, size);
            child->SetLayoutBelow(true);
            child->ClearLayoutDirty();
            below = true;
        } else {
            if (child->layoutDirty() || child->layoutBelow() || !UILayout::incremental()) LayoutTree(child, size);
            below = below || (child->activeSelf() && child->layoutBelow());
        }
    }
    // Runs after the children because the group reads the sizes they have just settled on.
    ArrangeOwn(go, parentSize);
    go->SetLayoutBelow(below);
    go->ClearLayoutDirty();
}
}  // namespace

void UILayout::Rebuild(GameObject* root) { LayoutTree(root, root->ParentSize()); }
void UILayout::Rebuild() {
    const Vec2 canvas = Screen::CanvasSize();
    for (GameObject* r : World::Roots()) LayoutTree(r, canvas);
}

// ---------------- scrolling ----------------

Vec2 ScrollRect::Limits() const {
    if (!content) return {0, 0};
    Vec2 view = gameObject()->Size(), c = content->Size();
    // How far the content can travel: 1000 high in a view of 400 gives 600, and content smaller
    // than the view gives 0.
    return {std::max(0.f, c.x - view.x), std::max(0.f, c.y - view.y)};
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    // Taking hold of the content stops any glide left from the previous drag.
    velocity_ = {0, 0};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!content) return;
    Vec2 d = e.delta;
    Vec2 lim = Limits();
    Vec2& p = content->rect.anchoredPosition;
    if (vertical) {
        float next = p.y + d.y;
        // Rubber band past the ends.
        if (next < 0 || next > lim.y) next = p.y + d.y * 0.35f;
        p.y = next;
    }
    if (horizontal) {
        float next = p.x + d.x;
        if (next > 0 || next < -lim.x) next = p.x + d.x * 0.35f;
        p.x = next;
    }
    // The floor on dt avoids a division by zero and extreme speeds on very short frames. The blend
    // below averages the new speed with the old, so one jerky frame does not decide the glide.
    float dt = std::max(Time::unscaledDeltaTime, 1 / 240.f);
    velocity_ = Vec2::Lerp(velocity_, Vec2{horizontal ? d.x : 0, vertical ? d.y : 0} * (1 / dt), 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    if (!content || dragging_) return;
    float dt = Time::unscaledDeltaTime;
    Vec2 lim = Limits();
    Vec2& p = content->rect.anchoredPosition;
    p = p + velocity_ * dt;
    // decelerationRate is the share of speed left after one second; raising it to dt makes the
    // slowdown independent of the frame rate.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    if (velocity_.Length() < 5) velocity_ = {0, 0};
    // Pulls an overshot position back by dt * 12 of the gap, which at 60 frames a second is a
    // fifth: 100 past the end becomes 80. The cap of 1 keeps a long frame from jumping over the
    // edge, and the last half unit is snapped so the motion ends.
    auto spring = [&](float& v, float lo, float hi, float& vel) {
        if (v < lo) { v += (lo - v) * std::min(1.f, dt * 12); vel = 0; if (lo - v < 0.5f) v = lo; }
        if (v > hi) { v += (hi - v) * std::min(1.f, dt * 12); vel = 0; if (v - hi < 0.5f) v = hi; }
    };
    if (vertical) spring(p.y, 0, lim.y, velocity_.y);
    if (horizontal) spring(p.x, -lim.x, 0, velocity_.x);
}

ScrollRect* ScrollRect::MakeScrollView(GameObject* view) {
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("Content", view);
    // Full width and held at the top edge, as RowWindowOf requires; rows are skipped only once the
    // content also has a layout group. The height starts at 0, so a fitter or the caller has to
    // set it.
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    content->rect.pivot = {0.5f, 1};
    content->rect.sizeDelta = {0, 0};
    scroll->content = content;
    return scroll;
}

void ScrollRect::SetNormalizedPosition(float v) {
    if (!content) return;
    Vec2 lim = Limits();
    // 1 is the top and 0 the bottom: with a limit of 600, v = 0.25 gives 450. Horizontally 1 is
    // the left end and 0 the right.
    if (vertical) content->rect.anchoredPosition.y = (1 - v) * lim.y;
    if (horizontal) content->rect.anchoredPosition.x = -(1 - v) * lim.x;
    velocity_ = {0, 0};
}

void ScrollRect::ScrollToShow(GameObject* child) {
    if (!content || !child) return;
    Rect view = gameObject()->WorldBounds(), b = child->WorldBounds();
    Vec2 lim = Limits();
    float& y = content->rect.anchoredPosition.y;
    // Raising y moves the content up. A child sticking out above the view therefore lowers y, and
    // one sticking out below raises it, each by just the part that is hidden.
    if (b.yMax() > view.yMax()) y -= b.yMax() - view.yMax();
    if (b.y < view.y) y += view.y - b.y;
    y = std::clamp(y, 0.f, lim.y);
    velocity_ = {0, 0};
}

// ---------------- drawing and hit testing ----------------

std::vector<Canvas*> UIRenderer::SortedCanvases() {
    std::vector<Canvas*> canvases;
    for (GameObject* root : World::Roots())
        if (root->activeSelf())
            if (auto* c = root->GetComponent<Canvas>(); c && c->enabled()) canvases.push_back(c);
    // The stable sort keeps canvases with equal sortingOrder in the order of their roots, so their
    // overlap does not flicker between frames.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

namespace {
// `rows`: this object is a scrolling list's content; its rows well out of sight are skipped.
// `parentSize` is the parent's size, handed down so no object measures its chain of parents.
void DrawTree(GameObject* go, const Affine& parentPx, Vec2 parentSize, float alpha, DrawList& out,
              const Affine& canvasPx, const RowWindow* rows = nullptr) {
    if (!go->activeSelf() || go->destroyRequested) return;
    Affine px = parentPx * go->LocalMatrixIn(parentSize);
    uint32_t roles = go->roles();
    // Components found by role: a cast per component per object would cost more than the drawing.
    if (auto* cg = go->GetComponentByRole<CanvasGroup>(kRoleCanvasGroup)) alpha *= cg->alpha;
    // A nearly invisible object ends its whole branch, since alpha only gets smaller further down.
    if (alpha <= 0.001f) return;
    auto* sel = go->GetComponentByRole<Selectable>(kRoleSelectable);
    // The dimmed alpha is passed on to the children, so a control's label fades along with its
    // background.
    if (sel && !sel->IsInteractable()) alpha *= 0.55f;  // unpressable controls read as dimmed
    Vec2 size = go->SizeIn(parentSize);
    const Rect localRect = go->LocalRectIn(size);
    if (roles & kRoleGraphic)
        for (auto& c : go->components())
            if (c->Roles() & kRoleGraphic)
                if (auto* g = static_cast<Graphic*>(c.get()); g->enabled()) UIRenderer::DrawGraphic(*g, localRect, out, px, alpha);
    if (sel && EventSystem::keyboardMode() && EventSystem::currentSelected() == go) {
        // Focus ring for keyboard play.
        Rect r = localRect;
        float radius = 0;
        // The ring lies 10 units outside the control, so its radius grows by 10 to stay parallel
        // to the corner: 20 becomes 30.
        if (auto* img = go->GetComponent<Image>()) radius = std::min(img->cornerRadius, std::min(r.w, r.h) / 2) + 10;
        DrawCommand ring;
        ring.kind = DrawCommand::Kind::Rect;
        ring.xf = px;
        ring.rect = {r.x - 10, r.y - 10, r.w + 20, r.h + 20};
        ring.color = Color(1, 1, 1, 0.9f * alpha);
        ring.radius = radius;
        ring.outline = 7;
        out.commands.push_back(std::move(ring));
    }
    bool clip = (roles & kRoleRectMask) != 0;
    // Pushed after the object's own graphics, so the mask clips its children and not itself.
    // Nothing between here and the matching pop returns, which keeps the clip stack balanced.
    if (clip) {
        Rect b = go->WorldBounds();
        // The flip turns the top-left in y-up space into the smallest pixel coordinates, so width
        // and height come out positive. The clip is the axis-aligned bounding box, even for a
        // rotated mask.
        Vec2 a = canvasPx.Apply({b.x, b.yMax()}), z = canvasPx.Apply({b.xMax(), b.y});
        DrawCommand c;
        c.kind = DrawCommand::Kind::PushClip;
        c.clip = {a.x, a.y, z.x - a.x, z.y - a.y};
        out.commands.push_back(std::move(c));
    }
    RowWindow window;
    bool list = (roles & kRoleScrollRect) && RowWindowOf(go, window);
    for (auto& ch : go->children()) {
        if (rows && RowOutside(ch.get(), *rows)) continue;
        // The window is handed to the list's content alone, which uses it to judge its direct
        // children; deeper levels get null.
        DrawTree(ch.get(), px, size, alpha, out, canvasPx, list && ch.get() == window.content ? &window : nullptr);
    }
    if (clip) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::PopClip;
        out.commands.push_back(std::move(c));
    }
}

GameObject* HitTree(GameObject* go, Vec2 p, const Affine& parentW, const RowWindow* rows = nullptr) {
    if (!go->activeSelf() || go->destroyRequested) return nullptr;
    uint32_t roles = go->roles();
    if (auto* cg = go->GetComponentByRole<CanvasGroup>(kRoleCanvasGroup); cg && !cg->blocksRaycasts) return nullptr;
    Affine w = parentW * go->LocalMatrix();
    Vec2 local = w.Inverse().Apply(p);
    bool inside = go->LocalRect().Contains(local);
    // Outside a mask the children are clipped away, so they must not be hit. Without a mask,
    // children that reach beyond their parent's rectangle can still be hit.
    if ((roles & kRoleRectMask) && !inside) return nullptr;
    RowWindow window;
    bool list = (roles & kRoleScrollRect) && RowWindowOf(go, window);
    // Last child first and children before their parent, the reverse of the drawing order, so the
    // topmost object wins.
    for (size_t i = go->childCount(); i-- > 0;) {
        GameObject* child = go->GetChild(i);
        if (rows && RowOutside(child, *rows)) continue;
        if (GameObject* hit = HitTree(child, p, w, list && child == window.content ? &window : nullptr)) return hit;
    }
    if (inside && (roles & kRoleGraphic))
        for (auto& c : go->components())
            if (c->Roles() & kRoleGraphic)
                if (auto* g = static_cast<Graphic*>(c.get()); g->enabled() && g->raycastTarget) return go;
    return nullptr;
}
}  // namespace

void UIRenderer::Build(DrawList& out) {
    out.Clear();
    Affine canvasPx = CanvasToPixels();
    for (Canvas* c : SortedCanvases()) DrawTree(c->gameObject(), canvasPx, c->gameObject()->ParentSize(), 1, out, canvasPx);
}

// p is in canvas units, not pixels: the walk starts from the identity matrix instead of
// CanvasToPixels. The result is null when no raycast target lies under the point.
GameObject* UIRenderer::Raycast(Vec2 p) {
    auto canvases = SortedCanvases();
    for (size_t i = canvases.size(); i-- > 0;)
        if (GameObject* hit = HitTree(canvases[i]->gameObject(), p, Affine{})) return hit;
    return nullptr;
}

}  // namespace Engine
