/*
 * Registers Tutorial with the type registry; its behaviour is in the header.
 */
#include "ui/Tutorial.h"

#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Core::UI {
ENG_REGISTER_TYPE(Tutorial, "Tutorial", "Vantorix.Core.UI.Tutorial");
} // namespace Vantorix::Core::UI
