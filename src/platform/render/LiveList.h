#pragma once
#include <cstddef>
#include <vector>

namespace eng {

// Every constructed instance of T, so a backend can walk cameras, renderers, canvases and the
// like without searching the scenes. Removal swaps with the last entry, so the order is not
// the creation order. Use Active() for the ones that take part in the frame.
template <class T>
class LiveList {
public:
    static const std::vector<T*>& All() { return List(); }
    // Enabled components on active objects, templates excluded.
    static std::vector<T*> Active() {
        std::vector<T*> out;
        for (T* t : List())
            if (t->isActiveAndEnabled()) out.push_back(t);
        return out;
    }

protected:
    LiveList() { Insert(); }
    LiveList(const LiveList&) { Insert(); }
    LiveList& operator=(const LiveList&) { return *this; }
    ~LiveList() {
        auto& v = List();
        T* last = v.back();
        v[m_LiveIndex] = last;
        static_cast<LiveList*>(last)->m_LiveIndex = m_LiveIndex;
        v.pop_back();
    }

private:
    void Insert() {
        auto& v = List();
        m_LiveIndex = v.size();
        v.push_back(static_cast<T*>(this));
    }
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    size_t m_LiveIndex = 0;
};

} // namespace eng
