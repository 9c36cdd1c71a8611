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
    static std::vector<T*> All() {
        std::vector<T*> out;
        out.reserve(List().size());
        for (LiveList* l : List()) out.push_back(static_cast<T*>(l));
        return out;
    }
    // Enabled components on active objects, templates excluded.
    static std::vector<T*> Active() {
        std::vector<T*> out;
        for (LiveList* l : List())
            if (T* t = static_cast<T*>(l); t->isActiveAndEnabled()) out.push_back(t);
        return out;
    }
    static size_t Count() { return List().size(); }
    // Calls `f` with each instance, templates too, without gathering them first. `f` must not
    // make or free instances.
    template <class F>
    static void Each(const F& f) {
        for (LiveList* l : List()) f(static_cast<T*>(l));
    }

protected:
    LiveList() { Insert(); }
    LiveList(const LiveList&) { Insert(); }
    LiveList& operator=(const LiveList&) { return *this; }
    ~LiveList() {
        auto& v = List();
        LiveList* last = v.back();
        v[m_LiveIndex] = last;
        last->m_LiveIndex = m_LiveIndex;
        v.pop_back();
    }

private:
    void Insert() {
        auto& v = List();
        m_LiveIndex = v.size();
        // The derived object is not built yet here, so the list holds the base and casts on read.
        v.push_back(this);
    }
    static std::vector<LiveList*>& List() {
        // Never destroyed, like the object table, for components freed at process exit.
        static auto* list = new std::vector<LiveList*>;
        return *list;
    }
    size_t m_LiveIndex = 0;
};

} // namespace eng
