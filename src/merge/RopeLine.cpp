/*
 * Copies a rope's first piece into a line renderer as world-space points after the frame, and
 * skips the copy while the rope, the line and the shape version are unchanged.
 */
#include "merge/RopeLine.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(RopeLine, "RopeLine");

void RopeLine::OnAfterFrame() {
    eng::Rope* rope = m_Rope.get();
    eng::LineRenderer* line = m_Line.get();
    if (!rope || !line) return;
    if (rope == m_DrawnRope && line == m_DrawnLine && rope->shapeVersion() == m_DrawnVersion) return;
    m_DrawnRope = rope;
    m_DrawnLine = line;
    m_DrawnVersion = rope->shapeVersion();
    const auto pieces = rope->GetPieces();
    line->m_UseWorldSpace = true;
    line->SetPositions(pieces.empty() ? std::vector<glm::vec3>{} : pieces.front());
}
