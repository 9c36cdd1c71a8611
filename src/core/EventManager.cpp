/*
 * Carries string-named events from the code that raises them to the registered listeners, through
 * one shared bus instance. Listeners sit in a list per name and are called in the order they were
 * added, on the caller's stack, before TriggerEvent returns. Each raise is also handed to the
 * event trace, with its parameters turned into JSON when a trace is open.
 */
#include "core/EventManager.h"

#include <cstdint>

#include "core/Logger.h"
#include "platform/base/EventTrace.h"
#include "platform/time/Time.h"

namespace Vantorix::Managers {

ENG_REGISTER_TYPE(EventManager, "EventManager", "Vantorix.Managers.EventManager");

void EventManager::OnCreate() {
    SingletonComponent::OnCreate();
    Init();
}

void EventManager::Init() {
    // Keeps a dictionary that already exists, so listeners added before OnCreate are not lost when
    // it calls this again.
    if (!EventDictionary) EventDictionary.emplace();
}

void EventManager::StartListening(const std::string& _eventName, EventListener _listener) {
    EventManager* bus = Instance();
    if (!bus) {
        // Throwing here would take the calling hook down with it; the log names the fault.
        Vantorix::Core::Logger::LogError("EventManager", "No event bus in the loaded scenes; cannot listen to \"" + _eventName + "\"");
        return;
    }
    // Duplicates are not filtered: a listener added twice is called twice per raise and needs two
    // StopListening calls.
    bus->Init();
    (*bus->EventDictionary)[_eventName].push_back(std::move(_listener));
}

void EventManager::StopListening(const std::string& _eventName, const EventListener& _listener) {
    EventManager* bus = Instance();
    if (!bus || !bus->EventDictionary) return;
    auto it = bus->EventDictionary->find(_eventName);
    if (it == bus->EventDictionary->end()) return;
    auto& list = it->second;
    // Searches from the back, so the latest of several equal registrations goes first and the
    // earlier ones keep their places.
    for (auto r = list.rbegin(); r != list.rend(); ++r)
        if (*r == _listener) {
            // The base of a reverse iterator lies one past its element, hence the step. For a
            // match on the last of three, r.base() is the end and std::next(r).base() is index 2.
            list.erase(std::next(r).base());
            return;
        }
}

void EventManager::TriggerEvent(const std::string& _eventName, const EventParams* _params) {
    // The parameters are turned into JSON only when a trace is written; raises stay cheap.
    eng::EventTrace::Record(_eventName, eng::EventTrace::IsOpen() ? ParamsToJson(_params) : nlohmann::json(), eng::Time::frameCount(),
                            eng::Time::time());
    EventManager* bus = Instance();
    if (!bus) {
        Vantorix::Core::Logger::LogError("EventManager", "No event bus in the loaded scenes; cannot raise \"" + _eventName + "\"");
        return;
    }
    bus->Init();
    auto it = bus->EventDictionary->find(_eventName);
    // Looking up with find keeps a raise that has no listeners from adding its name to the
    // dictionary.
    if (it == bus->EventDictionary->end() || it->second.empty()) return;
    // Taken now: listeners added or removed during the raise only affect later raises.
    const std::vector<EventListener> calls = it->second;
    // A listener removed by an earlier one in this raise is still called, so its receiver must
    // stay alive until the loop ends.
    for (const EventListener& l : calls) l(_params);
}

nlohmann::json EventManager::ParamsToJson(const EventParams* _params) {
    if (!_params) return nullptr;
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : *_params) {
        const std::type_info& t = value.type();
        // The stored type must match exactly, as std::any does not convert: a short is not written
        // as a number but as its type name in angle brackets.
        if (t == typeid(int)) out[key] = std::any_cast<int>(value);
        else if (t == typeid(long)) out[key] = std::any_cast<long>(value);
        else if (t == typeid(long long)) out[key] = std::any_cast<long long>(value);
        else if (t == typeid(unsigned)) out[key] = std::any_cast<unsigned>(value);
        else if (t == typeid(bool)) out[key] = std::any_cast<bool>(value);
        else if (t == typeid(float)) out[key] = std::any_cast<float>(value);
        else if (t == typeid(double)) out[key] = std::any_cast<double>(value);
        else if (t == typeid(std::string)) out[key] = std::any_cast<std::string>(value);
        else if (t == typeid(const char*)) out[key] = std::string(std::any_cast<const char*>(value));
        else if (!value.has_value()) out[key] = nullptr;
        else out[key] = std::string("<") + t.name() + ">";
    }
    return out;
}

} // namespace Vantorix::Managers
