// Textures, audio and events of the headless back end; the null back end's promises.
#include <fstream>

#include "platform/backend/SdlEvents.h"
#include "platform/backend/SilentAudio.h"
#include "tests/backend/Fixture.h"

namespace BackendTest {
namespace {

// Matches a fragment, so tests pin the path in a message but not its wording. Lines of other
// levels do not count.
bool LoggedError(const std::vector<LogLine>& lines, const std::string& fragment) {
    for (const LogLine& l : lines)
        if (l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

AudioClipPtr Clip(float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = "beep";
    // The length follows the clip's own default sample rate, so it stays right in seconds whatever
    // that rate is. The constant value is enough, as no test here listens to the sound.
    c->samples.assign(static_cast<size_t>(seconds * static_cast<float>(c->sampleRate)), 1000);
    return c;
}

using Devices = Headless;

TEST_F(Devices, MissingTextureIsZeroAndLogged) {
    std::string path = (TempDir() / "nope.png").string();
    // Starting at 7 shows that a failed load really writes zeros, rather than leaving the caller's
    // values alone.
    int w = 7, h = 7;
    EXPECT_EQ(backend->LoadTexture(path, w, h), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(LoggedError(Log::Take(), path));

    // The second way to fail: the file exists but cannot be decoded. The earlier Take has emptied
    // the log, so this error must come from the second load.
    std::string junk = (TempDir() / "junk.png").string();
    std::ofstream(junk) << "not a picture";
    EXPECT_EQ(backend->LoadTexture(junk, w, h), 0);
    EXPECT_TRUE(LoggedError(Log::Take(), junk));
}

TEST_F(Devices, HeadlessHasNoEventsAndOwnsNoWindow) {
    EXPECT_TRUE(backend->IsHeadless());
    std::vector<InputEvent> events;
    backend->PollEvents(events);
    EXPECT_TRUE(events.empty());
    // SDL_WasInit returns the mask of running subsystems among those asked for, so zero means
    // video was not started.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // Nothing to assert here: presenting an empty list without a window just has to return.
    backend->Present(DrawList{});
}

TEST_F(Devices, HeadlessAudioKeepsVoicesByTheEngineClock) {
    AudioDevice* audio = backend->Audio();
    ASSERT_NE(audio, nullptr);
    // The test sets the clock by hand instead of sleeping. The half-second voice starts at 10 and
    // ends at 10.5, so it is over at 10.6; the 0.1 second loop would have ended at 10.1 if it did
    // not repeat.
    Time::unscaledTime = 10;
    int shortVoice = audio->Play(Clip(0.5f), 1, false);
    int loop = audio->Play(Clip(0.1f), 0.5f, true);
    ASSERT_NE(shortVoice, 0);
    ASSERT_NE(loop, 0);
    EXPECT_NE(shortVoice, loop);
    // Zero is the handle for no voice, which is why the real voices above must differ from it.
    EXPECT_EQ(audio->Play(nullptr, 1, false), 0);
    EXPECT_TRUE(audio->IsPlaying(shortVoice));
    Time::unscaledTime = 10.6f;
    EXPECT_FALSE(audio->IsPlaying(shortVoice)) << "over once its length has passed";
    EXPECT_TRUE(audio->IsPlaying(loop)) << "a loop plays until stopped";
    audio->SetVolume(loop, 0.2f);
    audio->Stop(loop);
    EXPECT_FALSE(audio->IsPlaying(loop));
    // A handle that was not given out here simply reads as not playing.
    EXPECT_FALSE(audio->IsPlaying(12345));
    // The clock is shared by the whole process, so it is put back for the tests that follow.
    Time::Reset();
}

// Stands apart from the fixture, since this back end is made and shut down without SDL. It still
// answers each call with something the engine can work with.
TEST(NullBackend, BehavesWithoutSdl) {
    auto b = CreateNullBackend();
    std::string error = "x";
    ASSERT_TRUE(b->Init(100, 100, "t", error));
    EXPECT_TRUE(b->IsHeadless());
    std::vector<InputEvent> events;
    b->PollEvents(events);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(b->Screenshot(DrawList{}, "/tmp/unused.png", error));
    EXPECT_EQ(error, "no renderer");
    EXPECT_EQ(b->Metrics(), nullptr);

    std::string real = (TempDir() / "exists.png").string();
    // The content is no picture, yet the load succeeds with a fixed 64 x 64 size: the file has to
    // exist, but its content does not have to decode.
    std::ofstream(real) << "anything";
    int w = 0, h = 0;
    int first = b->LoadTexture(real, w, h);
    EXPECT_NE(first, 0);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    EXPECT_NE(b->LoadTexture(real, w, h), first) << "each load gets its own handle";
    // Empties the log so the check below sees only the error from the missing file.
    Log::Take();
    EXPECT_EQ(b->LoadTexture(real + ".missing", w, h), 0);
    EXPECT_TRUE(LoggedError(Log::Take(), real + ".missing"));

    // The cast reaches the concrete device and its voice counter, which counts the one-shot and
    // the loop alike.
    auto* audio = dynamic_cast<SilentAudio*>(b->Audio());
    ASSERT_NE(audio, nullptr);
    audio->Play(Clip(0.1f), 1, false);
    audio->Play(Clip(0.1f), 1, true);
    EXPECT_EQ(audio->VoicesStarted(), 2);
    b->Shutdown();
}

// ---------------- SDL events ----------------

SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so only the member that belongs to the type may be filled. For motion
    // the button argument goes unused.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}
SDL_Event KeyEv(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // Every finger comes from the same touch device, so only the finger id tells them apart.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    // Finger positions are fractions of the window from 0 to 1, unlike mouse positions, which are
    // in window points.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Window events share one SDL type; what happened is in the nested event field.
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The defaults describe an event with no finger, position or key, and -1 is also the mouse's
// pointer id. The test compares all four fields, so a field left out of a row is still checked
// against its default.
struct Expect {
    InputEvent::Type type;
    int pointerId = -1;
    Vec2 pixel{};
    Key key = Key::None;
};

TEST(SdlEvents, TranslateAsTheEngineExpects) {
    using T = InputEvent::Type;
    struct Step {
        const char* what;
        SDL_Event in;
        std::vector<Expect> out;
    };
    // A high-DPI window: 100 x 200 points over 200 x 400 pixels.
    const std::vector<Step> steps = {
        {"left press in pixels", Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), {{T::PointerDown, -1, {20, 40}}}},
        {"motion", Mouse(SDL_MOUSEMOTION, 11, 21), {{T::PointerMove, -1, {22, 42}}}},
        {"left release", Mouse(SDL_MOUSEBUTTONUP, 12, 22), {{T::PointerUp, -1, {24, 44}}}},
        {"right button ignored", Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), {}},
        {"touch echo ignored", Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), {}},
        {"touch echo motion ignored", Mouse(SDL_MOUSEMOTION, 1, 1, 0, SDL_TOUCH_MOUSEID), {}},
        {"finger down", Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), {{T::PointerDown, 0, {100, 100}}}},
        {"second finger", Finger(SDL_FINGERDOWN, 91, 0.1f, 0.1f), {{T::PointerDown, 1, {20, 40}}}},
        {"finger motion", Finger(SDL_FINGERMOTION, 91, 0.2f, 0.1f), {{T::PointerMove, 1, {40, 40}}}},
        {"first finger up", Finger(SDL_FINGERUP, 77, 0.5f, 0.5f), {{T::PointerUp, 0, {100, 200}}}},
        {"a new finger takes the free index", Finger(SDL_FINGERDOWN, 5, 0, 0), {{T::PointerDown, 0, {0, 0}}}},
        {"unknown finger motion ignored", Finger(SDL_FINGERMOTION, 999, 0, 0), {}},
        {"return", KeyEv(SDL_KEYDOWN, SDLK_RETURN), {{T::KeyDown, -1, {}, Key::Return}}},
        {"keypad enter is return", KeyEv(SDL_KEYDOWN, SDLK_KP_ENTER), {{T::KeyDown, -1, {}, Key::Return}}},
        {"repeat ignored", KeyEv(SDL_KEYDOWN, SDLK_RETURN, 1), {}},
        {"key up", KeyEv(SDL_KEYUP, SDLK_RETURN), {{T::KeyUp, -1, {}, Key::Return}}},
        {"android back", KeyEv(SDL_KEYDOWN, SDLK_AC_BACK), {{T::KeyDown, -1, {}, Key::Back}}},
        {"wasd", KeyEv(SDL_KEYDOWN, SDLK_w), {{T::KeyDown, -1, {}, Key::W}}},
        {"f1", KeyEv(SDL_KEYDOWN, SDLK_F1), {{T::KeyDown, -1, {}, Key::F1}}},
        {"unmapped key ignored", KeyEv(SDL_KEYDOWN, SDLK_q), {}},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), {{T::FocusLost}}},
        {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), {{T::FocusLost}}},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), {{T::FocusGained}}},
        {"restored", Window(SDL_WINDOWEVENT_RESTORED), {{T::FocusGained}}},
        {"window close", Window(SDL_WINDOWEVENT_CLOSE), {{T::Quit}}},
        {"quit", Plain(SDL_QUIT), {{T::Quit}}},
        {"size change left to the owner", Window(SDL_WINDOWEVENT_SIZE_CHANGED), {}},
    };
    // One translator serves every step, so the order of rows matters. Finger 77 takes index 0 and
    // finger 91 index 1; lifting 77 frees 0, which finger 5 then gets. Reordering the finger rows
    // changes the expected ids.
    EventTranslator tr;
    // Mouse points double on both axes: (10, 20) becomes (20, 40). Fingers scale by the pixel size
    // directly: (0.5, 0.25) becomes (100, 100).
    tr.windowWidth = 100;
    tr.windowHeight = 200;
    tr.pixelWidth = 200;
    tr.pixelHeight = 400;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::vector<InputEvent> out;
        tr.Translate(s.in, out);
        // Must be fatal, because the loop below indexes both lists by the size of one. It also
        // ends the test before later steps run on a translator in an unexpected state.
        ASSERT_EQ(out.size(), s.out.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].type, s.out[i].type);
            EXPECT_EQ(out[i].pointerId, s.out[i].pointerId);
            EXPECT_EQ(out[i].pixel, s.out[i].pixel);
            EXPECT_EQ(out[i].key, s.out[i].key);
        }
    }
    // Keys the steps above do not press, checked straight through the mapping without building
    // events.
    const std::pair<SDL_Keycode, Key> keys[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_SPACE, Key::Space}, {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab},
        {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},   {SDLK_LEFT, Key::Left},           {SDLK_RIGHT, Key::Right},
        {SDLK_a, Key::A},           {SDLK_d, Key::D},         {SDLK_s, Key::S}};
    for (auto [sym, key] : keys) EXPECT_EQ(EventTranslator::MapKey(sym), key) << SDL_GetKeyName(sym);
}

}  // namespace
}  // namespace BackendTest

namespace BackendTest {
namespace {
// Screenshots and pictures stay behind only when something failed, for a look.
class RemoveScratchOnSuccess : public ::testing::Environment {
public:
    // Runs once after all tests, so Passed speaks for the whole run. The error code overload keeps
    // a failed removal from throwing.
    void TearDown() override {
        std::error_code ec;
        if (::testing::UnitTest::GetInstance()->Passed()) std::filesystem::remove_all(RunDir(), ec);
    }
};
// Registers during static initialisation, before main runs the tests. GoogleTest takes ownership
// of the object, so it must not be deleted here; the variable exists only to make the call happen.
[[maybe_unused]] auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new RemoveScratchOnSuccess);
}  // namespace
}  // namespace BackendTest
