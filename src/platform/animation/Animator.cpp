#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace eng {

ENG_REGISTER_TYPE(AnimationClip, "AnimationClip");
ENG_REGISTER_TYPE(AnimatorController, "AnimatorController");
ENG_REGISTER_TYPE(AnimatorOverrideController, "AnimatorOverrideController");
ENG_REGISTER_TYPE(Animator, "Animator");

// --- controllers ---------------------------------------------------------------------------

int AnimatorController::FindState(const std::string& name) const {
    // The first state of that name wins; -1 means there is none, and the callers test for it.
    for (size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].m_Name == name) return static_cast<int>(i);
    return -1;
}
const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (const AnimatorParameter& p : m_Parameters)
        if (p.m_Name == name) return &p;
    return nullptr;
}

const AnimatorController* AnimatorOverrideController::baseController() const {
    // A chain that loops back on itself has no base.
    const RuntimeAnimatorController* c = m_Controller.get();
    // At most 16 controllers are looked at, so a base behind 16 overrides is not found either.
    for (int depth = 0; c && depth < 16; ++depth) {
        if (auto* ac = dynamic_cast<const AnimatorController*>(c)) return ac;
        auto* oc = dynamic_cast<const AnimatorOverrideController*>(c);
        c = oc ? oc->m_Controller.get() : nullptr;
    }
    return nullptr;
}
const AnimationClip* AnimatorOverrideController::Resolve(const AnimationClip* clip) const {
    // The first entry with a matching name and a set override wins; a null clip passes through
    // unchanged.
    if (clip)
        for (const AnimationClipOverride& o : m_Overrides)
            if (o.m_Original == clip->name() && o.m_Override) {
                clip = o.m_Override.get();
                break;
            }
    const RuntimeAnimatorController* inner = m_Controller.get();
    // This controller's replacement is what the inner one receives: if this one turns "Run" into
    // "Sprint", the inner one looks for "Sprint". The comparison with this stops a controller that
    // names itself from calling itself forever.
    if (inner && inner != this && dynamic_cast<const AnimatorOverrideController*>(inner)) return inner->Resolve(clip);
    return clip;
}

// --- events ----------------------------------------------------------------------------------

namespace {
std::multimap<std::string, AnimationEvents::Call>& Calls() {
    // A static inside the function is built on first use, so Add also works from static
    // initialisers in other source files, whatever their order.
    static std::multimap<std::string, AnimationEvents::Call> m;
    return m;
}
} // namespace

// The map takes several calls under one function name, and Send offers the event to each of them.
void AnimationEvents::Add(const std::string& function, Call call) { Calls().emplace(function, std::move(call)); }

// Offers the event to each active component and returns true when at least one call accepted it.
// False makes FireEvents warn about a missing receiver.
bool AnimationEvents::Send(GameObject& target, const AnimationEvent& e) {
    auto range = Calls().equal_range(e.functionName);
    if (range.first == range.second) return false;
    bool any = false;
    const Handle goHandle = target.handle();
    // Walks by index and reads the size afresh each time, because a handler may add or remove
    // components and invalidate iterators.
    for (size_t k = 0; k < target.components().size(); ++k) {
        Component* c = target.components()[k].get();
        if (!c->isActiveAndEnabled()) continue;
        const Handle ch = c->handle();
        for (auto it = range.first; it != range.second; ++it) {
            // The previous call may have destroyed this component, so its handle is looked up
            // before the pointer is used again.
            if (!ObjectTable::Lookup(ch)) break;
            // The call stands left of the ||, so it runs even when an earlier one has accepted.
            any = it->second(*c, e) || any;
        }
        if (!ObjectTable::Lookup(goHandle)) break;
    }
    return any;
}

// --- animator --------------------------------------------------------------------------------

namespace {
const char* TypeName(AnimatorParameter::Type t) {
    switch (t) {
    case AnimatorParameter::Type::Float: return "float";
    case AnimatorParameter::Type::Int: return "int";
    case AnimatorParameter::Type::Bool: return "bool";
    case AnimatorParameter::Type::Trigger: return "trigger";
    }
    return "?";
}
} // namespace

