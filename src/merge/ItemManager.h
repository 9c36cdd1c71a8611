#pragma once
#include <set>
#include <utility>
#include <vector>

#include "core/SingletonComponent.h"
#include "merge/MergeableItemType.h"
#include "platform/base/Ref.h"

class MergeableItem;

// The catalogue of item templates by type and level: everything that creates an item asks here.
class ItemManager : public Vantorix::Core::Utilities::SingletonComponent<ItemManager> {
public:
    std::vector<eng::Ref<MergeableItem>> m_MergeableItemList;

    template <class V>
    void Fields(V& v) {
        SingletonComponent::Fields(v);
        v("m_MergeableItemList", m_MergeableItemList);
    }
    bool takesFrameHooks() const override { return true; }

    // The first template of that type and level; absent (with one error per missing pair) when
    // the catalogue has none.
    MergeableItem* GetMergeableItem(MergeableItemType type, int level);
    // Reads the tuning record afresh.
    static float m_DragSpeed();
    static int MaximumItemLevel();

    // The catalogue of the loaded level, or absent with one error per missing pair.
    static MergeableItem* Find(MergeableItemType type, int level);

private:
    std::set<std::pair<int, int>> _reported;
};
