#pragma once
#include <SDL.h>

namespace eng {

// Feeds SDL mouse, touch and key events to the engine's input module. Screen points are pixels
// of the game's viewport with the origin at its bottom-left corner. The mouse is finger 0;
// touches get fingers 1 and up. Focus and minimise changes of the window go the same way.
class SdlInput {
public:
    void SetViewport(int x, int y, int width, int height, int windowW, int windowH, int drawableW, int drawableH);
    void Handle(const SDL_Event& e);

private:
    float ToScreenX(float windowX) const;
    float ToScreenY(float windowY) const;
    int FingerFor(SDL_FingerID id, bool create);
    void ReleaseFinger(SDL_FingerID id);

    int m_X = 0, m_Y = 0, m_W = 1, m_H = 1;
    float m_PixelScaleX = 1, m_PixelScaleY = 1; // drawable pixels per window unit
    int m_DrawableH = 1;
    int m_WindowW = 1, m_WindowH = 1;
    bool m_MouseDown = false;
    SDL_FingerID m_Touch[10] = {};
    bool m_TouchUsed[10] = {};
};

} // namespace eng