void Animator::OnEnable() {
    // Enabling again with the same controller keeps state, time and parameters; only a changed
    // controller or an absent base starts over.
    if (m_Controller.handle() != m_BaseHandle || !m_Base) Init();
}

// Assigning a controller restarts at the default state, even if it is the same one.
void Animator::runtimeAnimatorController(RuntimeAnimatorController* c) {
    m_Controller = c;
    Init();
}

void Animator::Init() {
    m_BaseHandle = m_Controller.handle();
    m_Base = m_Controller ? m_Controller->baseController() : nullptr;
    std::map<std::string, Value> old;
    old.swap(m_Values);
    m_State = -1;
    m_StateTime = 0;
    if (!m_Base) {
        if (m_Controller)
            Log::Warning("Animator on '" + name() + "': its controller '" + m_Controller->name() + "' has no base controller");
        return;
    }
    for (const AnimatorParameter& p : m_Base->m_Parameters) {
        Value v;
        v.type = p.m_Type;
        v.f = p.m_DefaultFloat;
        v.i = p.m_DefaultInt;
        v.b = p.m_Type == AnimatorParameter::Type::Bool && p.m_DefaultBool;
        auto it = old.find(p.m_Name);
        if (it != old.end() && it->second.type == p.m_Type && p.m_Type != AnimatorParameter::Type::Trigger) v = it->second;
        m_Values[p.m_Name] = v;
    }
    int start = m_Base->m_DefaultState.empty() ? 0 : m_Base->FindState(m_Base->m_DefaultState);
    if (start < 0) {
        Log::Warning("Animator on '" + name() + "': default state '" + m_Base->m_DefaultState + "' does not exist");
        start = 0;
    }
    if (!m_Base->m_States.empty()) Enter(start, 0);
}

Animator::Value* Animator::Param(const std::string& n, AnimatorParameter::Type want, const char* op) {
    if (m_Controller.handle() != m_BaseHandle) Init();
    auto it = m_Values.find(n);
    if (it == m_Values.end()) {
        if (m_Warned.insert("p:" + n).second)
            Log::Warning("Animator on '" + name() + "': " + op + " of parameter '" + n + "', which does not exist");
        return nullptr;
    }
    if (it->second.type != want) {
        if (m_Warned.insert("t:" + n + op).second)
            Log::Warning("Animator on '" + name() + "': " + op + " of parameter '" + n + "', which is a " + TypeName(it->second.type));
        return nullptr;
    }
    return &it->second;
}

// The getters use this quiet lookup: no Init and no warning, just null for an unknown name.
const Animator::Value* Animator::ParamConst(const std::string& n) const {
    auto it = m_Values.find(n);
    return it == m_Values.end() ? nullptr : &it->second;
}

