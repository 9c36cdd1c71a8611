#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Physics.h"

namespace eng {

class Camera;

// What a finger ray needs of a camera. Without a registered provider (Touch::SetCameraProvider)
// the main camera is used; callers may also pass a view of their own. (From and the main camera
// lookup are defined with the cameras, which sit above input.)
struct CameraView {
    static CameraView From(const Camera& camera);
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height, world units
    float nearClip = 0.3f;
};

// Screen pixels have their origin at the bottom left, y up, over Application's screen size.
Ray ScreenPointToRay(const CameraView& view, const glm::vec2& screenPoint);
// The screen point of a world point (z = distance in front of the camera).
glm::vec3 WorldToScreenPoint(const CameraView& view, const glm::vec3& worldPoint);

// A finger on the screen (index 0 is the mouse in the window).
class Finger {
public:
    int index = 0;
    glm::vec2 screenPosition{0.0f};
    glm::vec2 lastScreenPosition{0.0f}; // at the previous frame
    glm::vec2 startScreenPosition{0.0f};
    bool set = true; // still on the screen
    bool down = false; // went down this frame
    bool up = false; // went up this frame
    double downTime = 0; // unscaled time it went down

    // Movement since the previous frame, in pixels.
    glm::vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
    float age() const;
    // The ray from the camera through this finger (the main camera when none is given).
    Ray GetRay() const;
    Ray GetRay(const CameraView& view) const;
    // The world point `distance` units from the camera along that ray.
    glm::vec3 GetWorldPosition(float distance) const;
    glm::vec3 GetWorldPosition(float distance, const CameraView& view) const;
};

// Touch notifications and the fingers on screen. Handlers run during input polling at the start
// of a frame, in the order: finger down, gesture (all fingers on screen, every frame while there
// are any), finger up.
class Touch {
public:
    using FingerHandler = std::function<void(Finger&)>;
    using GestureHandler = std::function<void(const std::vector<Finger*>&)>;

    static int AddFingerDown(FingerHandler h);
    static int AddFingerUp(FingerHandler h);
    static int AddGesture(GestureHandler h);
    // Removes a registration made by any Add; unknown ids are ignored.
    static void Remove(int id);
    // While held (the game is paused) only registrations marked to be kept are told; the others
    // hear nothing, so a finger on a pause screen steers and drags nothing. The fingers are still
    // kept and can be asked for.
    static void KeepWhileHeld(int id);
    static void SetHeld(bool held);
    static bool held();

    // Fingers on the screen now (not those lifted this frame).
    static std::vector<Finger*> GetFingers();
    static int fingerCount();
    static Finger* FindFinger(int index);

    // The primary pointer: the first finger on screen, or the last place one was.
    static glm::vec2 pointerPosition();
    static bool pointerHeld();
    static bool pointerPressedThisFrame();
    static bool pointerReleasedThisFrame();

    static void SetCameraProvider(std::function<bool(CameraView&)> provider);
    // How the main camera's view is found; the cameras install it once at start-up.
    static void SetMainCameraLookup(bool (*lookup)(CameraView&));
    // The provider's view, else the main camera's, else a view from the origin along +z.
    static CameraView MainCameraView();
};

// Keyboard keys by name ("Space", "A", "LeftArrow", "F1", ...), for development aids.
class Keyboard {
public:
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static bool IsKnownKey(const std::string& name);
};

} // namespace eng
