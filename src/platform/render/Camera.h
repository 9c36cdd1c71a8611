#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

class Camera;

// A component on a camera's object that wants to run around that camera's rendering, for
// example to switch fog off for one camera only.
class CameraRenderHook {
public:
    virtual ~CameraRenderHook() = default;
    virtual void OnCameraBeforeRender(Camera&) {}
    virtual void OnCameraAfterRender(Camera&) {}
};

struct CameraRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Looks along its object's +z with +y up. Screen points are pixels of the display with the
// origin at the bottom left and y going up.
class Camera : public Component, public LiveList<Camera> {
public:
    enum class Projection { Perspective, Orthographic };
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    Projection m_Projection = Projection::Perspective;
    float m_FieldOfView = 60.0f; // vertical, degrees
    float m_OrthographicSize = 5.0f; // half the view height in world units
    float m_NearClipPlane = 0.3f;
    float m_FarClipPlane = 1000.0f;
    float m_Depth = 0.0f; // cameras render in rising depth order
    ClearFlags m_ClearFlags = ClearFlags::Skybox;
    Color m_BackgroundColor{0.53f, 0.81f, 0.98f, 1.0f};
    int m_CullingMask = -1;

    Camera();

    template <class V>
    void Fields(V& v) {
        v("m_Projection", m_Projection);
        v("m_FieldOfView", m_FieldOfView);
        v("m_OrthographicSize", m_OrthographicSize);
        v("m_NearClipPlane", m_NearClipPlane);
        v("m_FarClipPlane", m_FarClipPlane);
        v("m_Depth", m_Depth);
        v("m_ClearFlags", m_ClearFlags);
        v("m_BackgroundColor", m_BackgroundColor);
        v("m_CullingMask", m_CullingMask);
    }
    bool takesFrameHooks() const override { return false; }

    // The first active camera tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Active cameras in the order the window draws them: rising depth, equal depths in live-list
    // order.
    static std::vector<Camera*> allCameras();

    bool orthographic() const { return m_Projection == Projection::Orthographic; }
    void orthographic(bool value) { m_Projection = value ? Projection::Orthographic : Projection::Perspective; }
    float fieldOfView() const { return m_FieldOfView; }
    void fieldOfView(float v) { m_FieldOfView = v; }
    float aspect() const; // display width / height
    float pixelWidth() const;
    float pixelHeight() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    // x, y in pixels, z the distance in front of the camera in world units.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    CameraRay ScreenPointToRay(const glm::vec2& screen) const;

    // Runs the before hooks of this object's components, then `draw`, then the after hooks.
    void Render(const std::function<void(Camera&)>& draw = {});
    int renderCount() const { return m_RenderCount; }

private:
    int m_RenderCount = 0;
};

ENG_ENUM_NAMES(Camera::Projection, Perspective, Orthographic)
ENG_ENUM_NAMES(Camera::ClearFlags, Skybox, SolidColor, Depth, Nothing)

} // namespace eng
