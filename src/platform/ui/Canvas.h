#pragma once
#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

class RectTransform;
class GameObject;

// The root of a tree of widgets. A screen-space canvas covers the display: its world space is
// display pixels with the origin at the bottom left, so widget positions and pointer
// positions compare directly.
class Canvas : public Component, public LiveList<Canvas> {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_WorldCamera;
    int m_SortingOrder = 0; // higher draws on top and is hit first
    float m_PlaneDistance = 100.0f;

    template <class V>
    void Fields(V& v) {
        v("m_RenderMode", m_RenderMode);
        v("m_WorldCamera", m_WorldCamera);
        v("m_SortingOrder", m_SortingOrder);
        v("m_PlaneDistance", m_PlaneDistance);
    }
    // Lays its widgets out after every frame's updates, so positions read in the next frame
    // (and by the renderer) follow the anchors.
    bool takesFrameHooks() const override { return false; }

    Camera* worldCamera() const { return m_WorldCamera.get(); }
    void worldCamera(Camera* c) { m_WorldCamera = c; }
    RenderMode renderMode() const { return m_RenderMode; }
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Display pixels per canvas unit: the scaler's factor when one sits on this object or above.
    float scaleFactor() const;
    // Canvas units covered by the display.
    glm::vec2 canvasSize() const;

    // Sizes every screen-space root canvas to the display, runs the grid layouts and places
    // every widget from its anchors. The pointer and the renderer call it before they look.
    static void ForceUpdateCanvases();
    void UpdateLayout();
};
ENG_ENUM_NAMES(Canvas::RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

// Scales a canvas for the display. With ScaleWithScreenSize and MatchWidthOrHeight the factor
// is a blend, in log space, of the width ratio (match 0) and the height ratio (match 1) to
// the reference resolution.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode m_UiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 m_ReferenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_MatchWidthOrHeight = 0.0f;
    float m_ScaleFactor = 1.0f; // ConstantPixelSize only

    template <class V>
    void Fields(V& v) {
        v("m_UiScaleMode", m_UiScaleMode);
        v("m_ReferenceResolution", m_ReferenceResolution);
        v("m_ScreenMatchMode", m_ScreenMatchMode);
        v("m_MatchWidthOrHeight", m_MatchWidthOrHeight);
        v("m_ScaleFactor", m_ScaleFactor);
    }
    bool takesFrameHooks() const override { return false; }

    float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void matchWidthOrHeight(float m) { m_MatchWidthOrHeight = m; }
    float scaleFactorFor(float width, float height) const;
    float scaleFactor() const;

    // The display diagonal in inches; a dpi of 0 or less gives infinity.
    static float DisplayDiagonalInches(float widthPx, float heightPx, float dpi);
    static float DisplayDiagonalInches(); // from the application's display settings
    // Small displays (phones) match the width, larger ones (tablets) the height.
    void MatchByDiagonal(float diagonalInches, float thresholdInches = 7.5f);
};
ENG_ENUM_NAMES(CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize)
ENG_ENUM_NAMES(CanvasScaler::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

// Fades and blocks a subtree of widgets together.
class CanvasGroup : public Component {
public:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;

    template <class V>
    void Fields(V& v) {
        v("m_Alpha", m_Alpha);
        v("m_Interactable", m_Interactable);
        v("m_BlocksRaycasts", m_BlocksRaycasts);
        v("m_IgnoreParentGroups", m_IgnoreParentGroups);
    }
    bool takesFrameHooks() const override { return false; }
    float alpha() const { return m_Alpha; }
    void alpha(float a) { m_Alpha = a; }

    // What the enabled groups on `go` and above allow.
    static bool AllowsRaycasts(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static float Alpha(const GameObject* go);
};

} // namespace eng
