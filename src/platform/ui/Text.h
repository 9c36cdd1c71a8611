#pragma once
#include <string>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

// A text widget: a string drawn on a canvas (or in the world) with a size, colour and alignment.
class Text : public Component {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    std::string m_Text;
    float m_FontSize = 36.0f;
    Color m_Color = Color::white();
    Alignment m_Alignment = Alignment::MiddleCenter;

    template <class V>
    void Fields(V& v) {
        v("m_Text", m_Text);
        v("m_FontSize", m_FontSize);
        v("m_Color", m_Color);
        v("m_Alignment", m_Alignment);
    }

    const std::string& text() const { return m_Text; }
    void text(std::string value) { m_Text = std::move(value); }
    Color color() const { return m_Color; }
    void color(const Color& c) { m_Color = c; }
    float fontSize() const { return m_FontSize; }
    void fontSize(float s) { m_FontSize = s; }
};

ENG_ENUM_NAMES(Text::Alignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight)

} // namespace eng
