/*
 * Builds a record of a run, level by level, and turns it into JSON on request. Each frame with a
 * live runner in a scene rewrites the newest entry from running totals kept elsewhere, less the
 * totals noted when that entry was opened. Sounds are counted apart from this, by reading on from
 * the last place reached in the audio record. An entry therefore keeps what its last sampled frame
 * saw.
 */
#include "debug/RunReport.h"

#include <algorithm>

#include "combat/BaseEnemy.h"
#include "combat/PlayerIncrementalController.h"
#include "flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/serialize/FieldIO.h"
#include "runner/RunnerCollisionController.h"
#include "runner/RunnerPlayer.h"
#include "runner_kit/Runner.h"

namespace Vantorix::Debug {

using Vantorix::RunnerGenerator::Runner;

// Before the first level there is no entry to add to, so counts gather in m_PendingSounds. After
// that they go to the newest entry, even on frames without a runner.
void RunReport::CountSounds() {
    const auto& played = eng::Audio::played();
    if (m_SoundsSeen > played.size()) m_SoundsSeen = 0;  // the record was cleared
    auto& into = m_Levels.empty() ? m_PendingSounds : m_Levels.back().soundsPlayed;
    for (; m_SoundsSeen < played.size(); ++m_SoundsSeen) ++into[played[m_SoundsSeen].clip];
}

void RunReport::AfterFrame() {
    Runner* runner = Runner::Instance();
    if (!runner || !runner->gameObject()->scene()) {
        CountSounds();
        return;
    }
    const eng::Scene* scene = runner->gameObject()->scene();
    const auto& passed = RunnerCollisionController::passedGates();
    if (scene->id() != m_LevelSceneId) {
        // A new level scene: a new entry (the same scene name again is a replay). Scenes are told
        // apart by id: a reloaded level may well get the memory of the one before.
        m_LevelSceneId = scene->id();
        Level l;
        l.index = Vantorix::Managers::GameManager::m_CurrentLevelIndex();
        l.scene = scene->name();
        l.gatesAtStart = passed.size();
        l.trackAtStart = TrackTally::Get();
        l.killedAtStart = BaseEnemy::killed();
        // The pending counts must move over before the entry is pushed, as CountSounds stops using
        // them once m_Levels is no longer empty.
        if (m_Levels.empty()) l.soundsPlayed = std::move(m_PendingSounds);
        m_Levels.push_back(std::move(l));
    }
    CountSounds();
    Level& l = m_Levels.back();
    if (passed.size() < l.gatesAtStart) l.gatesAtStart = 0;  // the list was cleared for this level
    // The list is rebuilt whole each frame, so a gate is not added twice. With gatesAtStart at 4
    // and 6 gates passed, items 4 and 5 are copied.
    l.gates.clear();
    for (size_t i = l.gatesAtStart; i < passed.size(); ++i) l.gates.emplace_back(passed[i].type, passed[i].value);
    l.lastState = eng::EnumName(runner->GetState());
    // Counters cleared since the level began count from zero again.
    const TrackTally& now = TrackTally::Get();
    // One total below its starting note drops the whole set of notes, crashes included. With 12
    // coins noted and 3 now, the level reports 3 and not -9.
    if (now.coinsPickedUp < l.trackAtStart.coinsPickedUp || now.ropesCut < l.trackAtStart.ropesCut ||
        now.barriersBroken < l.trackAtStart.barriersBroken || now.ropeBarriersCut < l.trackAtStart.ropeBarriersCut)
        l.trackAtStart = TrackTally{};
    if (BaseEnemy::killed() < l.killedAtStart) l.killedAtStart = 0;
    l.track = now;
    // Crash counts are not part of the test above, so each tag is floored at zero by itself. A tag
    // noted at 2 and now at 5 gives 3; a tag not noted at the start keeps its full count.
    for (auto& [tag, n] : l.track.crashes) {
        auto it = l.trackAtStart.crashes.find(tag);
        if (it != l.trackAtStart.crashes.end()) n = std::max(0, n - it->second);
    }
    l.track.barriersBroken -= l.trackAtStart.barriersBroken;
    l.track.ropeBarriersCut -= l.trackAtStart.ropeBarriersCut;
    l.track.ropesCut -= l.trackAtStart.ropesCut;
    l.track.coinsPickedUp -= l.trackAtStart.coinsPickedUp;
    l.track.coinsFromPickups -= l.trackAtStart.coinsFromPickups;
    l.enemiesKilled = BaseEnemy::killed() - l.killedAtStart;
    if (auto* f = runner->m_SplineController.get()) {
        l.trackPosition = f->percent();
        l.runSpeed = f->followSpeed();
    }
    // Starts empty each frame, so values of a controller or player that has gone do not linger
    // from the frame before.
    nlohmann::ordered_json stats = nlohmann::ordered_json::object();
    if (auto* pic = PlayerIncrementalController::Instance()) {
        stats = eng::WriteFields(*pic);
        stats["fireRate"] = pic->GetFireRate();
        stats["range"] = pic->GetRange();
        stats["year"] = pic->GetYear();
        stats["bullets"] = pic->GetBulletCount();
    }
    if (auto* rp = Runner::Get<RunnerPlayer>(runner->m_RunnerPlayer)) {
        stats["runnerYear"] = rp->m_Year;
        stats["runnerWeaponIndex"] = rp->m_Index;
    }
    l.stats = std::move(stats);
}

nlohmann::ordered_json RunReport::ToJson() const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const Level& l : m_Levels) {
        nlohmann::ordered_json gates = nlohmann::ordered_json::array();
        for (const auto& [type, value] : l.gates) gates.push_back({{"type", type}, {"value", value}});
        nlohmann::ordered_json crashes = nlohmann::ordered_json::object();
        for (const auto& [tag, n] : l.track.crashes)
            if (n > 0) crashes[tag] = n;
        levels.push_back({{"index", l.index},
                          {"scene", l.scene},
                          {"gates", gates},
                          {"lastState", l.lastState},
                          {"trackPosition", l.trackPosition},
                          {"runSpeed", l.runSpeed},
                          {"stats", l.stats},
                          {"crashes", crashes},
                          {"enemiesKilled", l.enemiesKilled},
                          {"barriersBroken", l.track.barriersBroken},
                          {"ropeBarriersCut", l.track.ropeBarriersCut},
                          {"ropesCut", l.track.ropesCut},
                          {"coinsPickedUp", l.track.coinsPickedUp},
                          {"coinsFromPickups", l.track.coinsFromPickups},
                          {"soundsPlayed", l.soundsPlayed}});
    }
    return {{"levels", levels}};
}

// The error text is written only on failure and only when the caller passed a pointer for it.
bool RunReport::CheckWritable(const std::string& path, std::string* error) {
    std::string why;
    if (eng::Files::CheckWritable(path, &why)) return true;
    if (error) *error = "--report " + path + ": " + why;
    return false;
}

bool RunReport::Write() {
    // The flag goes up before the attempt, so one report object writes at most once.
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
