#pragma once
#include <string>
#include <vector>

#include "core/SingletonDataAsset.h"

namespace Vantorix::Core::Data {

// A singleton data asset holding a keyed list of named data assets.
template <class T, class I>
class Database : public Vantorix::Core::Utilities::SingletonDataAsset<T> {
public:
    std::string m_ItemName;
    std::vector<eng::Ref<I>> m_Items;

    template <class V>
    void Fields(V& v) {
        v("m_ItemName", m_ItemName);
        v("m_Items", m_Items);
    }

    // First item, in list order, whose name matches exactly.
    I* GetItem(const std::string& _name) const {
        for (const auto& r : m_Items)
            if (I* item = r.get(); item && item->name() == _name) return item;
        return nullptr;
    }
};

} // namespace Vantorix::Core::Data
