/*
 * Turns SDL events into calls on the input module, converting window positions to viewport pixels
 * on the way. SetViewport supplies the numbers for that conversion and has to be called again when
 * the window, drawable or viewport changes. Handle then dispatches each event: the left mouse
 * button acts as finger 0, touches go through a table of ten slots, and keys are passed on by
 * name. Events are dropped when there is no input module.
 */
#include "platform/app/SdlInput.h"

#include <string>

#include <glm/glm.hpp>

#include "platform/input/InputModule.h"

namespace eng {

namespace {
// Letters, digits, function keys and keypad 1 to 9 have consecutive SDL codes, so their names are
// computed: SDLK_c gives "C" and SDLK_KP_3 gives "Keypad3". Keypad 0 comes after 9 in SDL's order
// and needs its own case. An empty result means the key has no name here, and Handle ignores it.
std::string KeyName(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return "Alpha" + std::to_string(k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(k - SDLK_F1 + 1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return "Keypad" + std::to_string(k - SDLK_KP_1 + 1);
    switch (k) {
    case SDLK_KP_0: return "Keypad0";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN: return "Return";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_DELETE: return "Delete";
    case SDLK_INSERT: return "Insert";
    case SDLK_HOME: return "Home";
    case SDLK_END: return "End";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    case SDLK_LEFT: return "LeftArrow";
    case SDLK_RIGHT: return "RightArrow";
    case SDLK_UP: return "UpArrow";
    case SDLK_DOWN: return "DownArrow";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftControl";
    case SDLK_RCTRL: return "RightControl";
    case SDLK_LALT: return "LeftAlt";
    case SDLK_RALT: return "RightAlt";
    case SDLK_MINUS: return "Minus";
    case SDLK_EQUALS: return "Equals";
    case SDLK_PLUS: return "Plus";
    case SDLK_COMMA: return "Comma";
    case SDLK_PERIOD: return "Period";
    case SDLK_SLASH: return "Slash";
    case SDLK_BACKSLASH: return "Backslash";
    case SDLK_SEMICOLON: return "Semicolon";
    case SDLK_QUOTE: return "Quote";
    case SDLK_LEFTBRACKET: return "LeftBracket";
    case SDLK_RIGHTBRACKET: return "RightBracket";
    case SDLK_BACKQUOTE: return "BackQuote";
    default: return {};
    }
}
} // namespace

void SdlInput::SetViewport(int x, int y, int w, int h, int windowW, int windowH, int drawableW, int drawableH) {
    m_X = x;
    m_Y = y;
    m_W = w > 0 ? w : 1;
    m_H = h > 0 ? h : 1;
    // Sizes are kept at 1 or more, because the window size is a divisor below and a minimised
    // window may report zero.
    m_WindowW = windowW > 0 ? windowW : 1;
    m_WindowH = windowH > 0 ? windowH : 1;
    m_DrawableH = drawableH > 0 ? drawableH : 1;
    // On a high-density display, a window 800 units wide with 1600 drawable pixels gives a scale
    // of 2.
    m_PixelScaleX = static_cast<float>(drawableW) / static_cast<float>(m_WindowW);
    m_PixelScaleY = static_cast<float>(drawableH) / static_cast<float>(m_WindowH);
}

// The viewport is in drawable pixels with GL's bottom-left origin; SDL reports window units
// from the top-left.
float SdlInput::ToScreenX(float wx) const { return wx * m_PixelScaleX - static_cast<float>(m_X); }
// Scales first, then flips, then removes the viewport's bottom edge. With a drawable height of
// 1200, a scale of 2 and m_Y of 50, window y 100 becomes 1200 - 200 - 50 = 950.
float SdlInput::ToScreenY(float wy) const { return static_cast<float>(m_DrawableH) - wy * m_PixelScaleY - static_cast<float>(m_Y); }

// Maps an SDL touch id to a finger number from 1 to 10, which is its slot index plus one. A known
// id keeps its number for the whole touch; a new one takes the lowest free slot, and only if
// create is set. Returns -1 for an unknown id or when all ten slots are taken.
int SdlInput::FingerFor(SDL_FingerID id, bool create) {
    for (int i = 0; i < 10; ++i)
        if (m_TouchUsed[i] && m_Touch[i] == id) return i + 1;
    if (!create) return -1;
    for (int i = 0; i < 10; ++i)
        if (!m_TouchUsed[i]) {
            m_TouchUsed[i] = true;
            m_Touch[i] = id;
            return i + 1;
        }
    return -1;
}

// Makes the slot available again. Without this, ten touches would use up the table and later ones
// would be ignored. The old id stays in m_Touch, which is why lookups test m_TouchUsed as well.
void SdlInput::ReleaseFinger(SDL_FingerID id) {
    for (int i = 0; i < 10; ++i)
        if (m_TouchUsed[i] && m_Touch[i] == id) m_TouchUsed[i] = false;
}

void SdlInput::Handle(const SDL_Event& e) {
    InputModule* in = InputModule::Get();
    if (!in) return;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event. Those copies are skipped, or one touch
        // would arrive both as finger 0 and as its own finger.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        m_MouseDown = true;
        in->PushFingerDown(0, {ToScreenX(static_cast<float>(e.button.x)), ToScreenY(static_cast<float>(e.button.y))});
        break;
    case SDL_MOUSEMOTION:
        // Movement counts only while the button is held, since a finger has no hovering state.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !m_MouseDown) break;
        in->PushFingerMove(0, {ToScreenX(static_cast<float>(e.motion.x)), ToScreenY(static_cast<float>(e.motion.y))});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_MouseDown) break;
        m_MouseDown = false;
        in->PushFingerUp(0, {ToScreenX(static_cast<float>(e.button.x)), ToScreenY(static_cast<float>(e.button.y))});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touch positions are 0..1 of the window.
        const glm::vec2 p{ToScreenX(e.tfinger.x * static_cast<float>(m_WindowW)), ToScreenY(e.tfinger.y * static_cast<float>(m_WindowH))};
        // Only a press may claim a slot, so a move or release whose press was never accepted is
        // dropped.
        const int f = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (f < 0) break;
        if (e.type == SDL_FINGERDOWN) in->PushFingerDown(f, p);
        else if (e.type == SDL_FINGERMOTION) in->PushFingerMove(f, p);
        else {
            in->PushFingerUp(f, p);
            ReleaseFinger(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is filtered out, so holding a key yields a single key down.
        if (e.key.repeat) break;
        const std::string name = KeyName(e.key.keysym.sym);
        if (name.empty()) break;
        if (e.type == SDL_KEYDOWN) in->PushKeyDown(name);
        else in->PushKeyUp(name);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: in->PushWindowEvent(InputEvent::Window::FocusLost); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: in->PushWindowEvent(InputEvent::Window::FocusGained); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: in->PushWindowEvent(InputEvent::Window::Minimized); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: in->PushWindowEvent(InputEvent::Window::Restored); break;
        default: break;
        }
        break;
    // A phone app sent to the background and brought back.
    case SDL_APP_WILLENTERBACKGROUND: in->PushWindowEvent(InputEvent::Window::Minimized); break;
    case SDL_APP_DIDENTERFOREGROUND: in->PushWindowEvent(InputEvent::Window::Restored); break;
    default: break;
    }
}

} // namespace eng
