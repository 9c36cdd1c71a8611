#pragma once
#include <string>

#include "platform/base/Color.h"
#include "platform/scene/LiveList.h"
#include "platform/serialize/EnumInfo.h"
#include "platform/ui/Graphic.h"

namespace eng {

// A text widget: a string drawn on a canvas, or in the world when no canvas is above it
// (then it faces the camera when m_FaceCamera is set), with a size, colour and alignment.
class Text : public MaskableGraphic, public LiveList<Text> {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    std::string m_Text;
    float m_FontSize = 36.0f;
    Alignment m_Alignment = Alignment::MiddleCenter;
    bool m_Bold = true;
    bool m_WordWrap = false;
    bool m_FaceCamera = true;
    // A rounded panel drawn behind the text on a canvas (none while transparent), so it reads
    // over whatever the scene shows there.
    Color m_BackingColor{0.0f, 0.0f, 0.0f, 0.0f};

    Text() { m_RaycastTarget = false; }
    // Text::Active() lists texts, not every graphic.
    using LiveList<Text>::Active;
    using LiveList<Text>::All;

    template <class V>
    void Fields(V& v) {
        MaskableGraphic::Fields(v);
        v("m_Text", m_Text);
        v("m_FontSize", m_FontSize);
        v("m_Alignment", m_Alignment);
        v("m_Bold", m_Bold);
        v("m_WordWrap", m_WordWrap);
        v("m_FaceCamera", m_FaceCamera);
        v("m_BackingColor", m_BackingColor);
    }

    const std::string& text() const { return m_Text; }
    void text(std::string value) { m_Text = std::move(value); }
    float fontSize() const { return m_FontSize; }
    void fontSize(float s) { m_FontSize = s; }
    Alignment alignment() const { return m_Alignment; }
    void alignment(Alignment a) { m_Alignment = a; }
    // No canvas above: drawn in the 3D scene.
    bool isWorldSpace() const { return canvas() == nullptr; }
};

ENG_ENUM_NAMES(Text::Alignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter,
               LowerRight)

} // namespace eng
