#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace eng {

// A list of listeners bound in code. Listeners added or removed while it is being invoked
// take effect from the next invoke.
template <class... Args>
class Event {
public:
    int AddListener(std::function<void(Args...)> fn) {
        m_Listeners.push_back({++m_NextId, std::move(fn)});
        return m_NextId;
    }
    void RemoveListener(int id) {
        std::erase_if(m_Listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { m_Listeners.clear(); }
    size_t listenerCount() const { return m_Listeners.size(); }
    void Invoke(Args... args) const {
        const auto copy = m_Listeners;
        for (const Entry& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> m_Listeners;
    int m_NextId = 0;
};

} // namespace eng
