/*
 * Registers the haptic settings asset under its short and namespace-qualified names.
 */
#include "core/HapticSettings.h"

#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Core::Settings {
ENG_REGISTER_TYPE(HapticSettings, "HapticSettings", "Vantorix.Core.Settings.HapticSettings");
}
