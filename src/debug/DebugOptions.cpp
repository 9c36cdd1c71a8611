/*
 * Turns a tester's panel edits into changes of the running game. Most setters pass through Set,
 * which calls the option's apply function first and then logs, stores, marks and announces the
 * value, so an apply that throws leaves the option as it was. The marks let ApplyEditedToLevel put
 * light, fog and sky edits back whenever the LevelManager reports its level objects found.
 * DebugOptionsModule registers the one shared instance after each frame in which the panel exists,
 * and runs the queued text edits once the level has its main light.
 */
#include "debug/DebugOptions.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "data/PlayerData.h"
#include "data/SaveService.h"
#include "data/ShopData.h"
#include "data/ShopPurchases.h"
#include "data/Wallet.h"
#include "flow/PerformanceManager.h"
#include "platform/base/Color.h"
#include "platform/base/Log.h"
#include "platform/base/ProcessState.h"
#include "platform/render/MeshRenderer.h"

namespace Vantorix::Debug {

using Vantorix::Data::Local::PlayerData;
using Vantorix::Managers::LevelManager;
using Vantorix::Managers::PerformanceManager;

namespace {
// A function-local static is made on the first call, so the slot is ready whichever static
// initialiser or module asks for it first.
std::unique_ptr<DebugOptions>& Slot() {
    static auto* s = new std::unique_ptr<DebugOptions>; // never destroyed, see ObjectTable
    return *s;
}

// "#" + the text as an HTML colour. A text that does not parse changes nothing: a light or fog
// turned transparent black by a typo helps no tester.
eng::Color ParseColor(const std::string& text) {
    if (auto c = eng::Color::ParseHtml("#" + text)) return *c;
    throw std::invalid_argument("\"" + text + "\" is not a colour (hex RGB, RGBA, RRGGBB or RRGGBBAA)");
}

// Set picks one of these by the type of the option's field. An option of a new type needs its own
// overload, or the call is ambiguous or converts the value silently.
std::string Text(const std::string& v) { return v; }
std::string Text(bool v) { return v ? "True" : "False"; }
std::string Text(int v) { return std::to_string(v); }
std::string Text(unsigned v) { return std::to_string(v); }
std::string Text(float v) { return eng::OptionValueText(v); }

// Refuses NaN and both infinities by throwing, which stops Set before the value is stored.
// Negative or very large finite numbers pass.
void RequireFinite(float v) {
    if (!std::isfinite(v)) throw std::invalid_argument("a finite number is needed");
}

// Looks the light up afresh on every call, because the LevelManager and its light can change
// between levels. It throws instead of returning null, so callers may use the reference at once,
// but they should not keep it.
eng::Light& Light() {
    LevelManager* lm = LevelManager::Instance();
    eng::Light* l = lm ? lm->m_Light_1.get() : nullptr;
    if (!l) throw std::runtime_error("the level has no main light (LevelManager.m_Light_1 is missing)");
    return *l;
}

eng::GameObject& VerticalFog() {
    LevelManager* lm = LevelManager::Instance();
    eng::GameObject* g = lm ? lm->m_VerticalFog.get() : nullptr;
    if (!g) throw std::runtime_error("the level has no vertical fog object (LevelManager.m_VerticalFog is missing)");
    return *g;
}

// A missing fog object already throws inside VerticalFog(); a missing renderer and a missing
// material both end in the error here.
eng::Material& VerticalFogMaterial() {
    eng::MeshRenderer* r = VerticalFog().GetComponent<eng::MeshRenderer>();
    eng::Material* m = r ? r->sharedMaterial() : nullptr;
    if (!m) throw std::runtime_error("the vertical fog object has no material");
    return *m;
}

eng::Material& Skybox() {
    eng::Material* m = eng::RenderSettings::skybox();
    if (!m) throw std::runtime_error("the render settings have no skybox material");
    return *m;
}
} // namespace

// Makes the instance on first use. After Reset the next call builds a new one, so a reference
// taken before Reset must not be used afterwards.
DebugOptions& DebugOptions::Current() {
    auto& s = Slot();
    if (!s) s.reset(new DebugOptions());
    return *s;
}

// Harmless when no instance was made yet: resetting an empty pointer does nothing.
void DebugOptions::Reset() { Slot().reset(); }

// Binds each panel name to a getter and a setter. The getters return the field stored here and do
// not ask the game, so the panel shows the last accepted edit. The lambdas hold this, so they are
// valid only as long as this instance lives.
DebugOptions::DebugOptions() {
    const char* game = "Game Settings";
    // The bounds belong to the panel property; LoadLevel passes the stored number on without
    // checking it again.
    AddProperty<int>(
        "CurrentLevel", game, [this] { return _currentLevel; }, [this](int v) { CurrentLevel(v); })
        .Range(1, 1000);
    AddProperty<unsigned>(
        "CoinAmount", game, [this] { return _coinAmount; }, [this](unsigned v) { CoinAmount(v); })
        .Step(10000);
    // A property rather than an action because it needs an item id: entering the id is what makes
    // the purchase.
    AddProperty<std::string>(
        "BuyShopItem", game, [this] { return _boughtShopItem; }, [this](std::string v) { BuyShopItem(v); });
    const char* light = "Light Settings";
    AddProperty<std::string>(
        "LightColor", light, [this] { return _lightColor; }, [this](std::string v) { LightColor(v); });
    AddProperty<float>(
        "LightIntensity", light, [this] { return _lightIntensity; }, [this](float v) { LightIntensity(v); })
        .Step(0.1f);
    AddProperty<std::string>(
        "AmbientLight", light, [this] { return _ambientLight; }, [this](std::string v) { AmbientLight(v); });
    const char* fog = "Fog Settings";
    AddProperty<bool>(
        "FogActive", fog, [this] { return _fogActive; }, [this](bool v) { FogActive(v); });
    AddProperty<std::string>(
        "FogColor", fog, [this] { return _fogColor; }, [this](std::string v) { FogColor(v); });
    AddProperty<float>(
        "FogStart", fog, [this] { return _fogStart; }, [this](float v) { FogStart(v); })
        .Step(5);
    AddProperty<float>(
        "FogEnd", fog, [this] { return _fogEnd; }, [this](float v) { FogEnd(v); })
        .Step(5);
    const char* vfog = "Vertical Fog Settings";
    AddProperty<bool>(
        "VeticalFogActive", vfog, [this] { return _verticalFogActive; }, [this](bool v) { VeticalFogActive(v); });
    AddProperty<std::string>(
        "VerticalFogColor", vfog, [this] { return _verticalFogColor; }, [this](std::string v) { VerticalFogColor(v); });
    AddProperty<float>(
        "VerticalFogDensity", vfog, [this] { return _verticalFogDensity; }, [this](float v) { VerticalFogDensity(v); })
        .Step(0.005f);
    AddProperty<float>(
        "VerticalFogPosY", vfog, [this] { return _verticalFogPosY; }, [this](float v) { VerticalFogPosY(v); })
        .Step(0.1f);
    const char* sky = "SkyBox Settings";
    AddProperty<std::string>(
        "SkyBoxColor_1", sky, [this] { return _skyBoxColor1; }, [this](std::string v) { SkyBoxColor_1(v); });
    AddProperty<std::string>(
        "SkyBoxColor_2", sky, [this] { return _skyBoxColor2; }, [this](std::string v) { SkyBoxColor_2(v); });
    AddProperty<float>(
        "SkyBoxIntensity", sky, [this] { return _skyBoxIntensity; }, [this](float v) { SkyBoxIntensity(v); })
        .Step(0.05f);
    AddProperty<float>(
        "SkyBoxSaturation", sky, [this] { return _skyBoxSaturation; }, [this](float v) { SkyBoxSaturation(v); })
        .Step(0.05f);
    AddAction("LoadLevel", game, [this] { LoadLevel(); });
    AddAction("ResetPlayerData", game, [this] { ResetPlayerData(); });
    AddAction("SavePlayerData", game, [this] { SavePlayerData(); });
}

// Called again and again by AfterFrame, so the listener part must do its work only when the
// LevelManager has changed. Without the early return below, each frame would add one more listener
// to the same manager.
void DebugOptions::Register() {
    eng::DebugPanel::AddOptionContainer(this);
    LevelManager* lm = LevelManager::Instance();
    if (!lm || lm == _listenedManager.get()) return;
    // On the first call there is no earlier manager, so nothing is removed.
    if (LevelManager* old = _listenedManager.get()) old->OnLevelObjectsFound.RemoveListener(_levelListener);
    _listenedManager = lm;
    // The listener captures nothing and asks for Current() when it fires, so it never holds a
    // pointer to an instance that Reset destroyed.
    _levelListener = lm->OnLevelObjectsFound.AddListener([] { Current().ApplyEditedToLevel(); });
}

// The apply step runs first because it is the one that validates. If a colour does not parse or
// the level lacks the object, the exception leaves here with the old value still in the field and
// no mark in _edited.
template <class T>
void DebugOptions::Set(T& field, const T& value, const char* label, void (DebugOptions::*apply)(const T&)) {
    (this->*apply)(value);
    eng::Log::Info(std::string(label) + ": " + Text(value));
    // Stored before the notice, so that whoever it reaches reads the new value.
    field = value;
    // From now on the option counts as the tester's choice and is applied again to later levels;
    // setting it back to its old value does not remove the mark.
    _edited.insert(label);
    NotifyPropertyChanged(label);
}

void DebugOptions::CurrentLevel(int v) { Set(_currentLevel, v, "Current Level", &DebugOptions::ApplyNothing); }
void DebugOptions::CoinAmount(unsigned v) { Set(_coinAmount, v, "Coin Amount", &DebugOptions::ApplyCoins); }
// The labels of the light, fog and sky setters are also keys: ApplyEditedToLevel looks up the same
// text in _edited. A label changed in only one of the two places would silently stop that option
// from carrying over.
void DebugOptions::LightColor(const std::string& v) { Set(_lightColor, v, "Light Color", &DebugOptions::ApplyLightColor); }
void DebugOptions::LightIntensity(float v) { Set(_lightIntensity, v, "Light Intensity", &DebugOptions::ApplyLightIntensity); }
void DebugOptions::AmbientLight(const std::string& v) { Set(_ambientLight, v, "Ambient Light Color", &DebugOptions::ApplyAmbient); }
void DebugOptions::FogActive(bool v) { Set(_fogActive, v, "Fog Active", &DebugOptions::ApplyFogActive); }
void DebugOptions::FogColor(const std::string& v) { Set(_fogColor, v, "Fog Color", &DebugOptions::ApplyFogColor); }
void DebugOptions::FogStart(float v) { Set(_fogStart, v, "Fog Start", &DebugOptions::ApplyFogStart); }
void DebugOptions::FogEnd(float v) { Set(_fogEnd, v, "Fog End", &DebugOptions::ApplyFogEnd); }
void DebugOptions::VeticalFogActive(bool v) { Set(_verticalFogActive, v, "Vertical Fog Active", &DebugOptions::ApplyVerticalFogActive); }
void DebugOptions::VerticalFogColor(const std::string& v) {
    Set(_verticalFogColor, v, "Vertical Fog Color", &DebugOptions::ApplyVerticalFogColor);
}
void DebugOptions::VerticalFogDensity(float v) {
    Set(_verticalFogDensity, v, "Vertical Fog Density", &DebugOptions::ApplyVerticalFogDensity);
}
void DebugOptions::VerticalFogPosY(float v) { Set(_verticalFogPosY, v, "Vertical Fog Position", &DebugOptions::ApplyVerticalFogPosY); }
void DebugOptions::SkyBoxColor_1(const std::string& v) { Set(_skyBoxColor1, v, "Skybox Color 1", &DebugOptions::ApplySkyColor1); }
void DebugOptions::SkyBoxColor_2(const std::string& v) { Set(_skyBoxColor2, v, "Skybox Color 2", &DebugOptions::ApplySkyColor2); }
void DebugOptions::SkyBoxIntensity(float v) { Set(_skyBoxIntensity, v, "Skybox Intensity", &DebugOptions::ApplySkyIntensity); }
void DebugOptions::SkyBoxSaturation(float v) { Set(_skyBoxSaturation, v, "Skybox Saturation", &DebugOptions::ApplySkySaturation); }

// Goes through the wallet under the Debug source, so its account still adds up: with 300 coins
// held, setting 1000 books +700. The wallet refuses only negative values, which an unsigned amount
// cannot be, so the result is not checked.
void DebugOptions::ApplyCoins(const unsigned& v) {
    PlayerData* pd = PlayerData::Instance();
    if (!pd || !pd->m_Data) throw std::runtime_error("there is no save data to hold the coins");
    Vantorix::Data::Wallet::SetBalance(static_cast<int64_t>(v), Vantorix::Data::Wallet::Debug);
}
void DebugOptions::BuyShopItem(const std::string& id) { Set(_boughtShopItem, id, "Buy Shop Item", &DebugOptions::ApplyBuyShopItem); }
// Each refusal is thrown, so Set keeps the previous id and the tester sees the reason. The state
// is read after ShopPurchases::Apply, so the checks see what that call leaves.
void DebugOptions::ApplyBuyShopItem(const std::string& id) {
    Vantorix::Data::ShopItem* item = Vantorix::Data::ShopPurchases::Find(id);
    if (!item) throw std::runtime_error("the shop has no item \"" + id + "\"");
    Vantorix::Data::ShopPurchases::Apply();
    if (item->m_DynamicData.m_State == Vantorix::Data::ShopItem::State::Purchased)
        throw std::runtime_error("\"" + id + "\" is bought already");
    // A lock does not stop the tester, but the price does: Buy still has to succeed with the coins
    // held.
    if (item->m_DynamicData.m_State == Vantorix::Data::ShopItem::State::Locked) item->Unlock();
    if (!Vantorix::Data::ShopPurchases::Buy(*item)) throw std::runtime_error("\"" + id + "\" cannot be bought with the coins held");
}
// The text is parsed before the light is looked up, so a bad colour is reported as such even in a
// level without a light.
void DebugOptions::ApplyLightColor(const std::string& v) {
    const eng::Color c = ParseColor(v);
    Light().color(c);
}
void DebugOptions::ApplyLightIntensity(const float& v) {
    RequireFinite(v);
    Light().intensity(v);
}
void DebugOptions::ApplyAmbient(const std::string& v) { eng::RenderSettings::ambientLight(ParseColor(v)); }
void DebugOptions::ApplyFogActive(const bool& v) { eng::RenderSettings::fog(v); }
void DebugOptions::ApplyFogColor(const std::string& v) { eng::RenderSettings::fogColor(ParseColor(v)); }
// Start is not compared with the fog end, so the two can be edited in either order.
void DebugOptions::ApplyFogStart(const float& v) {
    RequireFinite(v);
    eng::RenderSettings::fogStartDistance(v);
}
void DebugOptions::ApplyFogEnd(const float& v) {
    RequireFinite(v);
    eng::RenderSettings::fogEndDistance(v);
}
void DebugOptions::ApplyVerticalFogActive(const bool& v) { VerticalFog().SetActive(v); }
void DebugOptions::ApplyVerticalFogColor(const std::string& v) {
    const eng::Color c = ParseColor(v);
    // The material finds the property by this exact name, so it must stay as the fog's shader
    // declares it.
    VerticalFogMaterial().SetColor("Color_58E0201D", c);
}
void DebugOptions::ApplyVerticalFogDensity(const float& v) {
    RequireFinite(v);
    VerticalFogMaterial().SetFloat("Vector1_BF525535", v);
}
// Only the height changes: with the fog at (2, 5, 8), a value of -1.5 moves it to (2, -1.5, 8).
void DebugOptions::ApplyVerticalFogPosY(const float& v) {
    RequireFinite(v);
    eng::Transform* t = VerticalFog().transform();
    glm::vec3 p = t->position();
    p.y = v;
    t->position(p);
}
// The sky functions write to whichever skybox material the render settings hold at that moment, so
// a level that brings its own needs them run again.
void DebugOptions::ApplySkyColor1(const std::string& v) {
    const eng::Color c = ParseColor(v);
    Skybox().SetColor("_TopColor", c);
}
void DebugOptions::ApplySkyColor2(const std::string& v) {
    const eng::Color c = ParseColor(v);
    Skybox().SetColor("_BottomColor", c);
}
void DebugOptions::ApplySkyIntensity(const float& v) {
    RequireFinite(v);
    Skybox().SetFloat("_Intensity", v);
}
void DebugOptions::ApplySkySaturation(const float& v) {
    RequireFinite(v);
    Skybox().SetFloat("_Saturation", v);
}

// Calls the apply functions directly, not the setters, so nothing is logged, marked or announced a
// second time. Level number, coins and shop item are left out on purpose of their effect:
// repeating them would overwrite the balance or try to buy the item again.
void DebugOptions::ApplyEditedToLevel() {
    // Each option on its own: a level without a vertical fog still takes the light.
    auto again = [this](const char* label, auto fn) {
        // An untouched option keeps what the level brought. If only Fog Start was edited, the
        // other fourteen calls return here.
        if (!_edited.count(label)) return;
        try {
            fn();
        } catch (const std::exception& e) {
            eng::Log::Warning(std::string("Debug options: ") + label + " not applied to this level: " + e.what());
        }
    };
    again("Light Color", [this] { ApplyLightColor(_lightColor); });
    again("Light Intensity", [this] { ApplyLightIntensity(_lightIntensity); });
    again("Ambient Light Color", [this] { ApplyAmbient(_ambientLight); });
    again("Fog Active", [this] { ApplyFogActive(_fogActive); });
    again("Fog Color", [this] { ApplyFogColor(_fogColor); });
    again("Fog Start", [this] { ApplyFogStart(_fogStart); });
    again("Fog End", [this] { ApplyFogEnd(_fogEnd); });
    again("Vertical Fog Active", [this] { ApplyVerticalFogActive(_verticalFogActive); });
    again("Vertical Fog Color", [this] { ApplyVerticalFogColor(_verticalFogColor); });
    again("Vertical Fog Density", [this] { ApplyVerticalFogDensity(_verticalFogDensity); });
    again("Vertical Fog Position", [this] { ApplyVerticalFogPosY(_verticalFogPosY); });
    again("Skybox Color 1", [this] { ApplySkyColor1(_skyBoxColor1); });
    again("Skybox Color 2", [this] { ApplySkyColor2(_skyBoxColor2); });
    again("Skybox Intensity", [this] { ApplySkyIntensity(_skyBoxIntensity); });
    again("Skybox Saturation", [this] { ApplySkySaturation(_skyBoxSaturation); });
}

// Uses the number last stored by CurrentLevel; changing that number alone does not start a load.
void DebugOptions::LoadLevel() {
    PerformanceManager* pm = PerformanceManager::Instance();
    if (!pm) throw std::runtime_error("there is no PerformanceManager to load the level");
    pm->LoadLevel(_currentLevel);
}

void DebugOptions::ResetPlayerData() { PlayerData::ResetData(); }
void DebugOptions::SavePlayerData() { Vantorix::Data::SaveService::Save(Vantorix::Data::SaveService::Point::Debug); }

// Registers before looking at the edits, so a new LevelManager gets its listener even when none
// are queued. The edits wait for the main light, since several options throw without the level's
// objects.
void DebugOptionsModule::AfterFrame() {
    if (!eng::DebugPanel::initialized()) return;
    DebugOptions& o = DebugOptions::Current();
    o.Register();
    LevelManager* lm = LevelManager::Instance();
    if (m_Edits.empty() || !lm || !lm->m_Light_1) return;
    // Order matters: "CurrentLevel=5" followed by "LoadLevel" loads level 5, while the reverse
    // loads the number held before.
    for (const std::string& e : m_Edits) {
        // Splits at the first equals sign, so any later one stays in the value. "FogStart=30" sets
        // an option, "FogStart=" passes an empty text, and an entry without the sign is invoked as
        // an action.
        const size_t eq = e.find('=');
        if (eq == std::string::npos) eng::DebugPanel::Invoke(o, e);
        else eng::DebugPanel::SetFromText(o, e.substr(0, eq), e.substr(eq + 1));
    }
    // Emptied after the pass, so the edits are made once and Shutdown has nothing to report.
    m_Edits.clear();
}

// Edits still queued here never met both conditions of AfterFrame; the warning names the panel if
// it is absent, otherwise the level.
void DebugOptionsModule::Shutdown() {
    if (m_Edits.empty()) return;
    eng::Log::Warning(std::to_string(m_Edits.size()) + " debug option edit(s) not made: " +
                      (eng::DebugPanel::initialized() ? "no level was set up" : "the tuning's debug console is off, so there is no panel"));
}

namespace {
// The constant exists for its initialiser, which hands Reset to ProcessState during static
// initialisation, so no other code has to call for it.
[[maybe_unused]] const bool kReset = eng::ProcessState::Register("debug options", &DebugOptions::Reset);
} // namespace

} // namespace Vantorix::Debug
