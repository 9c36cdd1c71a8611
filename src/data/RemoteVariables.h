#pragma once
#include <string>
#include <vector>

#include "core/SingletonDataAsset.h"
#include "data/EGateType.h"
#include "data/IncrementalProperty.h"

namespace Vantorix::Core::Data {

// Base of the tuning records.
class RemoteData {
public:
    // Virtual, so that deleting a record through a RemoteData pointer also destroys the derived
    // class's vectors and strings.
    virtual ~RemoteData() = default;
};

// One stored JSON text by key.
struct RemoteOutPut {
    // Compared exactly, case included, with the key constants of RemoteVariables.
    std::string m_Key;
    // Must hold a JSON object; ParseInto refuses a bare array or number.
    std::string m_OutPut;
    template <class V>
    void Fields(V& v) {
        v("m_Key", m_Key);
        v("m_OutPut", m_OutPut);
    }
};

} // namespace Vantorix::Core::Data

namespace Vantorix::Data::Remote {

// The highest value a weapon gate of one type can be shot up to.
struct GateValueCap {
    EGateType m_GateType = EGateType::FireRate;
    float m_MaxValue = 0;
    template <class V>
    void Fields(V& v) {
        v("m_GateType", m_GateType);
        v("m_MaxValue", m_MaxValue);
    }
};

class Parameters : public Vantorix::Core::Data::RemoteData {
public:
    bool m_IsDebug = false;
    bool m_DebugConsole = false;
    int m_TargetFrame = 60;
    float m_SavePeriod = 60;
    int m_StartLoopLevel = 3;
    bool m_ShopActive = false;
    bool m_PrizesActive = false;
    float m_BtnCollectShowDelay = 3;
    float m_ChanceMeterIndicatorSpeed = 0.8f; // sweeps per second: slow enough to aim at a zone
    float m_InterstitialCooldown = 20;
    int m_InterstitialStartLevel = 2;
    bool m_InterAutoShow = false;
    bool m_IsRewardResetInter = false;
    float m_RateUsCooldown = 2;
    bool m_JumpWhenBumpedEnemy = false;
    float m_RunnerSpeed = 4;
    float m_HorizontalRunnerSpeed = 1;
    std::vector<int> m_EvolveYearList;
    float m_FireRateGateMultiplier = 0.05f;
    int m_MaximumItemLevel = 5;
    int m_ObstacleCrashYear = 15;
    std::vector<float> m_CompletedLevelBuggyObstacleHealthMultiplier;
    float m_DragSpeed = 6;
    float m_FinishWeaponPointOffset = 1;
    // Seconds the runner cannot crash again once it runs forward after a crash (it cannot while
    // pushed back either): long enough to pass the obstacle it came back to.
    float m_CrashGraceTime = 1.25f;
    // Gate types without an entry have no cap.
    std::vector<GateValueCap> m_GateValueCaps;
    // Bonus blocks after the first pass of the level list: each further level multiplies their
    // health by 1 + this, up to m_BonusBlockHealthMultiplierMax times.
    float m_BonusBlockHealthGrowthPerLevel = 0.1f;
    float m_BonusBlockHealthMultiplierMax = 1000;

