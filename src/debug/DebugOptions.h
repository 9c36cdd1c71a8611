#pragma once
#include <set>
#include <string>
#include <vector>

#include "flow/LevelManager.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/scene/RuntimeModule.h"

namespace Vantorix::Debug {

// The options the debug panel shows to testers: jump to a level, set the coins, tune the light,
// fog, vertical fog and sky of the level being played, save or reset the save data. Each edit
// applies at once, is logged and raises PropertyChanged with the option's label. The light, fog
// and sky options the tester changed are applied again to every level that is set up after.
class DebugOptions : public eng::DebugOptionsContainer {
public:
    static DebugOptions& Current();

    // Registers with the panel and follows the levels the level manager finds.
    void Register();

    int CurrentLevel() const { return _currentLevel; }
    void CurrentLevel(int v);
    unsigned CoinAmount() const { return _coinAmount; }
    void CoinAmount(unsigned v);
    // Buys a shop item by id with the wallet's coins, as its shop row would (unlocked first).
    void BuyShopItem(const std::string& id);
    const std::string& LightColor() const { return _lightColor; }
    void LightColor(const std::string& v);
    float LightIntensity() const { return _lightIntensity; }
    void LightIntensity(float v);
    const std::string& AmbientLight() const { return _ambientLight; }
    void AmbientLight(const std::string& v);
    bool FogActive() const { return _fogActive; }
    void FogActive(bool v);
    const std::string& FogColor() const { return _fogColor; }
    void FogColor(const std::string& v);
    float FogStart() const { return _fogStart; }
    void FogStart(float v);
    float FogEnd() const { return _fogEnd; }
    void FogEnd(float v);
    bool VeticalFogActive() const { return _verticalFogActive; }
    void VeticalFogActive(bool v);
    const std::string& VerticalFogColor() const { return _verticalFogColor; }
    void VerticalFogColor(const std::string& v);
    float VerticalFogDensity() const { return _verticalFogDensity; }
    void VerticalFogDensity(float v);
    float VerticalFogPosY() const { return _verticalFogPosY; }
    void VerticalFogPosY(float v);
    const std::string& SkyBoxColor_1() const { return _skyBoxColor1; }
    void SkyBoxColor_1(const std::string& v);
    const std::string& SkyBoxColor_2() const { return _skyBoxColor2; }
    void SkyBoxColor_2(const std::string& v);
    float SkyBoxIntensity() const { return _skyBoxIntensity; }
    void SkyBoxIntensity(float v);
    float SkyBoxSaturation() const { return _skyBoxSaturation; }
    void SkyBoxSaturation(float v);

    void LoadLevel();
    void ResetPlayerData();
    void SavePlayerData();

    // Applies the scene options edited so far to the level now set up.
    void ApplyEditedToLevel();
    // Back to the values of a fresh process (a new runtime starts clean).
    static void Reset();

private:
    DebugOptions();
    // Applies, logs, stores and notifies; `apply` throws when what it needs is missing.
    template <class T>
    void Set(T& field, const T& value, const char* label, void (DebugOptions::*apply)(const T&));

    void ApplyLightColor(const std::string& v);
    void ApplyLightIntensity(const float& v);
    void ApplyAmbient(const std::string& v);
    void ApplyFogActive(const bool& v);
    void ApplyFogColor(const std::string& v);
    void ApplyFogStart(const float& v);
    void ApplyFogEnd(const float& v);
    void ApplyVerticalFogActive(const bool& v);
    void ApplyVerticalFogColor(const std::string& v);
    void ApplyVerticalFogDensity(const float& v);
    void ApplyVerticalFogPosY(const float& v);
    void ApplySkyColor1(const std::string& v);
    void ApplySkyColor2(const std::string& v);
    void ApplySkyIntensity(const float& v);
    void ApplySkySaturation(const float& v);
    void ApplyCoins(const unsigned& v);
    void ApplyBuyShopItem(const std::string& id);
    void ApplyNothing(const int&) {}

    int _currentLevel = 1;
    unsigned _coinAmount = 0;
    std::string _boughtShopItem;
    std::string _lightColor = "FFF4D6";
    float _lightIntensity = 1;
    std::string _ambientLight = "C8C8C8";
    bool _fogActive = true;
    std::string _fogColor = "27A4F2";
    float _fogStart = 30;
    float _fogEnd = 70;
    bool _verticalFogActive = true;
    std::string _verticalFogColor = "27A4F2";
    float _verticalFogDensity = 0.05f;
    float _verticalFogPosY = 0;
    std::string _skyBoxColor1 = "27A4F2";
    std::string _skyBoxColor2 = "27A4F2";
    float _skyBoxIntensity = 1;
    float _skyBoxSaturation = 1;

    std::set<std::string> _edited; // labels of the scene options set since the process began
    int _levelListener = 0;
    eng::Ref<Vantorix::Managers::LevelManager> _listenedManager;
};

// Registers the options once the boot has switched the debug panel on (only when the tuning asks
// for the debug console), and again after a restart brings a new level manager. Edits given to
// it ("LightColor=FF0000", or an action's name) go through the panel, as a tester's would, once
// the first level is set up.
class DebugOptionsModule : public eng::RuntimeModule {
public:
    explicit DebugOptionsModule(std::vector<std::string> edits = {}) : m_Edits(std::move(edits)) {}
    const char* moduleName() const override { return "debug-options"; }
    // Edits typed in from the command line, before the bot plays.
    eng::FramePhase phase() const override { return eng::FramePhase::Input; }
    int rankInPhase() const override { return 1; }
    void AfterFrame() override;
    // Edits never made are said, not dropped in silence.
    void Shutdown() override;

private:
    std::vector<std::string> m_Edits;
};

} // namespace Vantorix::Debug
