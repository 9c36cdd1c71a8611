#pragma once
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

class MergeableItem;

// One square of the merge grid and the item resting in it.
class Cell : public eng::Component {
public:
    eng::Ref<MergeableItem> m_MergeableItem;

    template <class V>
    void Fields(V& v) {
        v("m_MergeableItem", m_MergeableItem);
    }
    bool takesFrameHooks() const override { return false; }

    // A destroyed item counts as gone.
    bool IsEmpty() const;
    MergeableItem* item() const;
};
