// Finger rays see the cameras through CameraView; input sits below the cameras, so each camera
// made hands it the way to the main one.
#include "platform/input/Touch.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

namespace eng {

CameraView CameraView::From(const Camera& cam) {
    CameraView v;
    v.position = cam.transform()->position();
    v.rotation = cam.transform()->rotation();
    v.fieldOfView = cam.m_FieldOfView;
    v.orthographic = cam.orthographic();
    v.orthographicSize = cam.m_OrthographicSize;
    v.nearClip = cam.m_NearClipPlane;
    return v;
}

namespace {
bool MainCameraViewOf(CameraView& out) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    out = CameraView::From(*cam);
    return true;
}

} // namespace

Camera::Camera() { Touch::SetMainCameraLookup(&MainCameraViewOf); }

} // namespace eng
