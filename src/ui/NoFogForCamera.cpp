/*
 * Saves the global fog switch before the camera renders and restores it afterwards, so the two
 * hooks must run in pairs.
 */
#include "ui/NoFogForCamera.h"

#include "platform/render/Light.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(NoFogForCamera, "NoFogForCamera");

void NoFogForCamera::OnCameraBeforeRender(eng::Camera&) {
    FogOn = eng::RenderSettings::fog();
    eng::RenderSettings::fog(AllowFog);
}

void NoFogForCamera::OnCameraAfterRender(eng::Camera&) { eng::RenderSettings::fog(FogOn); }