    template <class V>
    void Fields(V& v) {
        v("m_IsDebug", m_IsDebug);
        v("m_DebugConsole", m_DebugConsole);
        v("m_TargetFrame", m_TargetFrame);
        v("m_SavePeriod", m_SavePeriod);
        v("m_StartLoopLevel", m_StartLoopLevel);
        v("m_ShopActive", m_ShopActive);
        v("m_PrizesActive", m_PrizesActive);
        v("m_BtnCollectShowDelay", m_BtnCollectShowDelay);
        v("m_ChanceMeterIndicatorSpeed", m_ChanceMeterIndicatorSpeed);
        v("m_InterstitialCooldown", m_InterstitialCooldown);
        v("m_InterstitialStartLevel", m_InterstitialStartLevel);
        v("m_InterAutoShow", m_InterAutoShow);
        v("m_IsRewardResetInter", m_IsRewardResetInter);
        v("m_RateUsCooldown", m_RateUsCooldown);
        v("m_JumpWhenBumpedEnemy", m_JumpWhenBumpedEnemy);
        v("m_RunnerSpeed", m_RunnerSpeed);
        v("m_HorizontalRunnerSpeed", m_HorizontalRunnerSpeed);
        v("m_EvolveYearList", m_EvolveYearList);
        v("m_FireRateGateMultiplier", m_FireRateGateMultiplier);
        v("m_MaximumItemLevel", m_MaximumItemLevel);
        v("m_ObstacleCrashYear", m_ObstacleCrashYear);
        v("m_CompletedLevelBuggyObstacleHealthMultiplier", m_CompletedLevelBuggyObstacleHealthMultiplier);
        v("m_DragSpeed", m_DragSpeed);
        v("m_FinishWeaponPointOffset", m_FinishWeaponPointOffset);
        v("m_CrashGraceTime", m_CrashGraceTime);
        v("m_GateValueCaps", m_GateValueCaps);
        v("m_BonusBlockHealthGrowthPerLevel", m_BonusBlockHealthGrowthPerLevel);
        v("m_BonusBlockHealthMultiplierMax", m_BonusBlockHealthMultiplierMax);
    }
};

class LevelOrderData : public Vantorix::Core::Data::RemoteData {
public:
    std::vector<std::string> m_LevelList;
    template <class V>
    void Fields(V& v) {
        v("m_LevelList", m_LevelList);
    }
};

class IncrementalData : public Vantorix::Core::Data::RemoteData {
public:
    std::vector<Vantorix::IncrementalIdle::IncrementalProperty> m_List;
    template <class V>
    void Fields(V& v) {
        v("m_List", m_List);
    }
};

// The tuning variables. With m_UseRemote the three records are replaced at boot from the
// JSON texts stored in m_OutPuts.
class RemoteVariables : public Vantorix::Core::Utilities::SingletonDataAsset<RemoteVariables> {
public:
    // These must equal the m_Key of the entries in m_OutPuts, or parsing reports the text as
    // missing and DataToJson has nowhere to store its result.
    static constexpr const char* ParametersKey = "Parameters";
    static constexpr const char* IncrementalKey = "Incremental";
    static constexpr const char* LevelOrderKey = "LevelOrder";

    // Run-time state, left out of Fields and therefore not serialised with the tuning values.
    bool m_IsReady = false;
    bool m_UseRemote = false;
    Parameters m_Parameters;
    IncrementalData m_IncrementalData;
    LevelOrderData m_LevelOrderData;
    // Both lookups stop at the first match, so keep one entry per key.
    std::vector<Vantorix::Core::Data::RemoteOutPut> m_OutPuts;

    template <class V>
    void Fields(V& v) {
        v("m_UseRemote", m_UseRemote);
        v("m_Parameters", m_Parameters);
        v("m_IncrementalData", m_IncrementalData);
        v("m_LevelOrderData", m_LevelOrderData);
        v("m_OutPuts", m_OutPuts);
    }

    // The developers' keys (jump, fly, fire, coins) work only in a build with the debug console:
    // a player's stray key press must not change the run or the wallet.
    static bool DevelopmentKeys();

    // Calling it again with m_UseRemote set parses the texts anew and overwrites changes made to
    // the records in memory.
    void Initialize();
    // Does not check m_UseRemote itself. A successful parse replaces the whole record, so pointers
    // to elements of its old lists, such as m_IncrementalData.m_List, must not be kept across the
    // call.
    void JsonToData();
    // Changes the texts in memory only; nothing is written to disk here.
    void DataToJson();
    void SetOutput(const std::string& _key, const std::string& _json);
    // Returns a copy, which stays valid when SetOutput later replaces the stored text.
    std::string GetOutPut(const std::string& _key) const;
};

} // namespace Vantorix::Data::Remote
