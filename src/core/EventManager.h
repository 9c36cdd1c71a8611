#pragma once
#include <any>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SingletonComponent.h"

namespace Vantorix::Managers {

// The parameters of a raise: string keys, values of any type. A raise may pass none.
using EventParams = std::map<std::string, std::any>;

// A listener: a receiver, an operation and the call. Two listeners are equal when receiver and
// operation are, so a listener made afresh from the same pair removes the earlier registration.
class EventListener {
public:
    using Call = std::function<void(const EventParams*)>;

    EventListener() = default;
    EventListener(const void* receiver, std::string operation, Call call)
        : m_Receiver(receiver), m_Operation(std::move(operation)), m_Call(std::move(call)) {}

    template <class C>
    static EventListener Of(C* receiver, void (C::*method)(const EventParams*)) {
        std::string op(sizeof(method), '\0');
        std::memcpy(op.data(), &method, sizeof(method));
        return EventListener(receiver, op, [receiver, method](const EventParams* p) { (receiver->*method)(p); });
    }

    void operator()(const EventParams* p) const {
        if (m_Call) m_Call(p);
    }
    friend bool operator==(const EventListener& a, const EventListener& b) {
        return a.m_Receiver == b.m_Receiver && a.m_Operation == b.m_Operation;
    }

private:
    const void* m_Receiver = nullptr;
    std::string m_Operation;
    Call m_Call;
};

// The string-keyed event bus.
class EventManager : public Vantorix::Core::Utilities::SingletonComponent<EventManager> {
public:
    // Event name -> invocation list, in registration order. A name stays once added.
    std::optional<std::map<std::string, std::vector<EventListener>>> EventDictionary;

    void OnCreate() override;

    static void StartListening(const std::string& _eventName, EventListener _listener);
    static void StopListening(const std::string& _eventName, const EventListener& _listener);
    static void TriggerEvent(const std::string& _eventName, const EventParams* _params = nullptr);
    static void TriggerEvent(const std::string& _eventName, const EventParams& _params) { TriggerEvent(_eventName, &_params); }

    // The parameters as JSON for the event trace; values of other types show their type.
    static nlohmann::json ParamsToJson(const EventParams* _params);

    // Reads a parameter of type V, or the fallback when it is missing or of another type.
    template <class V>
    static V Get(const EventParams* _params, const std::string& key, V fallback = V{}) {
        if (!_params) return fallback;
        auto it = _params->find(key);
        if (it == _params->end()) return fallback;
        if (const V* v = std::any_cast<V>(&it->second)) return *v;
        return fallback;
    }

private:
    void Init();
};

} // namespace Vantorix::Managers
