#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

// A call made by a clip at a time of its own: the named operation runs on every component of
// the animator's object that registered it (AnimationEvents::Register).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("functionName", functionName);
        v("stringParameter", stringParameter);
        v("floatParameter", floatParameter);
        v("intParameter", intParameter);
    }
};

class AnimationClip : public Asset {
public:
    float m_Length = 1.0f; // seconds
    bool m_Loop = true;
    std::vector<AnimationEvent> m_Events;
    template <class V>
    void Fields(V& v) {
        Asset::Fields(v);
        v("m_Length", m_Length);
        v("m_Loop", m_Loop);
        v("m_Events", m_Events);
    }
};

class AnimatorController;

// What an animator plays: a controller, or a controller with some clips replaced.
class RuntimeAnimatorController : public Asset {
public:
    template <class V>
    void Fields(V& v) {
        Asset::Fields(v);
    }
    virtual const AnimatorController* baseController() const = 0;
    virtual const AnimationClip* Resolve(const AnimationClip* clip) const { return clip; }
};

struct AnimatorParameter {
    enum class Type { Float, Int, Bool, Trigger };
    std::string m_Name;
    Type m_Type = Type::Float;
    float m_DefaultFloat = 0;
    int m_DefaultInt = 0;
    bool m_DefaultBool = false;
    template <class V>
    void Fields(V& v) {
        v("m_Name", m_Name);
        v("m_Type", m_Type);
        v("m_DefaultFloat", m_DefaultFloat);
        v("m_DefaultInt", m_DefaultInt);
        v("m_DefaultBool", m_DefaultBool);
    }
};
ENG_ENUM_NAMES(AnimatorParameter::Type, Float, Int, Bool, Trigger)

struct AnimatorState {
    std::string m_Name;
    Ref<AnimationClip> m_Clip; // null: the length, loop and events below
    float m_Length = 1.0f;
    bool m_Loop = true;
    std::vector<AnimationEvent> m_Events;
    float m_Speed = 1.0f;
    std::string m_SpeedParameter; // a float parameter that multiplies the speed
    template <class V>
    void Fields(V& v) {
        v("m_Name", m_Name);
        v("m_Clip", m_Clip);
        v("m_Length", m_Length);
        v("m_Loop", m_Loop);
        v("m_Events", m_Events);
        v("m_Speed", m_Speed);
        v("m_SpeedParameter", m_SpeedParameter);
    }
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string m_Parameter;
    Mode m_Mode = Mode::If;
    float m_Threshold = 0;
    template <class V>
    void Fields(V& v) {
        v("m_Parameter", m_Parameter);
        v("m_Mode", m_Mode);
        v("m_Threshold", m_Threshold);
    }
};
ENG_ENUM_NAMES(AnimatorCondition::Mode, If, IfNot, Greater, Less, Equals, NotEqual)

// From a state ("Any" or empty: from every state) to another when all conditions hold and,
// with an exit time, once the state's normalised time has reached it.
struct AnimatorTransition {
    std::string m_From;
    std::string m_To;
    std::vector<AnimatorCondition> m_Conditions;
    bool m_HasExitTime = false;
    float m_ExitTime = 1.0f;
    template <class V>
    void Fields(V& v) {
        v("m_From", m_From);
        v("m_To", m_To);
        v("m_Conditions", m_Conditions);
        v("m_HasExitTime", m_HasExitTime);
        v("m_ExitTime", m_ExitTime);
    }
};

class AnimatorController : public RuntimeAnimatorController {
public:
    std::vector<AnimatorParameter> m_Parameters;
    std::vector<AnimatorState> m_States;
    std::vector<AnimatorTransition> m_Transitions;
    std::string m_DefaultState; // empty: the first state
    template <class V>
    void Fields(V& v) {
        RuntimeAnimatorController::Fields(v);
        v("m_Parameters", m_Parameters);
        v("m_States", m_States);
        v("m_Transitions", m_Transitions);
        v("m_DefaultState", m_DefaultState);
    }
    const AnimatorController* baseController() const override { return this; }
    int FindState(const std::string& name) const;
    const AnimatorParameter* FindParameter(const std::string& name) const;
};

struct AnimationClipOverride {
    std::string m_Original; // clip name in the base controller
    Ref<AnimationClip> m_Override;
    template <class V>
    void Fields(V& v) {
        v("m_Original", m_Original);
        v("m_Override", m_Override);
    }
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    Ref<RuntimeAnimatorController> m_Controller;
    std::vector<AnimationClipOverride> m_Overrides;
    template <class V>
    void Fields(V& v) {
        RuntimeAnimatorController::Fields(v);
        v("m_Controller", m_Controller);
        v("m_Overrides", m_Overrides);
    }
    const AnimatorController* baseController() const override;
    const AnimationClip* Resolve(const AnimationClip* clip) const override;
};

// Named operations that animation events can call, per component type.
class AnimationEvents {
public:
    using Call = std::function<bool(Component&, const AnimationEvent&)>;
    template <class T>
    static void Register(const std::string& function, void (T::*method)()) {
        Add(function, [method](Component& c, const AnimationEvent&) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)();
            return t != nullptr;
        });
    }
    template <class T>
    static void Register(const std::string& function, void (T::*method)(const AnimationEvent&)) {
        Add(function, [method](Component& c, const AnimationEvent& e) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)(e);
            return t != nullptr;
        });
    }
    // Calls the operation on every enabled component of the object that has it; false if none.
    static bool Send(GameObject& target, const AnimationEvent& e);

private:
    static void Add(const std::string& function, Call call);
};

// Plays a controller's states on its object: advances the state's time by the frame time ×
// playback speed × state speed, fires the clip's events as their times pass (once per loop),
// and follows the transitions whose conditions hold.
class Animator : public Component {
public:
    Ref<RuntimeAnimatorController> m_Controller;
    float m_Speed = 1.0f;
    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_Controller", m_Controller);
        v("m_Speed", m_Speed);
    }
    void OnEnable() override;
    void OnFrame() override;

    float speed() const { return m_Speed; }
    void speed(float s) { m_Speed = s; }
    RuntimeAnimatorController* runtimeAnimatorController() const { return m_Controller.get(); }
    // Starts the new controller's default state; parameter values of the same name and type stay.
    void runtimeAnimatorController(RuntimeAnimatorController* c);

    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    void Play(const std::string& state, float normalizedTime = 0.0f);
    const std::string& currentStateName() const;
    bool IsInState(const std::string& name) const { return currentStateName() == name; }
    float normalizedTime() const; // loops count up: 2.5 is halfway through the third loop
    float stateTime() const { return m_StateTime; }
    // Advances by `dt` seconds of animation time (the frame hook calls this with the frame time).
    void Advance(float dt);

private:
    struct Value {
        AnimatorParameter::Type type = AnimatorParameter::Type::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    void Init();
    Value* Param(const std::string& name, AnimatorParameter::Type want, const char* op);
    const Value* ParamConst(const std::string& name) const;
    void Enter(int state, float normalizedTime);
    bool TryTransitions();
    void FireEvents(double from, double to);
    struct Playing {
        float length = 0;
        bool loop = false;
        const std::vector<AnimationEvent>* events = nullptr;
    };
    Playing Current() const;

    const AnimatorController* m_Base = nullptr;
    Handle m_BaseHandle;
    std::map<std::string, Value> m_Values;
    int m_State = -1;
    float m_StateTime = 0; // seconds in the current state
    bool m_FreshState = false; // events at time 0 still to fire
    std::set<std::string> m_Warned;
};

} // namespace eng
