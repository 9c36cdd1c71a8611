#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/SingletonComponent.h"
#include "data/GameData.h"
#include "data/IncrementalProperty.h"

namespace Vantorix::IncrementalIdle {

// A multicast callback: listeners run in the order added, on a copy of the list, so a listener
// may add or remove listeners. Add returns the id with which the owner removes its own.
template <class... A>
class Multicast {
public:
    using Listener = std::function<void(A...)>;
    int Add(Listener listener) {
        _listeners.emplace_back(_next, std::move(listener));
        return _next++;
    }
    void Remove(int id) {
        std::erase_if(_listeners, [id](const auto& p) { return p.first == id; });
    }
    bool empty() const { return _listeners.empty(); }
    size_t size() const { return _listeners.size(); }
    void operator()(A... args) const {
        const auto listeners = _listeners;
        for (const auto& [id, l] : listeners)
            if (l) l(args...);
    }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _next = 1;
};

// Sells the levels of the upgrade properties for coins and keeps the bought levels in the
// save data. The level tables belong to the tuning variables; the manager owns no copy.
class IncrementalManager : public Vantorix::Core::Utilities::SingletonComponent<IncrementalManager> {
public:
    using UpgradeListener = std::function<void(const std::string&, const IncrementalValue&)>;

    // Raised after every successful purchase with the id and the new current level.
    Multicast<const std::string&, const IncrementalValue&> onPropertyUpgraded;
    std::string m_CSVFile;

    template <class V>
    void Fields(V& v) {
        v("m_CSVFile", m_CSVFile);
    }

    // Shorthands for onPropertyUpgraded.Add / Remove.
    int AddUpgradeListener(UpgradeListener listener) { return onPropertyUpgraded.Add(std::move(listener)); }
    void RemoveUpgradeListener(int id) { onPropertyUpgraded.Remove(id); }

    // The tuning list and the saved list; empty when the assets are absent.
    std::vector<IncrementalProperty>& m_IncrementalProperties();
    void m_IncrementalProperties(std::vector<IncrementalProperty> value) { m_IncrementalProperties() = std::move(value); }
    std::vector<Vantorix::Data::Local::IncrementalProperty>& m_PlayerPropertyData();
    void m_PlayerPropertyData(std::vector<Vantorix::Data::Local::IncrementalProperty> value) { m_PlayerPropertyData() = std::move(value); }

    void Init();
    void IncrementValue(const std::string& _propertyId);
    IncrementalProperty* GetProperty(const std::string& _propertyId);

private:
    IncrementalProperty* Find(const std::string& id);
    void UpdatePlayerData();
};

} // namespace Vantorix::IncrementalIdle
