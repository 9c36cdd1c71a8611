/*
 * Registers Tuning and Widget under names without their namespace.
 */
#include "ContentTypes.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(content_test::Tuning, "Tuning");
ENG_REGISTER_TYPE(content_test::Widget, "Widget");
