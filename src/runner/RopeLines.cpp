/*
 * Copies the rope's pieces into the line renderers after a frame, unless rope, line count and
 * shape version all match the last drawing.
 */
#include "runner/RopeLines.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(RopeLines, "RopeLines");

void RopeLines::OnAfterFrame() {
    eng::Rope* rope = m_Rope.get();
    if (rope && rope == m_DrawnRope && m_Lines.size() == m_DrawnLines && rope->shapeVersion() == m_DrawnVersion) return;
    m_DrawnRope = rope;
    m_DrawnLines = m_Lines.size();
    m_DrawnVersion = rope ? rope->shapeVersion() : 0;
    const auto pieces = rope ? rope->GetPieces() : std::vector<std::vector<glm::vec3>>{};
    // Lines beyond the last piece are emptied, lest they keep an old shape; pieces beyond the last
    // line stay undrawn.
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        eng::LineRenderer* line = m_Lines[i].get();
        if (!line) continue;
        line->m_UseWorldSpace = true;
        if (i < pieces.size()) line->SetPositions(pieces[i]);
        else line->positionCount(0);
    }
}
