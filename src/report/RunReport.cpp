#include "report/RunReport.h"

#include "runner_kit/BaseEffector.h"

#include <algorithm>

#include "combat/BaseEnemy.h"
#include "combat/PlayerIncrementalController.h"
#include "data/Wallet.h"
#include "flow/GameManager.h"
#include "merge/ItemController.h"
#include "merge/SimulationAreaController.h"
#include "merge/SimulationExitPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Application.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldIO.h"
#include "platform/time/Time.h"
#include "runner/FigureSkin.h"
#include "runner/HighScoreController.h"
#include "runner/PassedGates.h"
#include "runner/RunnerCollisionController.h"
#include "runner/RunnerPlayer.h"
#include "runner/RunnerTrail.h"
#include "runner_kit/BaseEffector.h"
#include "runner_kit/Runner.h"
#include "upgrades/IncrementalManager.h"

namespace Vantorix::Debug {

using Vantorix::RunnerGenerator::Runner;

namespace {
constexpr const char* kLedgerSources[] = {"pickup", "enemy", "block", "reward", "upgrade", "shop", "debug"};
} // namespace

void RunReport::Shutdown() {
    if (!m_Ended && !m_Levels.empty()) TrackCoins(m_Levels.back());
    if (auto* m = Vantorix::IncrementalIdle::IncrementalManager::Instance(); m && m->handle() == m_UpgradeSource)
        m->RemoveUpgradeListener(m_UpgradeListener);
    Write();
}

// Purchases are heard from the upgrade manager (it lives with the loader scene); one bought
// before the level's scene appeared waits for that level's entry.
void RunReport::WatchUpgrades() {
    auto* m = Vantorix::IncrementalIdle::IncrementalManager::Instance();
    if (!m || m->handle() == m_UpgradeSource) return;
    m_UpgradeSource = m->handle();
    m_UpgradeListener = m->AddUpgradeListener([this](const std::string& id, const Vantorix::IncrementalIdle::IncrementalValue& v) {
        Level::Upgrade u{id, 0, v.m_Cost};
        if (auto* mm = Vantorix::IncrementalIdle::IncrementalManager::Instance())
            if (auto* p = mm->GetProperty(id)) u.level = p->m_CurrentValueIndex + 1;
        if (!m_Levels.empty() && !m_Levels.back().played) m_Levels.back().upgradesBought.push_back(u);
        else m_PendingUpgrades.push_back(u);
    });
}

void RunReport::TrackOutcome(Level& l) {
    using GMState = Vantorix::Managers::GameManager::State;
    auto* gm = Vantorix::Managers::GameManager::Instance();
    if (!gm) return;
    const GMState s = gm->m_State;
    // The looks as the figures wear them, up to the moment the run starts.
    if (!l.played) TrackLooks(l);
    if (s == GMState::Playing) l.played = true;
    if (!l.played) return;
    if (s == GMState::Playing || s == GMState::Finishing) l.playSeconds += eng::Time::deltaTime();
    if (s == GMState::Completed) l.completed = true;
    l.levelCoins = gm->creditedCoins();
    if (auto* score = HighScoreController::Instance(); score && score->m_Check) l.distancePastFinish = score->m_NewScore;
    if (auto* pd = Vantorix::Data::Local::PlayerData::Instance()) l.highScore = pd->m_Data->m_HighScore;
}

void RunReport::TrackLooks(Level& l) {
    const Runner* runner = Runner::Instance();
    const auto* player = runner ? runner->m_RunnerPlayer.get() : nullptr;
    if (!player) return;
    if (const auto* skin = player->gameObject()->GetComponent<FigureSkin>()) l.equippedSkin = skin->wornId();
    if (const auto* trail = player->gameObject()->GetComponent<RunnerTrail>()) l.equippedTrail = trail->wornId();
}

// The level's coins from the wallet's ledger: what changed since the level's entry began (the
// first level counts from the session's start), so the entries chain from balance to balance.
void RunReport::TrackCoins(Level& l) {
    using Vantorix::Data::Wallet;
    const auto now = Wallet::SessionLedger();
    for (const char* source : kLedgerSources) {
        const auto a = now.find(source);
        const auto b = l.ledgerAtStart.find(source);
        l.ledger[source] = (a == now.end() ? 0 : a->second) - (b == l.ledgerAtStart.end() ? 0 : b->second);
    }
    l.balanceAfter = Wallet::Balance();
    l.rewardCoins = l.ledger[Wallet::Reward];
    l.multiplierClaimed = Wallet::RewardsPaid() > l.rewardsAtStart ? Wallet::LastRewardMultiplier() : 0;
}

void RunReport::CountSounds() {
    const auto& played = eng::Audio::played();
    const uint64_t count = eng::Audio::playCount();
    if (m_SoundsSeen > count) m_SoundsSeen = 0; // the record was cleared
    // The record keeps only the latest plays; those since the last look are at its end.
    const uint64_t fresh = std::min<uint64_t>(count - m_SoundsSeen, played.size());
    auto& into = m_Levels.empty() ? m_PendingSounds : m_Levels.back().soundsPlayed;
    for (size_t i = played.size() - static_cast<size_t>(fresh); i < played.size(); ++i) ++into[played[i].clip];
    m_SoundsSeen = count;
}

void RunReport::AfterFrame() {
    // Past the level limit the report keeps what it had. It does not go by the run's quit flag:
    // a signal may set that in the middle of a frame, and a replay of the run would not.
    if (m_Ended) return;
    WatchUpgrades();
    Runner* runner = Runner::Instance();
    if (!runner || !runner->gameObject()->scene()) {
        CountSounds();
        return;
    }
    const eng::Scene* scene = runner->gameObject()->scene();
    const auto& passed = PassedGates::List();
    if (scene->id() != m_LevelSceneId) {
        // What happened to the coins up to now belongs to the level before.
        if (!m_Levels.empty()) TrackCoins(m_Levels.back());
        // A level scene the game manager left before playing it (the first copy of a debug
        // start) is no level: what it saw goes to the one that follows.
        Level unplayed;
        if (!m_Levels.empty() && !m_Levels.back().played && Vantorix::Managers::GameManager::Instance()) {
            unplayed = std::move(m_Levels.back());
            m_Levels.pop_back();
        }
        if (m_LevelLimit > 0 && static_cast<int>(m_Levels.size()) >= m_LevelLimit) {
            m_Ended = true;
            return;
        }
        // A new level scene: a new entry (the same scene name again is a replay). Scenes are told
        // apart by id: a reloaded level may well get the memory of the one before.
        m_LevelSceneId = scene->id();
        Level l;
        l.index = Vantorix::Managers::GameManager::m_CurrentLevelIndex();
        l.scene = scene->name();
        l.gatesAtStart = passed.size();
        l.trackAtStart = TrackTally::Get();
        l.killedAtStart = BaseEnemy::killed();
        l.padsAtStart = Vantorix::RunnerGenerator::BaseEffector::Uses();
        if (unplayed.played == false && !unplayed.scene.empty()) {
            // The books run on from where the entry that was dropped began.
            l.ledgerAtStart = unplayed.ledgerAtStart;
            l.rewardsAtStart = unplayed.rewardsAtStart;
        } else if (!m_Levels.empty()) {
            l.ledgerAtStart = Vantorix::Data::Wallet::SessionLedger();
            l.rewardsAtStart = Vantorix::Data::Wallet::RewardsPaid();
        }
        l.upgradesBought = std::move(m_PendingUpgrades);
        m_PendingUpgrades.clear();
        if (m_Levels.empty()) l.soundsPlayed = std::move(m_PendingSounds);
        l.upgradesBought.insert(l.upgradesBought.begin(), unplayed.upgradesBought.begin(), unplayed.upgradesBought.end());
        for (const auto& [clip, n] : unplayed.soundsPlayed) l.soundsPlayed[clip] += n;
        m_Levels.push_back(std::move(l));
    }
    CountSounds();
    Level& l = m_Levels.back();
    TrackOutcome(l);
    TrackCoins(l);
    if (passed.size() < l.gatesAtStart) l.gatesAtStart = 0; // the list was cleared for this level
    l.gates.clear();
    for (size_t i = l.gatesAtStart; i < passed.size(); ++i) l.gates.emplace_back(passed[i].type, passed[i].value);
    l.lastState = eng::EnumName(runner->GetState());
    // Counters cleared since the level began count from zero again.
    const TrackTally& now = TrackTally::Get();
    if (now.coinsPickedUp < l.trackAtStart.coinsPickedUp || now.ropesCut < l.trackAtStart.ropesCut ||
        now.barriersBroken < l.trackAtStart.barriersBroken || now.ropeBarriersCut < l.trackAtStart.ropeBarriersCut ||
        now.blocksBroken < l.trackAtStart.blocksBroken || now.crashLoops < l.trackAtStart.crashLoops ||
        now.sensorTriggers < l.trackAtStart.sensorTriggers)
        l.trackAtStart = TrackTally{};
    if (BaseEnemy::killed() < l.killedAtStart) l.killedAtStart = 0;
    l.track = now;
    for (auto& [tag, n] : l.track.crashes) {
        auto it = l.trackAtStart.crashes.find(tag);
        if (it != l.trackAtStart.crashes.end()) n = std::max(0, n - it->second);
    }
    l.track.barriersBroken -= l.trackAtStart.barriersBroken;
    l.track.ropeBarriersCut -= l.trackAtStart.ropeBarriersCut;
    l.track.ropesCut -= l.trackAtStart.ropesCut;
    l.track.coinsPickedUp -= l.trackAtStart.coinsPickedUp;
    l.track.coinsFromPickups -= l.trackAtStart.coinsFromPickups;
    l.track.blocksBroken -= l.trackAtStart.blocksBroken;
    l.track.coinsFromBlocks -= l.trackAtStart.coinsFromBlocks;
    l.track.crashLoops -= l.trackAtStart.crashLoops;
    l.track.sensorTriggers -= l.trackAtStart.sensorTriggers;
    l.enemiesKilled = BaseEnemy::killed() - l.killedAtStart;
    l.padsUsed.clear();
    for (const auto& [kind, n] : Vantorix::RunnerGenerator::BaseEffector::Uses()) {
        const auto it = l.padsAtStart.find(kind);
        // Counts cleared since the level began count from zero again.
        const int since = it == l.padsAtStart.end() || it->second > n ? n : n - it->second;
        if (since > 0) l.padsUsed[kind] = since;
    }
    if (auto* f = runner->m_SplineController.get()) {
        l.trackPosition = f->percent();
        l.runSpeed = f->followSpeed();
    }
    nlohmann::ordered_json stats = nlohmann::ordered_json::object();
    if (auto* pic = PlayerIncrementalController::Instance()) {
        stats = eng::WriteFields(*pic);
        stats["fireRate"] = pic->GetFireRate();
        stats["range"] = pic->GetRange();
        stats["year"] = pic->GetYear();
        // Bullets a volley fires: the collected ones and the weapon's own.
        stats["bullets"] = pic->GetBulletCount() + 1;
    }
    if (auto* rp = Runner::Get<RunnerPlayer>(runner->m_RunnerPlayer)) {
        stats["runnerYear"] = rp->m_Year;
        stats["runnerWeaponIndex"] = rp->m_Index;
    }
    l.stats = std::move(stats);
    ReadMergePhase(scene, l);
}

namespace {
// The first in scene order of what a search in any order found: a level has one of each.
template <class T>
T* First(std::vector<T*> found, const eng::Scene* scene) {
    if (found.size() > 1) {
        std::vector<eng::Component*> all(found.begin(), found.end());
        eng::SceneOrder(all, true, scene);
        return all.empty() ? nullptr : dynamic_cast<T*>(all.front());
    }
    return found.empty() ? nullptr : found.front();
}
} // namespace

void RunReport::ReadMergePhase(const eng::Scene* scene, Level& l) {
    int freed = 0;
    std::map<std::string, int> byType;
    // Only the level's own scene is searched, in any order (the counts need none): this runs
    // every frame.
    for (auto* holder : eng::FindObjectsOfTypeInAnyOrder<ItemController>(scene, true))
        if (holder->gameObject()->scene() == scene && holder->IsFree()) {
            ++freed;
            ++byType[eng::EnumName(holder->m_MergeableItemType)];
        }
    l.itemsFreed = freed;
    l.itemsFreedByType = std::move(byType);
    std::vector<SimulationAreaController*> areas;
    for (auto* area : eng::FindObjectsOfTypeInAnyOrder<SimulationAreaController>(scene, true))
        if (area->gameObject()->scene() == scene) areas.push_back(area);
    if (SimulationAreaController* area = First(std::move(areas), scene)) {
        l.itemsInGrid = area->itemsArrived();
        l.merges = area->merges();
        l.highestItemLevel = area->highestItemLevel();
        l.dpsAtMergeEnd = area->dpsAtFinish();
        l.simulationFinished = area->simulationFinished();
    }
    std::vector<SimulationExitPlayer*> figures;
    for (auto* figure : eng::FindObjectsOfTypeInAnyOrder<SimulationExitPlayer>(scene, true))
        if (figure->gameObject()->scene() == scene) figures.push_back(figure);
    if (SimulationExitPlayer* figure = First(std::move(figures), scene)) {
        l.weaponsMounted = figure->MountedLevels();
        l.exitFireRate = figure->GateStatChanges().fireRate;
        l.exitRange = figure->GateStatChanges().range;
        l.exitBullets = figure->GateStatChanges().bullets;
    }
}

nlohmann::ordered_json RunReport::ToJson() const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const Level& l : m_Levels) {
        nlohmann::ordered_json gates = nlohmann::ordered_json::array();
        for (const auto& [type, value] : l.gates) gates.push_back({{"type", type}, {"value", value}});
        nlohmann::ordered_json crashes = nlohmann::ordered_json::object();
        for (const auto& [tag, n] : l.track.crashes)
            if (n > 0) crashes[tag] = n;
        nlohmann::ordered_json upgrades = nlohmann::ordered_json::array();
        for (const auto& u : l.upgradesBought) upgrades.push_back({{"id", u.id}, {"level", u.level}, {"cost", u.cost}});
        nlohmann::ordered_json ledger = nlohmann::ordered_json::object();
        for (const char* source : kLedgerSources) {
            const auto it = l.ledger.find(source);
            ledger[source] = it == l.ledger.end() ? 0 : it->second;
        }
        levels.push_back({{"index", l.index},
                          {"scene", l.scene},
                          {"gates", gates},
                          {"lastState", l.lastState},
                          {"trackPosition", l.trackPosition},
                          {"runSpeed", l.runSpeed},
                          {"stats", l.stats},
                          {"crashes", crashes},
                          {"crashLoops", l.track.crashLoops},
                          {"enemiesKilled", l.enemiesKilled},
                          {"barriersBroken", l.track.barriersBroken},
                          {"ropeBarriersCut", l.track.ropeBarriersCut},
                          {"ropesCut", l.track.ropesCut},
                          {"sensorTriggers", l.track.sensorTriggers},
                          {"coinsPickedUp", l.track.coinsPickedUp},
                          {"coinsFromPickups", l.track.coinsFromPickups},
                          {"blocksBroken", l.track.blocksBroken},
                          {"coinsFromBlocks", l.track.coinsFromBlocks},
                          {"itemsFreed", l.itemsFreed},
                          {"itemsFreedByType", l.itemsFreedByType},
                          {"itemsInGrid", l.itemsInGrid},
                          {"merges", l.merges},
                          {"highestItemLevel", l.highestItemLevel},
                          {"dpsAtMergeEnd", l.dpsAtMergeEnd},
                          {"weaponsMounted", l.weaponsMounted},
                          {"simulationFinished", l.simulationFinished},
                          {"padsUsed", l.padsUsed},
                          {"exitStatChanges", {{"fireRate", l.exitFireRate}, {"range", l.exitRange}, {"bullets", l.exitBullets}}},

                          {"completed", l.completed},
                          {"distancePastFinish", l.distancePastFinish},
                          {"highScore", l.highScore},
                          {"multiplierClaimed", l.multiplierClaimed},
                          {"levelCoins", l.levelCoins},
                          {"rewardCoins", l.rewardCoins},
                          {"balanceAfter", l.balanceAfter},
                          {"ledger", ledger},
                          {"upgradesBought", upgrades},
                          {"playSeconds", l.playSeconds},

                          {"soundsPlayed", l.soundsPlayed},
                          {"equippedSkin", l.equippedSkin},
                          {"equippedTrail", l.equippedTrail}});
    }
    return {{"levels", levels}};
}

bool RunReport::CheckWritable(const std::string& path, std::string* error) {
    std::string why;
    if (eng::Files::CheckWritable(path, &why)) return true;
    if (error) *error = "--report " + path + ": " + why;
    return false;
}

bool RunReport::Write() {
    if (m_Written) return true;
    m_Written = true;
    // Written beside and moved over, so a run that stops mid-write leaves no half file.
    std::string err;
    if (!eng::Files::WriteTextAtomic(m_Path, ToJson().dump(2) + "\n", &err)) {
        eng::Log::Error("run report: cannot write " + m_Path + ": " + err);
        return false;
    }
    return true;
}

} // namespace Vantorix::Debug
