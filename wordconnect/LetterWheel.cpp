/*
 * Turns a drag over a ring of letters into a word and shows how that word was judged. Pointer
 * positions are converted to wheel space, letters within reach join selectedLetterUIs, and
 * listeners get the word as it grows and again on release. LetterWheel passes the letter centres
 * to UILine, which rebuilds its mesh at the next draw. SelectedLetters shows the word in a pill,
 * then fades, shakes or flies it away. Setup comes before any input; afterwards state_ and
 * isAnimatingLetters_ keep dragging and shuffling apart.
 */
#include "wordconnect/LetterWheel.h"

#include <cmath>

#include "platform/Tween.h"
#include "shell/SoundManager.h"
#include "wordconnect/PackColor.h"

namespace WordConnect {

using namespace Engine;

namespace {
constexpr float kPi = 3.14159265358979f;
float Dist(Vec2 a, Vec2 b) { return (a - b).Length(); }
Vec2 Normalized(Vec2 v) {
    float l = v.Length();
    return l > 0 ? Vec2{v.x / l, v.y / l} : Vec2{0, 0};
}
Vec2 Rotate(Vec2 v, float degrees) {
    float r = degrees * kPi / 180.f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The default letter bubble: a white circle with a soft shadow, the pack-coloured selection
// disc and the letter.
void BuildDefaultLetter(GameObject& go) {
    go.rect.sizeDelta = {150, 150};
    auto* bubble = go.AddComponent<Image>(Engine::Color::White(), 1000);
    bubble->shadowOffset = {0, -6};
    bubble->shadowColor = {0, 0, 0, 0.18f};
    GameObject* ind = GameObject::Create("SelectedIndicator", &go);
    ind->rect.Stretch();
    auto* indImg = ind->AddComponent<Image>(Engine::Color::White(), 1000);
    indImg->raycastTarget = false;
    ind->SetActive(false);
    GameObject* t = GameObject::Create("Text", &go);
    t->rect.Stretch();
    auto* text = t->AddComponent<Text>("", 92, Engine::Color{0, 0, 0, 1});
    auto* ui = go.AddComponent<LetterUI>();
    ui->letterText = text;
    ui->selectedIndicator = ind;
}
}  // namespace

// ---------------------------------------------------------------- UILine

void UILine::SetPoints(const std::vector<Vec2>& newPoints) {
    linePoints.clear();
    // Repeated neighbours are dropped, so A, A, B is kept as A, B. The spline divides by the
    // distance between neighbours, and a zero distance would spoil it.
    for (const Vec2& p : newPoints)
        if (linePoints.empty() || !(linePoints.back() == p)) linePoints.push_back(p);
    if (cubicSpline && linePoints.size() > 2) {
        size_t n = linePoints.size();
        if (cubicSplinePoints < static_cast<int>(n)) cubicSplinePoints = static_cast<int>(n);
        std::vector<float> s(n, 0);
        // s is the distance travelled along the straight links: (0, 0), (3, 4), (3, 10) gives 0,
        // 5, 11. It serves as the spline's parameter and rises at each point, since neighbours
        // differ.
        for (size_t i = 1; i < n; ++i) s[i] = s[i - 1] + Dist(linePoints[i], linePoints[i - 1]);
        // Natural cubic spline through (s, v): second derivatives M with M0 = Mn-1 = 0.
        auto fit = [&](auto get) {
            std::vector<float> M(n, 0), a(n, 0), b(n, 0), c(n, 0), d(n, 0);
            for (size_t i = 1; i + 1 < n; ++i) {
                float h0 = s[i] - s[i - 1], h1 = s[i + 1] - s[i];
                a[i] = h0;
                b[i] = 2 * (h0 + h1);
                c[i] = h1;
                d[i] = 6 * ((get(i + 1) - get(i)) / h1 - (get(i) - get(i - 1)) / h0);
            }
            // Thomas algorithm on rows 1..n-2.
            for (size_t i = 2; i + 1 < n; ++i) {
                float m = a[i] / b[i - 1];
                b[i] -= m * c[i - 1];
                d[i] -= m * d[i - 1];
            }
            for (size_t i = n - 2; i >= 1; --i) {
                M[i] = (d[i] - c[i] * M[i + 1]) / b[i];
                if (i == 1) break;
            }
            return M;
        };
        auto xs = [&](size_t i) { return linePoints[i].x; };
        auto ys = [&](size_t i) { return linePoints[i].y; };
        std::vector<float> Mx = fit(xs), My = fit(ys);
        auto eval = [&](const std::vector<float>& M, auto get, float t) {
            // k stops at n - 2, so a t that rounding pushes a little past the end still falls in
            // the last link.
            size_t k = 0;
            while (k + 2 < n && t > s[k + 1]) ++k;
            float h = s[k + 1] - s[k];
            float A = (s[k + 1] - t) / h, B = (t - s[k]) / h;
            return A * get(k) + B * get(k + 1) + ((A * A * A - A) * M[k] + (B * B * B - B) * M[k + 1]) * h * h / 6;
        };
        float total = s[n - 1];
        std::vector<Vec2> samples;
        int count = cubicSplinePoints;
        for (int i = 0; i < count; ++i) {
            float t = count > 1 ? total * static_cast<float>(i) / static_cast<float>(count - 1) : 0;
            samples.push_back({eval(Mx, xs, t), eval(My, ys, t)});
        }
        linePoints = std::move(samples);
    }
    // The mesh is left for Draw, so several calls within one frame cost a single rebuild.
    dirty_ = true;
}

void UILine::AddTriangle(Vec2 a, Vec2 b, Vec2 c) {
    auto base = static_cast<uint32_t>(vertices.size());
    for (Vec2 p : {a, b, c}) vertices.push_back({p, Engine::Color::White()});  // tinted by the graphic colour
    indices.push_back(base);
    indices.push_back(base + 1);
    indices.push_back(base + 2);
}

// Adds a fan around center that sweeps clockwise from half the angle on one side of direction to
// half on the other. With 8 steps and 180 degrees each triangle covers 22.5. Each corner is turned
// from start, not from the one before, so rounding errors do not add up.
void UILine::PopulateCircle(Vec2 center, Vec2 direction, float angle) {
    if (lineRoundness <= 0) return;
    Vec2 start = Rotate(Normalized(direction), angle / 2);
    Vec2 prev = start;
    for (int k = 1; k <= lineRoundness; ++k) {
        Vec2 next = Rotate(start, -(angle / static_cast<float>(lineRoundness)) * static_cast<float>(k));
        AddTriangle(center + prev * thickness, center + next * thickness, center);
        prev = next;
    }
}

// Lays one quad along each link, fills the open wedge at each bend and rounds both ends. Clearing
// comes before the length test, so fewer than two points leave an empty mesh and the line
// disappears.
void UILine::RebuildMesh() {
    dirty_ = false;
    Clear();
    const auto& P = linePoints;
    if (P.size() < 2) return;
    float t = thickness;
    PopulateCircle(P[0], P[0] - P[1], 180);
    bool havePrev = false;
    Vec2 prevDir, prevB, prevC;
    for (size_t i = 0; i + 1 < P.size(); ++i) {
        Vec2 p = P[i], q = P[i + 1];
        if (p == q) continue;
        Vec2 d = Normalized(q - p);
        Vec2 m{d.y, -d.x};  // d turned clockwise by 90 degrees
        // A and B lie left of the direction of travel, C and D right. For d = (1, 0) and t = 14, m
        // is (0, -1), A is 14 above p and D 14 below.
        Vec2 A = p - m * t, B = q - m * t, C = q + m * t, D = p + m * t;
        AddTriangle(A, B, C);
        AddTriangle(C, D, A);
        if (havePrev) {
            float cross = prevDir.x * d.y - prevDir.y * d.x;
            float dot = prevDir.x * d.x + prevDir.y * d.y;
            float alpha = std::atan2(cross, dot) * 180.f / kPi;
            if (alpha != 0) {
                // The gap opens on the outer side of the bend: a left turn leaves it on the right,
                // between D and prevC, a right turn on the left, between prevB and A. Straight
                // links get a round wedge there; a spline's bends are small, so one triangle is
                // enough.
                Vec2 first = alpha < 0 ? prevB : D;
                Vec2 second = alpha < 0 ? A : prevC;
                if (!cubicSpline) PopulateCircle(p, (first + second) * 0.5f - p, std::abs(alpha));
                else AddTriangle(first, second, p);
            }
        }
        havePrev = true;
        prevDir = d;
        prevB = B;
        prevC = C;
    }
    PopulateCircle(P.back(), P.back() - P[P.size() - 2], 180);
}

void UILine::Draw(DrawList& out, const Affine& toPixels, float alpha) {
    if (dirty_) RebuildMesh();
    MeshGraphic::Draw(out, toPixels, alpha);
}

// ---------------------------------------------------------------- LetterWheel

void LetterWheel::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    if (!letterUITemplate.build) letterUITemplate = {"Letter", BuildDefaultLetter};
    GameObject* container = gameObject()->Find("pool_container");
    if (!container) {
        container = GameObject::Create("pool_container", gameObject());
        container->SetActive(false);
    }
    letterUIPool = std::make_unique<ObjectPool>(letterUITemplate, 3, container);
    letterUIs.clear();
    selectedLetterUIs.clear();
    // Canvases here draw in screen space without a camera: nothing to keep.
}

// An exact count wins, otherwise the last row is used: with rows for 3 to 8, 9 letters get the row
// for 8. Null comes back just for an empty table, and callers then leave the size alone and scale
// letters by 1.
const ScaleInfo* LetterWheel::GetScaleInfo(int n) const {
    for (const ScaleInfo& s : scaleInfos)
        if (s.letterCount == n) return &s;
    return scaleInfos.empty() ? nullptr : &scaleInfos.back();
}

// Both lists point at letters taken from the pool, so they are emptied when the letters go back; a
// stale entry would let a spare letter be selected.
void LetterWheel::ResetLetterWheel() {
    if (letterUIPool) letterUIPool->ReturnAll();
    letterUIs.clear();
    selectedLetterUIs.clear();
}

void LetterWheel::Setup(const ActiveLevel& level) {
    if (!initialized_) Initialize();
    const std::string& letters = level.levelData->Letters();
    Engine::Color packColor = PackColor(*level.packInfo);
    // A shuffle still running belongs to the old letters: the new ones are laid out at once.
    if (shuffleAnimation_) StopCoroutine(shuffleAnimation_);
    // The stopped coroutine never reaches the lines that reset these, so it is done here. With the
    // flag left on, or the state not Idle, the Scramble below would return at once and leave the
    // letters unplaced.
    shuffleAnimation_ = 0;
    isAnimatingLetters_ = false;
    ResetLetterWheel();
    state_ = State::Idle;
    if (uiLine) {
        uiLine->color = packColor;
        uiLine->SetPoints({});
    }
    std::u16string chars = ToChars(letters);
    const ScaleInfo* info = GetScaleInfo(static_cast<int>(chars.size()));
    if (info) gameObject()->rect.sizeDelta = {info->rectTransformSize, info->rectTransformSize};
    CreateLetters(letters, packColor, info);
    Scramble(false);
}

// Takes one pooled letter per character, so BOOK has two separate O's and each can be used once.
// They stay unplaced until Setup calls Scramble.
void LetterWheel::CreateLetters(const std::string& letters, Engine::Color packColor, const ScaleInfo* info) {
    std::u16string chars = ToChars(letters);
    for (size_t k = 0; k < chars.size(); ++k) {
        GameObject* go = letterUIPool->Take(gameObject());
        go->name = "Letter" + std::to_string(k);
        Tween::Cancel(go);
        go->rect.SetAnchor({0.5f, 0.5f});
        auto* ui = go->GetComponent<LetterUI>();
        if (!ui) continue;
        ui->letter = CharToUtf8(chars[k]);
        if (ui->letterText) {
            ui->letterText->text = DisplayLetters(ui->letter);
            ui->letterText->color = normalTextColor;
        }
        if (ui->selectedIndicator) {
            if (auto* img = ui->selectedIndicator->GetComponent<Image>()) img->color = packColor;
            ui->selectedIndicator->SetActive(false);
        }
        float s = info ? info->letterScale : 1.f;
        go->rect.localScale = {s, s};
        // Pop in.
        if (ui->letterText) {
            // The text pops in, not the whole letter, whose own scale already carries letterScale.
            // Each starts 0.04 s after the one before: the eighth begins at 0.28 s and ends at
            // 0.63 s.
            GameObject* t = ui->letterText->gameObject();
            Tween::Cancel(t);
            Tween::Scale(t, {0.3f, 0.3f}, {1, 1}, 0.35f).SetEase(Ease::OutBack).SetDelay(0.04f * static_cast<float>(k));
        }
        letterUIs.push_back(ui);
    }
    // Keep the line under the letters.
    if (uiLine) uiLine->gameObject()->SetAsFirstSibling();
    // Done after the line, so the background ends up first, with the line above it and the letters
    // on top.
    if (GameObject* bg = gameObject()->Find("WheelBackground")) bg->SetAsFirstSibling();
}

std::vector<Vec2> LetterWheel::GetLetterPositions(int n) const {
    Vec2 size = gameObject()->Size();
    float r = std::min(size.x, size.y) / 2;
    std::vector<Vec2> out;
    for (int k = 0; k < n; ++k) {
        float theta = 360.f * static_cast<float>(k) / static_cast<float>(n) * kPi / 180.f;
        // Starts at the top and goes counterclockwise: 4 letters at radius 185 get (0, 185),
        // (-185, 0), (0, -185) and (185, 0).
        out.push_back({-r * std::sin(theta), r * std::cos(theta)});
    }
    return out;
}

Vec2 LetterWheel::LetterPosition(const LetterUI* letter) const {
    // Anchors at the wheel's centre: the anchored position is the centre in wheel space.
    return letter->gameObject()->rect.anchoredPosition;
}

// Mixes the ring places with ten random swaps per letter. The result can leave things as they
// were, so if the first letter's place is within 1 unit of where it stands, it trades with
// another. Thus a shuffle of two or more letters visibly moves something; a single letter keeps
// its one place.
std::vector<Vec2> LetterWheel::PickRandomPositionsForLetters() {
    int n = static_cast<int>(letterUIs.size());
    std::vector<Vec2> P = GetLetterPositions(n);
    RandomSource& source = random ? *random : ownRandom_;
    if (n > 1) {
        for (int i = 0; i < 10 * n; ++i) {
            int a = source.Range(0, n), b = source.Range(0, n);
            std::swap(P[static_cast<size_t>(a)], P[static_cast<size_t>(b)]);
        }
        if (Dist(P[0], LetterPosition(letterUIs[0])) < 1.0f) {
            int c = source.Range(1, n);
            std::swap(P[0], P[static_cast<size_t>(c)]);
        }
    }
    return P;
}

// Refused during a drag or a running shuffle: the line is drawn through the letters' positions,
// which must not move under the finger.
void LetterWheel::Scramble(bool animate) {
    if (state_ != State::Idle || isAnimatingLetters_) return;
    std::vector<Vec2> P = PickRandomPositionsForLetters();
    if (!animate) {
        for (size_t k = 0; k < letterUIs.size(); ++k) letterUIs[k]->gameObject()->rect.anchoredPosition = P[k];
        return;
    }
    shuffleAnimation_ = StartCoroutine(AnimateLettersToPositions(std::move(P)));
}

Coroutine LetterWheel::AnimateLettersToPositions(std::vector<Vec2> positions) {
    isAnimatingLetters_ = true;
    for (size_t k = 0; k < letterUIs.size() && k < positions.size(); ++k)
        Tween::MoveTo(letterUIs[k]->gameObject(), positions[k], 0.35f).SetEase(Ease::OutCubic);
    co_await WaitForSeconds{0.35f};
    isAnimatingLetters_ = false;
    shuffleAnimation_ = 0;
}

std::string LetterWheel::GetSelectedWord() const {
    std::string w;
    for (const LetterUI* l : selectedLetterUIs)
        w += l->letter;
    return w;
}

// The result is measured from the centre of the wheel's rectangle, the same origin as the letters'
// anchored positions, so the two can be compared directly.
Vec2 LetterWheel::ToWheelSpace(Vec2 p) const {
    GameObject* go = gameObject();
    Vec2 local = go->WorldMatrix().Inverse().Apply(p);
    return local - go->LocalRect().Center();
}

// Selects at once, so a tap on one letter counts. A press during a shuffle picks nothing yet, but
// the same drag starts collecting when the shuffle is over.
void LetterWheel::OnPointerDown(PointerEventData& e) {
    state_ = State::Selecting;
    UpdateDrag(e.position);
}

void LetterWheel::OnDrag(PointerEventData& e) { UpdateDrag(e.position); }

void LetterWheel::OnPointerUp(PointerEventData&) {
    state_ = State::Idle;
    // The word is read before the selection is cleared, and listeners run with the state already
    // Idle, so one may call Setup; the clearing then finds an empty list. A release without
    // letters reports nothing.
    std::string w = GetSelectedWord();
    if (!w.empty() && OnWordSelected.Count() > 0) OnWordSelected.Invoke(w);
    ClearSelectedLetters();
}

void LetterWheel::UpdateDrag(Vec2 canvasPosition) {
    if (isAnimatingLetters_) return;
    Vec2 point = ToWheelSpace(canvasPosition);
    UpdateSelectedLetters(point);
    if (lineFollowsFinger) UpdateLine(point);
}

void LetterWheel::UpdateSelectedLetters(Vec2 point) {
    for (LetterUI* l : letterUIs) {
        // A letter joins once per drag; going back over it neither repeats nor removes it.
        if (std::find(selectedLetterUIs.begin(), selectedLetterUIs.end(), l) != selectedLetterUIs.end()) continue;
        if (Dist(LetterPosition(l), point) <= selectThreshold) AddSelectedLetter(l);
    }
}

void LetterWheel::AddSelectedLetter(LetterUI* letter) {
    selectedLetterUIs.push_back(letter);
    if (letter->letterText) letter->letterText->color = selectedTextColor;
    if (letter->selectedIndicator) {
        letter->selectedIndicator->SetActive(true);
        Tween::Cancel(letter->selectedIndicator.get());
        Tween::Scale(letter->selectedIndicator.get(), {0.7f, 0.7f}, {1, 1}, 0.2f).SetEase(Ease::OutBack);
    }
    UpdateLine();
    if (OnSelectedLettersUpdated.Count() > 0) OnSelectedLettersUpdated.Invoke(GetSelectedWord());
    if (Corvane::SoundManager::Exists()) Corvane::SoundManager::Instance()->Play("letter-selected");
}

void LetterWheel::ClearSelectedLetters() {
    for (LetterUI* l : selectedLetterUIs) {
        if (l->letterText) l->letterText->color = normalTextColor;
        if (l->selectedIndicator) l->selectedIndicator->SetActive(false);
    }
    selectedLetterUIs.clear();
    UpdateLine();
}

void LetterWheel::UpdateLine() {
    std::vector<Vec2> pts;
    for (LetterUI* l : selectedLetterUIs) pts.push_back(LetterPosition(l));
    if (uiLine) uiLine->SetPoints(pts);
}

void LetterWheel::UpdateLine(Vec2 point) {
    std::vector<Vec2> pts;
    for (LetterUI* l : selectedLetterUIs) pts.push_back(LetterPosition(l));
    // The tail to the finger appears only beyond selectThreshold from the last letter: at 70, a
    // finger 60 away draws none and one 90 away does.
    if (!pts.empty() && Dist(point, pts.back()) > selectThreshold) pts.push_back(point);
    if (uiLine) uiLine->SetPoints(pts);
}

// ---------------------------------------------------------------- SelectedLetters

CanvasGroup* SelectedLetters::Group() const {
    if (!container) return nullptr;
    auto* g = container->GetComponent<CanvasGroup>();
    return g ? g : container->AddComponent<CanvasGroup>();
}

void SelectedLetters::SetSelectedLetters(const std::string& letters, Engine::Color packColor) {
    // A shake or fade from the previous word would otherwise go on and hide the new one. Alpha
    // values the earlier fades left at 0 are set back to 1 below.
    StopAllCoroutines();
    if (container) Tween::Cancel(container.get());
    if (backgroundImage) Tween::Cancel(backgroundImage->gameObject());
    if (CanvasGroup* g = Group()) g->alpha = 1;
    if (container) container->SetActive(true);
    if (selectedLettersText) {
        selectedLettersText->color.a = 1;
        selectedLettersText->text = DisplayLetters(letters);
    }
    if (backgroundImage) {
        backgroundImage->color = packColor;
        // The pill hugs the letters.
        float w = selectedLettersText ? selectedLettersText->PreferredSize().x : 0;
        // 70 units of padding and at least 110 wide: text of 30 gives 110, text of 200 gives 270.
        // The text must be set before it is measured.
        backgroundImage->gameObject()->rect.sizeDelta.x = std::max(110.f, w + 70.f);
    }
}

void SelectedLetters::FadeOutContainer() {
    if (CanvasGroup* g = Group()) Tween::AlphaOf(g, g->alpha, 0, FadeAnimDuration);
}

void SelectedLetters::FadeOutBackground() {
    if (!backgroundImage) return;
    Tween::ColorOf(backgroundImage.get(), backgroundImage->color, backgroundImage->color.WithAlpha(0), FadeAnimDuration);
}

// Returns an active copy of the word at the same spot, or null without a source text. Copies
// belong to this object and not to the container, so fading the container leaves them visible.
GameObject* SelectedLetters::CopyTextComponent() {
    if (!selectedLettersText) return nullptr;
    Text* src = selectedLettersText.get();
    // A copy that has finished flying serves the next word, so judging makes no new object.
    GameObject* go = nullptr;
    for (const Ref<GameObject>& spare : textCopies_)
        if (spare && !spare->activeSelf()) {
            go = spare.get();
            break;
        }
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    if (t) {
        Tween::Cancel(go);
        // Clears the offset and the small scale (0.2 after FadeTextTo) left from the last flight.
        go->rect = RectTransform{};
        go->SetAsLastSibling();  // above the other copies, as a new one would be
        go->SetActive(true);
        t->text = src->text;
        t->fontSize = src->fontSize;
        t->color = src->color;
        t->alignment = src->alignment;
    } else {
        go = GameObject::Create("SelectedLettersTextCopy", gameObject());
        t = go->AddComponent<Text>(src->text, src->fontSize, src->color, src->alignment);
        t->wrap = false;
        t->shrinkToFit = false;
        textCopies_.emplace_back(go);
    }
    go->rect.SetAnchor({0.5f, 0.5f});
    t->font = src->font;
    Vec2 pref = t->PreferredSize();
    go->rect.sizeDelta = pref;
    // The letters sit inside this object: their centre is found from here down, not from the
    // canvas, and the copy is placed in the same measure.
    Affine textInSelf, copyInSelf;
    Vec2 textSize;
    GameObject* textObject = src->gameObject();
    Vec2 ownSize = gameObject()->Size();
    if (textObject->MatrixIn(gameObject(), textInSelf, &textSize, &ownSize) && go->MatrixIn(gameObject(), copyInSelf, nullptr, &ownSize)) {
        Vec2 textCenter = textInSelf.Apply(textObject->LocalRectIn(textSize).Center());
        go->rect.anchoredPosition = go->rect.anchoredPosition + (textCenter - copyInSelf.Apply({0, 0}));
    } else {
        go->SetWorldPosition(textObject->WorldCenter());
    }
    return go;
}

void SelectedLetters::FadeUpText() {
    GameObject* copy = CopyTextComponent();
    if (!copy) return;
    selectedLettersText->color.a = 0;
    auto* t = copy->GetComponent<Text>();
    Vec2 p = copy->rect.anchoredPosition;
    // The copy is set aside for the next word when it has faded; a tween completes only while
    // its owner lives.
    Tween::ColorOf(t, t->color, t->color.WithAlpha(0), FadeAnimDuration)
        .AndMove(copy, p, {p.x, p.y + 100})
        .SetEase(Ease::OutCubic)
        .OnComplete([copy] { copy->SetActive(false); });
}

void SelectedLetters::FadeTextTo(GameObject* animateTo) {
    GameObject* copy = CopyTextComponent();
    if (!copy) return;
    selectedLettersText->color.a = 0;
    auto* t = copy->GetComponent<Text>();
    Tween* last = &Tween::ColorOf(t, t->color, t->color.WithAlpha(0), FadeAnimDuration)
                       .AndScale(copy, {1, 1}, {0.2f, 0.2f})
                       .SetEase(Ease::InQuad);
    if (animateTo) {
        Vec2 from = copy->rect.anchoredPosition;
        Vec2 worldNow = copy->WorldPosition();
        Affine inv = gameObject()->WorldMatrix().Inverse();
        Vec2 to = from + (inv.Apply(animateTo->WorldCenter()) - inv.Apply(worldNow));
        last = &Tween::Move(copy, from, to, FadeAnimDuration).SetEase(Ease::OutCubic);
    }
    // Both end on the same frame; the later one sets the copy aside after the other's last step.
    last->OnComplete([copy] { copy->SetActive(false); });
}

// Swings left, right, left, right and back to the middle, taking five times ShakeAnimDuration,
// then fades out. The height is kept. SetSelectedLetters can cut it short.
Coroutine SelectedLetters::Shake() {
    if (!container) co_return;
    for (float x : {-ShakeAmount, ShakeAmount, -ShakeAmount, ShakeAmount, 0.f}) {
        Tween::MoveTo(container.get(), {x, container->rect.anchoredPosition.y}, ShakeAnimDuration);
        co_await WaitForSeconds{ShakeAnimDuration};
    }
    FadeOutContainer();
}

// The pill fades where it stands while a copy of the letters rises, so the container itself stays
// active.
void SelectedLetters::SetCorrect() {
    FadeOutBackground();
    FadeUpText();
}
void SelectedLetters::SetWrong() { StartCoroutine(Shake()); }
void SelectedLetters::SetAlreadyFound() { FadeOutContainer(); }
void SelectedLetters::SetExtraWord(GameObject* animateTo) {
    FadeOutBackground();
    FadeTextTo(animateTo);
}

}  // namespace WordConnect
