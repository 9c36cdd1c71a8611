/*
 * Registers the text widget class with the type registry as Text.
 */
#include "platform/ui/Text.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::Text, "Text");
