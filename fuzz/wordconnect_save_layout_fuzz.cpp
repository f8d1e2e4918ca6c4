// libFuzzer body, structure-aware: the bytes choose a save file in the save layout (the
// controller's, sound and advert sections, progress records) whose values are of every JSON
// type, extreme numbers and deep nesting included. The hub's savers read it, a saved level is
// started and played a little, and the file is written. Nothing may throw or crash, the
// written file must be the save layout again, and reading it back must write the same bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "shell/MobileAdsManager.h"
#include "shell/SaveManager.h"
#include "shell/SoundManager.h"
#include "wordconnect/GameController.h"

namespace {

using Json = nlohmann::ordered_json;

const char* const kLevelIds[] = {"f", "g", ""};
const char* const kWords[] = {"adu", "dua", "uda", "a\"b", "\xff"};

Json AnyValue(FuzzedDataProvider& in, int depth);

Json Scalar(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0: return nullptr;
        case 1: return in.ConsumeBool();
        case 2: return in.ConsumeIntegral<int32_t>();
        case 3: return in.PickValueInArray<int64_t>({INT32_MIN, INT32_MAX, int64_t{INT32_MAX} + 1, int64_t{INT32_MIN} - 1, INT64_MIN});
        case 4: return in.ConsumeIntegral<uint64_t>();
        case 5: return in.PickValueInArray<double>({1e300, -1e300, 0.5, -0.0, 2.9, 65601.0, 1e-300});
        case 6: return in.ConsumeFloatingPoint<double>();
        case 7: return in.PickValueInArray(kWords);
        default: return in.ConsumeRandomLengthString(12);
    }
}

// Nesting far beyond any layout is in reach: the reader must refuse it, not overflow.
Json Nested(FuzzedDataProvider& in) {
    int levels = in.ConsumeIntegralInRange(1, 200);
    Json value = Scalar(in);
    for (int i = 0; i < levels; ++i) value = in.ConsumeBool() ? Json::array({value}) : Json{{"k", value}};
    return value;
}

Json AnyValue(FuzzedDataProvider& in, int depth) {
    int pick = in.ConsumeIntegralInRange(0, depth > 3 ? 0 : 3);
    if (pick == 0) return Scalar(in);
    if (pick == 3) return Nested(in);
    size_t count = in.ConsumeIntegralInRange<size_t>(0, 4);
    Json out = pick == 1 ? Json::array() : Json::object();
    for (size_t i = 0; i < count; ++i) {
        if (pick == 1) out.push_back(AnyValue(in, depth + 1));
        else out[in.ConsumeRandomLengthString(6)] = AnyValue(in, depth + 1);
    }
    return out;
}

// The expected shape most of the time, any value some of the time.
template <typename Build>
Json Shaped(FuzzedDataProvider& in, Build build) {
    return in.ConsumeIntegralInRange(0, 7) == 0 ? AnyValue(in, 1) : build();
}

Json Record(FuzzedDataProvider& in) {
    Json data = Json::object();
    auto maybe = [&](const char* key, auto build) {
        if (in.ConsumeIntegralInRange(0, 5) != 0) data[key] = Shaped(in, build);
    };
    maybe("found_words", [&] {
        Json words = Json::array();
        for (size_t n = in.ConsumeIntegralInRange<size_t>(0, 3); n > 0; --n) words.push_back(Shaped(in, [&] { return Json(in.PickValueInArray(kWords)); }));
        return words;
    });
    maybe("hint_indices", [&] {
        Json entries = Json::array();
        for (size_t n = in.ConsumeIntegralInRange<size_t>(0, 3); n > 0; --n)
            entries.push_back(Shaped(in, [&] {
                Json flags = Json::array();
                for (size_t k = in.ConsumeIntegralInRange<size_t>(0, 4); k > 0; --k) flags.push_back(Shaped(in, [&] { return Json(in.ConsumeBool()); }));
                return Json{{"key", Shaped(in, [&] { return Json(in.PickValueInArray(kWords)); })}, {"value", flags}};
            }));
        return entries;
    });
    maybe("character_grid", [&] {
        Json rows = Json::array();
        for (size_t r = in.ConsumeIntegralInRange<size_t>(0, 4); r > 0; --r)
            rows.push_back(Shaped(in, [&] {
                Json row = Json::array();
                for (size_t c = in.ConsumeIntegralInRange<size_t>(0, 4); c > 0; --c)
                    row.push_back(Shaped(in, [&] { return Json(in.PickValueInArray<int>({0, 32, 97, 100, 117, 65601})); }));
                return row;
            }));
        return rows;
    });
    maybe("completed", [&] { return Json(in.ConsumeBool()); });
    maybe("extra_words", [&] { return Json(in.ConsumeIntegralInRange(-2, 5)); });
    return data;
}

