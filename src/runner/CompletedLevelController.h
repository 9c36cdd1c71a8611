#pragma once
#include <vector>

#include "core/SingletonComponent.h"
#include "platform/base/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

// The level-complete trigger at the very end of the track; also holds the hand materials that
// show how many levels the player has completed.
class CompletedLevelController : public Vantorix::Core::Utilities::SingletonComponent<CompletedLevelController> {
public:
    std::vector<eng::Ref<eng::Material>> m_MaterialList;
    eng::Ref<eng::SkinnedMeshRenderer> m_Hand;

    template <class V>
    void Fields(V& v) {
        SingletonComponent::Fields(v);
        v("m_MaterialList", m_MaterialList);
        v("m_Hand", m_Hand);
    }
    bool takesFrameHooks() const override { return true; }
    void OnFirstFrame() override;
    void OnTriggerEntered(eng::Collider& other) override;

    void LevelFinish();
};
