/*
 * Supplies the groups a track is filled from: the authored list, or a weighted mix built and
 * shuffled on each call. Loading only warns about rates above the cap and leaves them stored; the
 * cap is applied while mixing.
 */
#include "runner_kit/RunnerDifficultyData.h"

#include <algorithm>
#include <string>

#include "core/Logger.h"
#include "core/Utilities.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::RunnerDifficultyData, "RunnerDifficultyData", "Vantorix.RunnerGenerator.RunnerDifficultyData");

namespace Vantorix::RunnerGenerator {

RunnerDifficultyData::GroupList& RunnerDifficultyData::GetGroupList() {
    if (m_PlacementOrder != PlacementOrder::Random) return m_OrderedGroup;
    GroupList mixed;
    const auto repeat = [&mixed](const GroupList& tier, int rate) {
        // Two easy groups at rate 3 and one hard group at rate 1 give seven entries. A zero or
        // negative rate adds nothing, and 250 counts as 100.
        for (int i = 0; i < std::min(rate, kMaximumRate); ++i) mixed.insert(mixed.end(), tier.begin(), tier.end());
    };
    repeat(m_EasyGroups, m_EasyGroupRate);
    repeat(m_MediumGroups, m_MediumGroupRate);
    repeat(m_HardGroups, m_HardGroupRate);
    Vantorix::Core::Utilities::Utilities::Shuffle(mixed);
    // This replaces the list handed out by reference before, so a caller still holding it sees the
    // new mix.
    m_Mixed = std::move(mixed);
    return m_Mixed;
}

void RunnerDifficultyData::OnLoaded() {
    for (auto [name, rate] : {std::pair{"m_EasyGroupRate", m_EasyGroupRate}, std::pair{"m_MediumGroupRate", m_MediumGroupRate},
                              std::pair{"m_HardGroupRate", m_HardGroupRate}})
        if (rate > kMaximumRate)
            Vantorix::Core::Logger::LogWarning("RunnerDifficultyData", resourcePath() + ": " + name + " " + std::to_string(rate) +
                                                                           " is above " + std::to_string(kMaximumRate) + "; " +
                                                                           std::to_string(kMaximumRate) + " is used");
}

} // namespace Vantorix::RunnerGenerator
