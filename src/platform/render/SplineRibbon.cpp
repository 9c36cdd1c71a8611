/*
 * Registers the component by name; its fields and defaults are in the header.
 */
#include "platform/render/SplineRibbon.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::SplineRibbon, "SplineRibbon");
