/*
 * Keeps components findable by dynamic type and moves each one between enabled and disabled. A
 * component remembers its own places in the type index and the runtime's hook list, so it can
 * leave both without a search. Switching the enabled flag runs hooks only once the component is
 * created and its object active; until then the flag just waits for the object's activation to
 * read it. Routines are passed to the runtime's scheduler under the handles of component and
 * object.
 */
#include "platform/scene/Component.h"

#include <typeinfo>
#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/scene/ComponentIndex.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace eng {

// The index lives here, beside the component whose place in it it keeps.
std::vector<ComponentIndex::Bucket>& ComponentIndex::Buckets() {
    // Never destroyed, like the object table: components freed at process exit still leave.
    static auto* buckets = new std::vector<Bucket>;
    return *buckets;
}

void ComponentIndex::Add(Component* c) {
    if (!c || c->m_IndexBucket >= 0) return;
    static auto* byType = new std::unordered_map<const std::type_info*, int>;
    const std::type_info* type = &typeid(*c);
    // The size is read before the insertion, so with three buckets a new type gets number 3, the
    // very place the next push fills.
    auto [it, fresh] = byType->try_emplace(type, static_cast<int>(Buckets().size()));
    if (fresh) Buckets().push_back({type, {}});
    // Taken after the push, which may move the buckets.
    auto& items = Buckets()[static_cast<size_t>(it->second)].items;
    c->m_IndexBucket = it->second;
    c->m_IndexSlot = static_cast<int>(items.size());
    items.push_back(c);
    ++s_Total;
}

// Constant time: the last item fills the gap, so order within a bucket isn't kept. The component's
// own places are cleared last, because it may itself be that last item.
void ComponentIndex::Remove(Component* c) {
    if (!c || c->m_IndexBucket < 0) return;
    auto& items = Buckets()[static_cast<size_t>(c->m_IndexBucket)].items;
    Component* last = items.back();
    items[static_cast<size_t>(c->m_IndexSlot)] = last;
    last->m_IndexSlot = c->m_IndexSlot;
    items.pop_back();
    c->m_IndexBucket = c->m_IndexSlot = -1;
    --s_Total;
}

Component::~Component() {
    // The derived part is already gone here and typeid would no longer name the real type; the
    // stored bucket number still finds the entry.
    ComponentIndex::Remove(this);
    if (m_ListIndex >= 0 && Runtime::Current()) Runtime::Current()->HookListRemove(this);
}

Transform* Component::transform() const { return m_GameObject ? m_GameObject->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string none;
    return m_GameObject ? m_GameObject->name() : none;
}

void Component::name(std::string value) {
    if (m_GameObject) m_GameObject->name(std::move(value));
}

const std::string& Component::tag() const {
    static const std::string none = "Untagged";
    return m_GameObject ? m_GameObject->tag() : none;
}

bool Component::CompareTag(const std::string& t) const { return tag() == t; }

void Component::Quiet(uint8_t hook) {
    m_QuietHooks |= hook;
    if (m_GameObject) m_GameObject->RefreshOverlapHooks();
}

bool Component::isActiveAndEnabled() const { return m_Enabled && m_GameObject && m_GameObject->activeInHierarchy(); }

void Component::enabled(bool value) {
    if (m_Enabled == value) return;
    m_Enabled = value;
    if (!m_GameObject || !m_GameObject->activeInHierarchy() || !m_Created) return;
    if (value) RunEnable();
    else RunDisable();
}

// Both the flag and the list entry come before the hook, so an OnEnable that disables its own
// component is undone properly by RunDisable.
void Component::RunEnable() {
    if (m_IsEnabledLive) return;
    m_IsEnabledLive = true;
    if (Runtime* rt = Runtime::Current(); rt && takesFrameHooks() && !m_Dozing) rt->HookListAdd(this);
    OnEnable();
}

void Component::RunDisable() {
    if (!m_IsEnabledLive) return;
    m_IsEnabledLive = false;
    if (Runtime* rt = Runtime::Current()) rt->HookListRemove(this);
    OnDisable();
}

// Dozing is kept apart from enabling: a component enabled while dozing stays off the hook list
// until woken, and one disabled meanwhile isn't listed on waking.
void Component::doze(bool value) {
    if (value == m_Dozing || (value && (!mayDoze() || !m_Started))) return;
    m_Dozing = value;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    if (value) rt->HookListRemove(this);
    else if (m_IsEnabledLive && takesFrameHooks()) rt->HookListAdd(this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!m_GameObject || !m_GameObject->activeInHierarchy()) {
        Log::Warning("Routine '" + std::string(routine.name()) + "' couldn't be started because the game object '" + name() +
                     "' is inactive!");
        return {};
    }
    return Runtime::Get().scheduler().Start(std::move(routine), handle(), m_GameObject->handle());
}

void Component::StopRoutine(RoutineId handle) {
    if (Runtime* rt = Runtime::Current()) rt->scheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    Runtime* rt = Runtime::Current();
    if (rt && m_GameObject) rt->scheduler().StopAllOf(handle(), m_GameObject->handle());
}

} // namespace eng
