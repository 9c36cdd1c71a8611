#include "platform/scene/Component.h"

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"

namespace eng {

Component::~Component() {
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

void Component::RunEnable() {
    if (m_IsEnabledLive) return;
    m_IsEnabledLive = true;
    if (Runtime* rt = Runtime::Current(); rt && takesFrameHooks()) rt->HookListAdd(this);
    OnEnable();
}

void Component::RunDisable() {
    if (!m_IsEnabledLive) return;
    m_IsEnabledLive = false;
    if (Runtime* rt = Runtime::Current()) rt->HookListRemove(this);
    OnDisable();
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
