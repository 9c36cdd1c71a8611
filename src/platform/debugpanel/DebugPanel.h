#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/UIEvent.h"

namespace eng {

enum class OptionType { Bool, Int, UInt, Float, String };
using OptionValue = std::variant<bool, int, unsigned, float, std::string>;

std::string OptionValueText(const OptionValue& v);

// One editable row of the panel.
struct OptionProperty {
    std::string name;
    std::string category;
    OptionType type = OptionType::Int;
    std::optional<float> min, max; // range, when given
    std::optional<float> step; // increment of the + / - buttons
    std::function<OptionValue()> get;
    std::function<void(const OptionValue&)> set;

    OptionProperty& Range(float lo, float hi) {
        min = lo;
        max = hi;
        return *this;
    }
    OptionProperty& Step(float s) {
        step = s;
        return *this;
    }
};

// One button of the panel: an operation without parameters.
struct OptionAction {
    std::string name;
    std::string category;
    std::function<void()> invoke;
};

// A set of options shown by the panel. A derived class declares its options in its
// constructor and calls NotifyPropertyChanged after each change. It leaves the panel by
// itself when destroyed.
class DebugOptionsContainer {
public:
    virtual ~DebugOptionsContainer();

    const std::vector<OptionProperty>& properties() const { return m_Properties; }
    const std::vector<OptionAction>& actions() const { return m_Actions; }
    const OptionProperty* FindProperty(const std::string& name) const;
    const OptionAction* FindAction(const std::string& name) const;

    // Raised with the changed option's label.
    Event<const std::string&> PropertyChanged;
    void NotifyPropertyChanged(const std::string& label) { PropertyChanged.Invoke(label); }

protected:
    template <class T>
    OptionProperty& AddProperty(std::string name, std::string category, std::function<T()> get, std::function<void(T)> set);
    OptionAction& AddAction(std::string name, std::string category, std::function<void()> invoke);

private:
    std::vector<OptionProperty> m_Properties;
    std::vector<OptionAction> m_Actions;
};

template <class T>
OptionProperty& DebugOptionsContainer::AddProperty(std::string name, std::string category, std::function<T()> get,
                                                   std::function<void(T)> set) {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, unsigned> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string>);
    OptionProperty p;
    p.name = std::move(name);
    p.category = std::move(category);
    if constexpr (std::is_same_v<T, bool>) p.type = OptionType::Bool;
    else if constexpr (std::is_same_v<T, int>) p.type = OptionType::Int;
    else if constexpr (std::is_same_v<T, unsigned>) p.type = OptionType::UInt;
    else if constexpr (std::is_same_v<T, float>) p.type = OptionType::Float;
    else p.type = OptionType::String;
    p.get = [get]() { return OptionValue(get()); };
    p.set = [set](const OptionValue& v) { set(std::get<T>(v)); };
    m_Properties.push_back(std::move(p));
    return m_Properties.back();
}

// The in-game debug options panel: a registry of option containers that the window draws.
// Edits go through SetValue / SetFromText / StepValue / Invoke, which check the type and
// range and turn a failing setter into one logged error instead of a crash.
class DebugPanel {
public:
    static void Initialize();
    static bool initialized();
    // Never visible before it is initialised.
    static bool visible();
    static void visible(bool v);
    // Once a frame, after input: the backquote key shows or hides an initialised panel.
    static void Update();

    static void AddOptionContainer(DebugOptionsContainer* container);
    static void RemoveOptionContainer(DebugOptionsContainer* container);
    static const std::vector<DebugOptionsContainer*>& containers();

    // Categories in the order they first appear, each with its rows in declaration order.
    using CategoryRows = std::vector<std::pair<std::string, std::vector<const OptionProperty*>>>;
    static CategoryRows PropertiesByCategory(const DebugOptionsContainer& c);
    using CategoryButtons = std::vector<std::pair<std::string, std::vector<const OptionAction*>>>;
    static CategoryButtons ActionsByCategory(const DebugOptionsContainer& c);

    static bool SetValue(DebugOptionsContainer& c, const std::string& property, OptionValue value);
    static bool SetFromText(DebugOptionsContainer& c, const std::string& property, const std::string& text);
    // Moves a number by its step (direction +1 or -1), within its range.
    static bool StepValue(DebugOptionsContainer& c, const std::string& property, int direction);
    static bool Invoke(DebugOptionsContainer& c, const std::string& action);

    static void Reset();
};

} // namespace eng
