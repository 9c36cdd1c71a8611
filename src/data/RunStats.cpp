#include "data/RunStats.h"

#include <memory>

#include "platform/scene/Runtime.h"

namespace Vantorix::Data {

RunStats& RunStats::Get() {
    eng::Runtime& rt = eng::Runtime::Get();
    if (auto* stats = rt.GetModule<RunStats>()) return *stats;
    return *static_cast<RunStats*>(rt.AddModule(std::make_unique<RunStats>()));
}

} // namespace Vantorix::Data

// The tally is the run statistics' own, so it is defined beside them.
TrackTally& TrackTally::Get() { return Vantorix::Data::RunStats::Get().track; }
