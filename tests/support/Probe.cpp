/*
 * Defines the journal shared by all probes and registers Probe for lookup by name.
 */
#include "support/Probe.h"

#include "platform/serialize/TypeRegistry.h"

namespace testing_support {
std::vector<std::string>& Probe::Journal() {
    static std::vector<std::string> j;
    return j;
}
} // namespace testing_support

ENG_REGISTER_TYPE(testing_support::Probe, "Probe");
