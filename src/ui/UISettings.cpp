/*
 * Registers UISettings with the type registry and does nothing else.
 */
#include "ui/UISettings.h"

#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Core::Settings {
ENG_REGISTER_TYPE(UISettings, "UISettings", "Vantorix.Core.Settings.UISettings");
} // namespace Vantorix::Core::Settings
