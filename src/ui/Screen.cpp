/*
 * Picks which screen side a canvas scales by from the display's physical size, and finds the
 * camera the screens draw with.
 */
#include "ui/Screen.h"

#include <cmath>
#include <limits>

#include "platform/base/Application.h"

namespace Vantorix::Core::UI {

float ScreenLayout::DisplayDiagonal(float widthPx, float heightPx, float dpi) {
    // Written as a negated test so that a NaN dpi lands here too; the infinite diagonal then gets
    // weight 1.
    if (!(dpi > 0.0f)) return std::numeric_limits<float>::infinity();
    const float w = widthPx / dpi, h = heightPx / dpi;
    return std::sqrt(w * w + h * h);
}

float ScreenLayout::MatchWeightFor(float diagonalInches) { return diagonalInches < 7.5f ? 0.0f : 1.0f; }

float ScreenLayout::CurrentDisplayDiagonal() {
    return DisplayDiagonal(static_cast<float>(eng::Application::screenWidth()), static_cast<float>(eng::Application::screenHeight()),
                           eng::Application::dpi());
}

eng::Camera* ScreenLayout::FindUICamera() {
    eng::GameObject* go = eng::GameObject::FindWithTag("UICamera");
    return go ? go->GetComponent<eng::Camera>() : nullptr;
}

} // namespace Vantorix::Core::UI
