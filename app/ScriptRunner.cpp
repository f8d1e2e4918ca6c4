/*
 * Drives the running engine from text, one command at a time, and answers in JSON. Run feeds lines
 * to Execute, which strips comments, splits words and calls Dispatch; Dispatch either returns an
 * answer or throws, and Execute turns both into one printed line. Commands that simulate input or
 * time run engine frames themselves, so their effects have had frames to run in before the answer
 * appears. The table of state functions is shared by the whole process and filled by
 * RegisterState, while the quit flag belongs to one runner.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"

namespace App {

using Engine::GameObject;
using Engine::InputEvent;
using Engine::Vec2;
using Json = nlohmann::ordered_json;

namespace {

// A function-local static is built on first use, so registration works whatever order the
// program's globals are set up in.
std::map<std::string, StateFn>& States() {
    static std::map<std::string, StateFn> s;
    return s;
}

// Thrown for a mistake in the script, such as a bad path or number. It does not derive from
// std::exception, so Execute needs a separate catch for it.
struct CommandError {
    std::string message;
};

// Splits on whitespace with no quoting, so a path or name that contains a space arrives as two
// arguments.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream ss(line);
    std::string w;
    while (ss >> w) out.push_back(w);
    return out;
}

float Number(const std::string& s, const char* what) {
    try {
        size_t used = 0;
        float v = std::stof(s, &used);
        // stof stops at the first character it cannot use and accepts "nan" and "inf". For "12px"
        // used is 2 and the size is 4, so it is refused. The throw lands in the catch below and
        // gets the same message as any other bad number.
        if (used != s.size() || !std::isfinite(v)) throw std::invalid_argument(s);
        return v;
    } catch (const std::exception&) {
        throw CommandError{std::string("not a number for ") + what + ": " + s};
    }
}

// Throws instead of returning null, so callers use the result without a check.
GameObject* Resolve(const std::string& path) {
    GameObject* go = Engine::World::FindAnyByPath(path);
    if (!go) throw CommandError{"no object at path " + path};
    return go;
}

// Canvas units with the origin at the top left, as scripts use them.
Vec2 ToScript(Vec2 canvasYUp) { return {canvasYUp.x, Engine::Screen::CanvasSize().y - canvasYUp.y}; }
// Only scales and does not flip y, as script units and pixels both count down from the top: at a
// factor of 0.5, (200, 300) becomes (100, 150).
Vec2 ScriptToPixel(Vec2 s) {
    float k = Engine::Screen::ScaleFactor();
    return {s.x * k, s.y * k};
}
Vec2 CentrePixel(GameObject* go) { return Engine::Input::CanvasToPixel(go->WorldCenter()); }

// Each event gets a frame of its own, so its effects are handled before the next event goes in. A
// tap therefore costs two frames.
void Pointer(InputEvent::Type type, Vec2 pixel) {
    InputEvent e;
    e.type = type;
    e.pixel = pixel;
    e.pointerId = -1;
    Engine::EngineLoop::Inject(e);
    Engine::EngineLoop::Frame();
}

Json RectJson(GameObject* go) {
    Engine::Rect b = go->WorldBounds();
    // Canvas y runs upwards, so the top edge is yMax. On a canvas 1920 high, a box at y 100 with
    // height 50 has yMax 150 and a script y of 1770.
    Vec2 tl = ToScript({b.x, b.yMax()});
    return Json{{"x", tl.x}, {"y", tl.y}, {"w", b.w}, {"h", b.h}};
}

// The box the object's own text is drawn in, from the same line layout as a frame's, so checks can
// see a label keep clear of its button's edges or a neighbour; null when it draws no text.
Json TextRectJson(GameObject* go) {
    auto* text = go->GetComponent<Engine::Text>();
    if (!text || !go->activeInHierarchy()) return nullptr;
    Engine::DrawList drawn;
    // Drawn into a throwaway list with an identity transform, so the rectangles come out in the
    // object's own space; the world matrix is applied to them below.
    text->Draw(drawn, Engine::Affine{}, 1);
    const Engine::Affine toCanvas = go->WorldMatrix();
    // The bounds start inside out. If no text command widens them, left stays greater than right,
    // and that is how the empty case is recognised below.
    float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const auto& command : drawn.commands) {
        if (command.kind != Engine::DrawCommand::Kind::Text) continue;
        for (Vec2 corner : {Vec2{command.rect.x, command.rect.y}, Vec2{command.rect.xMax(), command.rect.yMax()}}) {
            const Vec2 at = toCanvas.Apply(corner);
            left = std::min(left, at.x);
            right = std::max(right, at.x);
            bottom = std::min(bottom, at.y);
            top = std::max(top, at.y);
        }
    }
    if (left > right) return nullptr;
    const Vec2 topLeft = ToScript({left, top});
    return Json{{"x", topLeft.x}, {"y", topLeft.y}, {"w", right - left}, {"h", top - bottom}};
}

// The object's own text wins; otherwise a child's is used, so a button answers with its label.
std::string TextOf(GameObject* go) {
    if (auto* t = go->GetComponent<Engine::Text>()) return t->text;
    if (auto* t = go->GetComponentInChildren<Engine::Text>(true)) return t->text;
    return "";
}

Json Describe(GameObject* go) {
    Json j;
    j["name"] = go->name;
    j["path"] = go->Path();
    j["active"] = go->activeInHierarchy();
    j["rect"] = RectJson(go);
    j["text"] = TextOf(go);
    // textRect is left out, not set to null, when nothing is drawn.
    if (Json drawn = TextRectJson(go); !drawn.is_null()) j["textRect"] = drawn;
    bool pressable = false;
    if (auto* s = go->GetComponent<Engine::Selectable>()) pressable = s->IsInteractable() && go->activeInHierarchy();
    j["pressable"] = pressable;
    // The group's alpha is multiplied by the graphic's own: 0.5 and 0.8 give 0.4.
    float alpha = Engine::UIRenderer::GroupAlpha(go);
    if (auto* g = go->GetComponent<Engine::Graphic>()) alpha *= g->color.a;
    j["alpha"] = alpha;
    Json comps = Json::array();
    for (auto& c : go->components()) comps.push_back(c->TypeName());
    j["components"] = comps;
    return j;
}

Json Tree(GameObject* go) {
    Json j;
    j["name"] = go->name;
    // This is the object's own flag, unlike "active" in Describe, which also depends on its
    // parents. A child under a hidden parent can still show true here.
    j["active"] = go->activeSelf();
    Json kids = Json::array();
    // Objects already marked for destruction are skipped along with everything below them, though
    // they are still in the list.
    for (auto& ch : go->children())
        if (!ch->destroyRequested) kids.push_back(Tree(ch.get()));
    if (!kids.empty()) j["children"] = kids;
    return j;
}

Engine::Key KeyByName(const std::string& n) {
    static const std::map<std::string, Engine::Key> keys = {
        {"Submit", Engine::Key::Return}, {"Cancel", Engine::Key::Escape}, {"Up", Engine::Key::Up},
        {"Down", Engine::Key::Down},     {"Left", Engine::Key::Left},     {"Right", Engine::Key::Right},
        {"Back", Engine::Key::Back}};
    auto it = keys.find(n);
    if (it == keys.end()) throw CommandError{"unknown key " + n + " (Submit, Cancel, Up, Down, Left, Right, Back)"};
    return it->second;
}

// n includes the command word, so "tap PATH" needs 2. Extra words are not refused.
void NeedArgs(const std::vector<std::string>& a, size_t n, const char* usage) {
    if (a.size() < n) throw CommandError{std::string("usage: ") + usage};
}

}  // namespace

void ScriptRunner::RegisterState(const std::string& scene, StateFn fn) { States()[scene] = std::move(fn); }

// Needs at least one word in a; Execute returns early on an empty line to ensure that. Failures
// leave by exception, so a returned answer means success.
Json ScriptRunner::Dispatch(const std::vector<std::string>& a) {
    using Engine::EngineLoop;
    const std::string& cmd = a[0];
    Json ok{{"ok", true}};
    if (cmd == "load") {
        NeedArgs(a, 2, "load NAME");
        if (!Engine::SceneManager::LoadScene(a[1])) throw CommandError{"unknown scene " + a[1]};
        EngineLoop::Step(2);  // the load lands at the end of the first frame; starts run in the second
        ok["scene"] = Engine::SceneManager::ActiveSceneName();
        return ok;
    }
    if (cmd == "step") {
        int n = a.size() > 1 ? static_cast<int>(Number(a[1], "step")) : 1;
        if (n < 0 || n > 1000000) throw CommandError{"step count out of range"};
        EngineLoop::Step(n);
        ok["frames"] = n;
        return ok;
    }
    if (cmd == "wait") {
        NeedArgs(a, 2, "wait SECONDS");
        float s = Number(a[1], "wait");
        if (s < 0 || s > 36000) throw CommandError{"wait out of range"};
        // Counts 60 frames to the second and rounds up, so 0.51 s (30.6) runs 31 frames. The small
        // subtraction stops a float excess from adding a frame: 6.00001 gives 6, not 7.
        int frames = static_cast<int>(std::ceil(s * 60 - 1e-4f));
        EngineLoop::Step(frames);
        ok["frames"] = frames;
        return ok;
    }
    if (cmd == "tap") {
        NeedArgs(a, 2, "tap PATH");
        GameObject* go = Resolve(a[1]);
        if (!go->activeInHierarchy()) throw CommandError{"object is not active: " + a[1]};
        Vec2 p = CentrePixel(go);
        // Read the hit before the press: a tap that loads a scene destroys it.
        GameObject* hit = Engine::UIRenderer::Raycast(go->WorldCenter());
        // The tap goes to a point on screen, not to the object, so whatever lies over that centre
        // is hit instead; "hit" names it, or is empty if nothing is there.
        ok["hit"] = hit ? hit->Path() : "";
        Pointer(InputEvent::Type::PointerDown, p);
        Pointer(InputEvent::Type::PointerUp, p);
        return ok;
    }
    if (cmd == "press" || cmd == "move" || cmd == "release") {
        NeedArgs(a, 3, "press|move|release X Y");
        Vec2 p = ScriptToPixel({Number(a[1], "x"), Number(a[2], "y")});
        Pointer(cmd == "press" ? InputEvent::Type::PointerDown
                : cmd == "move" ? InputEvent::Type::PointerMove
                                : InputEvent::Type::PointerUp,
                p);
        return ok;
    }
    if (cmd == "drag") {
        NeedArgs(a, 3, "drag PATH PATH...");
        std::vector<GameObject*> stops;
        // Every path is resolved before the pointer goes down, so a wrong one fails the command
        // without leaving a press held.
        for (size_t i = 1; i < a.size(); ++i) stops.push_back(Resolve(a[i]));
        Vec2 cur = CentrePixel(stops[0]);
        Pointer(InputEvent::Type::PointerDown, cur);
        // Each leg is six moves, the last exactly on the stop. Three paths make 1 press, 12 moves
        // and 1 release, or 14 frames.
        for (size_t i = 1; i < stops.size(); ++i) {
            Vec2 to = CentrePixel(stops[i]);
            // Several moves per leg, as a finger passes over what lies between.
            for (int s = 1; s <= 6; ++s) Pointer(InputEvent::Type::PointerMove, Vec2::Lerp(cur, to, static_cast<float>(s) / 6));
            cur = to;
        }
        Pointer(InputEvent::Type::PointerUp, cur);
        return ok;
    }
    if (cmd == "key") {
        NeedArgs(a, 2, "key NAME");
        InputEvent e;
        e.key = KeyByName(a[1]);
        e.type = InputEvent::Type::KeyDown;
        EngineLoop::Inject(e);
        EngineLoop::Frame();
        // The same event is sent again as a release, after a frame in which the key was down.
        e.type = InputEvent::Type::KeyUp;
        EngineLoop::Inject(e);
        EngineLoop::Frame();
        // Where the keyboard selection stands after the key, so scripts can follow it.
        GameObject* selected = Engine::EventSystem::currentSelected();
        ok["selected"] = selected ? selected->Path() : "";
        return ok;
    }
    if (cmd == "tree") {
        Engine::UILayout::Rebuild();
        if (a.size() > 1) {
            ok["tree"] = Tree(Resolve(a[1]));
        } else {
            Json roots = Json::array();
            for (GameObject* r : Engine::World::Roots()) roots.push_back(Tree(r));
            ok["tree"] = roots;
        }
        return ok;
    }
    if (cmd == "get") {
        NeedArgs(a, 2, "get PATH");
        // Brings the layout up to date without running a frame, so the rectangles reflect changes
        // made since the last one and time does not move.
        Engine::UILayout::Rebuild();
        Json d = Describe(Resolve(a[1]));
        for (auto& [k, v] : d.items()) ok[k] = v;
        return ok;
    }
    if (cmd == "state") {
        const std::string& scene = Engine::SceneManager::ActiveSceneName();
        ok["scene"] = scene;
        // A scene with no registered function still answers, with an empty object.
        auto it = States().find(scene);
        if (it != States().end()) ok["state"] = it->second();
        else ok["state"] = Json::object();
        return ok;
    }
    if (cmd == "pause" || cmd == "resume") {
        EngineLoop::SetPaused(cmd == "pause");
        EngineLoop::Frame();
        return ok;
    }
    if (cmd == "screenshot") {
        NeedArgs(a, 2, "screenshot FILE");
        std::string err;
        if (!EngineLoop::Screenshot(a[1], err)) throw CommandError{"screenshot failed: " + err};
        ok["file"] = a[1];
        return ok;
    }
    if (cmd == "logs") {
        Json lines = Json::array();
        for (auto& l : Engine::Log::Take()) {
            const char* lvl = l.level == Engine::LogLevel::Info ? "info" : l.level == Engine::LogLevel::Warning ? "warning" : "error";
            lines.push_back(Json{{"level", lvl}, {"text", l.text}});
        }
        ok["lines"] = lines;
        return ok;
    }
    if (cmd == "clock") {
        // With no argument the command only reports the clock. A time that does not parse throws
        // before anything is set.
        if (a.size() > 1) {
            if (a[1] == "system") Engine::LocalClock::UseSystem();
            else if (auto at = Engine::LocalClock::ParseDateTime(a[1])) Engine::LocalClock::Set(*at);
            else throw CommandError{"clock needs yyyy-MM-ddTHH:mm:ss or system, not " + a[1]};
        }
        ok["now"] = Engine::LocalClock::FormatDateTime(Engine::LocalClock::Now());
        ok["set"] = Engine::LocalClock::IsSet();
        return ok;
    }
    if (cmd == "quit") {
        // Only sets the flag: this command's answer is still printed, and Run stops before reading
        // another line.
        quit_ = true;
        return ok;
    }
    throw CommandError{"unknown command " + cmd};
}

bool ScriptRunner::Execute(const std::string& raw) {
    std::string line = raw;
    // A '#' starts a comment anywhere in the line, even inside a word, so an argument cannot
    // contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    auto args = Split(line);
    // Blank and comment lines succeed without printing, so answers match commands, not lines.
    if (args.empty()) return true;
    Json answer;
    bool good = true;
    try {
        answer = Dispatch(args);
    } catch (const CommandError& e) {
        answer = Json{{"ok", false}, {"error", e.message}};
        good = false;
    } catch (const std::exception& e) {
        // Other exceptions become an answer too, so one failing command does not end the script.
        answer = Json{{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
        good = false;
    }
    // An indent of -1 keeps the answer on one line. The replace handler swaps invalid UTF-8 for a
    // substitute character; the default would throw, and this call is outside the try.
    out_ << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    // A program driving this through a pipe may wait for the answer before it sends the next
    // command.
    out_.flush();
    return good;
}

int ScriptRunner::Run(std::istream& in) {
    // One failure fixes the status at 1, but the remaining lines still run.
    int status = 0;
    std::string line;
    // A stop signal ends the script as "quit" does; the caller then shuts down and saves.
    while (!quit_ && !Engine::Application::stopRequested() && std::getline(in, line))
        if (!Execute(line)) status = 1;
    return status;
}

}  // namespace App
