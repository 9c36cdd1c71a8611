/*
 * After each frame hands the rope's first piece to the line as world positions, or an empty list
 * when there is none.
 */
#include "merge/RopeLine.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(RopeLine, "RopeLine");

void RopeLine::OnAfterFrame() {
    eng::Rope* rope = m_Rope.get();
    eng::LineRenderer* line = m_Line.get();
    if (!rope || !line) return;
    const auto pieces = rope->GetPieces();
    line->m_UseWorldSpace = true;
    line->SetPositions(pieces.empty() ? std::vector<glm::vec3>{} : pieces.front());
}