void Animator::SetFloat(const std::string& n, float v) {
    // NaN and infinity are ignored and the old value stays.
    if (Value* p = Param(n, AnimatorParameter::Type::Float, "SetFloat"))
        if (std::isfinite(v)) p->f = v;
}
void Animator::SetInteger(const std::string& n, int v) {
    if (Value* p = Param(n, AnimatorParameter::Type::Int, "SetInteger")) p->i = v;
}
void Animator::SetBool(const std::string& n, bool v) {
    if (Value* p = Param(n, AnimatorParameter::Type::Bool, "SetBool")) p->b = v;
}
void Animator::SetTrigger(const std::string& n) {
    // Triggers share the bool field and stay set until a transition that tests them is taken or
    // ResetTrigger clears them.
    if (Value* p = Param(n, AnimatorParameter::Type::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& n) {
    if (Value* p = Param(n, AnimatorParameter::Type::Trigger, "ResetTrigger")) p->b = false;
}
float Animator::GetFloat(const std::string& n) const {
    const Value* p = ParamConst(n);
    // Values are not converted: reading an int parameter as float gives 0.
    return p && p->type == AnimatorParameter::Type::Float ? p->f : 0.0f;
}
int Animator::GetInteger(const std::string& n) const {
    const Value* p = ParamConst(n);
    return p && p->type == AnimatorParameter::Type::Int ? p->i : 0;
}
bool Animator::GetBool(const std::string& n) const {
    const Value* p = ParamConst(n);
    return p && (p->type == AnimatorParameter::Type::Bool || p->type == AnimatorParameter::Type::Trigger) && p->b;
}
bool Animator::HasParameter(const std::string& n) const { return ParamConst(n) != nullptr; }

// Enters the state directly, without looking at transitions. Playing the current state again
// restarts it.
void Animator::Play(const std::string& state, float normalizedTime) {
    if (m_Controller.handle() != m_BaseHandle) Init();
    const int s = m_Base ? m_Base->FindState(state) : -1;
    if (s < 0) {
        if (m_Warned.insert("s:" + state).second)
            Log::Warning("Animator on '" + name() + "': Play of state '" + state + "', which does not exist");
        return;
    }
    Enter(s, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

const std::string& Animator::currentStateName() const {
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    if (!m_Base || m_State < 0 || m_State >= static_cast<int>(m_Base->m_States.size())) return none;
    return m_Base->m_States[static_cast<size_t>(m_State)].m_Name;
}

Animator::Playing Animator::Current() const {
    Playing p;
    if (!m_Base || m_State < 0 || m_State >= static_cast<int>(m_Base->m_States.size())) return p;
    const AnimatorState& st = m_Base->m_States[static_cast<size_t>(m_State)];
    const AnimationClip* clip = st.m_Clip.get();
    // Overrides are applied at each call, so length, loop and events follow the clip that stands
    // in for the state's own. A state without a clip uses the values stored in the state.
    if (m_Controller) clip = m_Controller->Resolve(clip);
    if (clip) {
        p.length = clip->m_Length;
        p.loop = clip->m_Loop;
        p.events = &clip->m_Events;
    } else {
        p.length = st.m_Length;
        p.loop = st.m_Loop;
        p.events = &st.m_Events;
    }
    if (!std::isfinite(p.length) || p.length < 0) p.length = 0;
    return p;
}

float Animator::normalizedTime() const {
    const Playing p = Current();
    // The result is not wrapped: a looping clip of 2 seconds gives 2.5 after 5 seconds. A state
    // without length counts as finished at 1, so an exit time up to 1 is met at once.
    return p.length > 0 ? m_StateTime / p.length : 1.0f;
}

void Animator::Enter(int state, float normalizedTime) {
    // The state has to be set first, because Current reads the length of m_State. Entering a 4
    // second state at 0.25 sets the time to 1 second.
    m_State = state;
    const Playing p = Current();
    m_StateTime = p.length * normalizedTime;
    m_FreshState = true;
}

void Animator::OnFrame() { Advance(Time::deltaTime()); }

void Animator::Advance(float dt) {
    if (m_Controller.handle() != m_BaseHandle) Init();
    if (!m_Base || m_State < 0) return;
    const Handle self = handle();
    // A few hops per frame at most, so that a ring of instant transitions cannot hang the frame.
    for (int hop = 0; hop < 4 && TryTransitions(); ++hop) {}
    const AnimatorState& st = m_Base->m_States[static_cast<size_t>(m_State)];
    float stateSpeed = st.m_Speed;
    if (!st.m_SpeedParameter.empty())
        if (const Value* v = ParamConst(st.m_SpeedParameter); v && v->type == AnimatorParameter::Type::Float) stateSpeed *= v->f;
    float delta = dt * m_Speed * stateSpeed;
    if (!std::isfinite(delta)) delta = 0;
    const double from = m_FreshState ? m_StateTime - 1e-6 : m_StateTime;
    const double to = m_StateTime + delta;
    m_StateTime = static_cast<float>(to);
    m_FreshState = false;
    if (to > from) FireEvents(from, to);
    if (!ObjectTable::Lookup(self)) return;
    for (int hop = 0; hop < 4 && TryTransitions(); ++hop) {}
}

bool Animator::TryTransitions() {
    if (!m_Base || m_State < 0) return false;
    const std::string& cur = currentStateName();
    for (const AnimatorTransition& t : m_Base->m_Transitions) {
        const bool fromAny = t.m_From.empty() || t.m_From == "Any";
        if (!fromAny && t.m_From != cur) continue;
        if (t.m_HasExitTime && normalizedTime() < t.m_ExitTime) continue;
        bool ok = true;
        for (const AnimatorCondition& c : t.m_Conditions) {
            auto it = m_Values.find(c.m_Parameter);
            if (it == m_Values.end()) {
                if (m_Warned.insert("c:" + c.m_Parameter).second)
                    Log::Warning("Animator on '" + name() + "': a transition to '" + t.m_To + "' tests parameter '" + c.m_Parameter +
                                 "', which does not exist");
                ok = false;
                break;
            }
            const Value& v = it->second;
            const float num = v.type == AnimatorParameter::Type::Float ? v.f : static_cast<float>(v.i);
            switch (c.m_Mode) {
            case AnimatorCondition::Mode::If: ok = v.b; break;
            case AnimatorCondition::Mode::IfNot: ok = !v.b; break;
            case AnimatorCondition::Mode::Greater: ok = num > c.m_Threshold; break;
            case AnimatorCondition::Mode::Less: ok = num < c.m_Threshold; break;
            case AnimatorCondition::Mode::Equals: ok = num == c.m_Threshold; break;
            case AnimatorCondition::Mode::NotEqual: ok = num != c.m_Threshold; break;
            }
            if (!ok) break;
        }
        if (!ok) continue;
        const int target = m_Base->FindState(t.m_To);
        if (target < 0) {
            if (m_Warned.insert("s:" + t.m_To).second)
                Log::Warning("Animator on '" + name() + "': a transition leads to state '" + t.m_To + "', which does not exist");
            continue;
        }
        // An any-state transition into the state already playing would restart it every frame.
        if (fromAny && target == m_State) continue;
        for (const AnimatorCondition& c : t.m_Conditions)
            if (auto it = m_Values.find(c.m_Parameter); it != m_Values.end() && it->second.type == AnimatorParameter::Type::Trigger)
                it->second.b = false;
        Enter(target, 0);
        return true;
    }
    return false;
}

// Fires the events later than from and up to and including to, so consecutive frames neither
// repeat nor skip one on the border.
void Animator::FireEvents(double from, double to) {
    const Playing p = Current();
    if (!p.events || p.events->empty() || !gameObject()) return;
    std::vector<std::pair<double, const AnimationEvent*>> due;
    for (const AnimationEvent& e : *p.events) {
        if (!std::isfinite(e.time)) continue;
        // Without looping each event has one moment, its own time, so it cannot come round again.
        if (!p.loop || p.length <= 0) {
            if (e.time > from && e.time <= to) due.emplace_back(e.time, &e);
            continue;
        }
        // An event at the very end fires as each loop ends, not as the next begins.
        const double et = e.time >= p.length ? p.length : std::max(0.0f, e.time);
        // Starts at the last occurrence not after from and steps loop by loop. With length 2, an
        // event at 0.5 and the range 3 to 5, k starts at 1: 2.5 is too early, 4.5 fires and 6.5
        // ends the search. The guard limits the steps for one event when a huge time jump spans
        // very many loops.
        double k = std::floor((from - et) / p.length);
        for (int guard = 0; guard < 1000; ++guard, k += 1) {
            const double at = et + k * p.length;
            if (at > to) break;
            if (at > from) due.emplace_back(at, &e);
        }
    }
    // Events were gathered one by one with all their repeats, so they are put in time order here;
    // those at the same moment keep their list order.
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });
    const Handle self = handle();
    const int state = m_State;
    // Copies: a handler may swap the controller or destroy the object.
    std::vector<AnimationEvent> copies;
    for (auto& d : due) copies.push_back(*d.second);
    for (const AnimationEvent& e : copies) {
        // Once a handler has moved the animator to another state, the remaining events belong to a
        // state that no longer plays and are dropped.
        if (!ObjectTable::Lookup(self) || !gameObject() || m_State != state) return;
        if (!AnimationEvents::Send(*gameObject(), e) && m_Warned.insert("e:" + e.functionName).second)
            Log::Warning("Animator on '" + name() + "': animation event '" + e.functionName + "' has no receiver");
    }
}

} // namespace eng