Json SaveFile(FuzzedDataProvider& in) {
    Json root = Json::object();
    if (in.ConsumeIntegralInRange(0, 5) != 0)
        root["save"] = Shaped(in, [&] {
            Json levels = Json::array();
            for (size_t n = in.ConsumeIntegralInRange<size_t>(0, 4); n > 0; --n)
                levels.push_back(Shaped(in, [&] {
                    return Json{{"id", Shaped(in, [&] { return Json(in.PickValueInArray(kLevelIds)); })}, {"data", Shaped(in, [&] { return Record(in); })}};
                }));
            Json section = Json::object();
            section["levels"] = Shaped(in, [&] { return levels; });
            for (const char* key : {"coins", "game_points", "num_levels_till_ad_shown"})
                if (in.ConsumeBool()) section[key] = Shaped(in, [&] { return Json(in.ConsumeIntegral<int32_t>()); });
            return section;
        });
    if (in.ConsumeBool())
        root["sound_manager"] = Shaped(in, [&] { return Json{{"is_music_on", Scalar(in)}, {"is_sound_effects_on", in.ConsumeBool()}}; });
    if (in.ConsumeBool()) root["mobile_ads_manager"] = Shaped(in, [&] { return Json{{"consent_status", Scalar(in)}}; });
    if (in.ConsumeBool()) root[in.ConsumeRandomLengthString(6)] = AnyValue(in, 1);
    return root;
}

std::string FileText(const std::string& path) { return Engine::ReadFile(path).value_or(""); }

// The hub's savers as the scene makes them, over a one-level catalogue with the id "f".
WordConnect::GameController* BuildHub() {
    Engine::World::BeginBuild();
    Engine::GameObject* root = Engine::GameObject::Create("Services");
    root->AddComponent<Corvane::SaveManager>();
    root->AddComponent<Corvane::SoundManager>();
    root->AddComponent<Corvane::MobileAdsManager>();
    auto* gc = Engine::GameObject::Create("GameController")->AddComponent<WordConnect::GameController>();
    WordConnect::CategoryInfo category;
    category.levelFiles.emplace_back(
        R"({"id":"f","type":0,"letters":"aud","rowCount":3,"colCount":3,"words":[)"
        R"({"word":"adu","vertical":false,"rowIndex":2,"colIndex":0,"coinIndices":[1]},)"
        R"({"word":"dua","vertical":true,"rowIndex":0,"colIndex":0}]})");
    WordConnect::PackInfo pack;
    pack.categoryInfos.push_back(std::move(category));
    gc->packInfos.push_back(std::move(pack));
    gc->wordFile = "uda\n";
    gc->showInterstitialAd = [] { return false; };
    Engine::World::EndBuild();
    return gc;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::AddDictionary(argc, argv, WG_SAVE_DICT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const std::string dir = FuzzSupport::DataDir("save-layout");
    static const bool init = FuzzSupport::StartEngine(dir);
    if (!init) return 0;
    FuzzedDataProvider in(bytes, size);
    std::string path = Corvane::SaveManager::SaveFilePath();
    Engine::WriteFileAtomic(path, Corvane::ToSaveText(SaveFile(in)));

    WordConnect::GameController* gc = BuildHub();
    gc->StartLevel(0, 0, 0);  // reads a stored record of "f", if any
    gc->OnWordSelected(in.PickValueInArray(kWords));
    gc->ShowHint();
    Engine::World::Reset();  // saves on the way out
    std::string written = FileText(path);
    if (!written.empty()) {
        auto file = JsonText::Parse(written);
        if (!file || !file->is_object()) __builtin_trap();  // the writer must write the layout
        // Read back and written again: the same bytes.
        BuildHub();
        Engine::World::Reset();
        if (FileText(path) != written) __builtin_trap();
    }
    Engine::Log::Clear();
    Engine::PlayerPrefs::Reload();
    FuzzSupport::EmptyFolder(dir);
    return 0;
}
