/*
 * Keeps the list of option containers and the panel's shown state, and lets options be read,
 * changed and run by name. Text input and single steps are first turned into a typed value and
 * then go through SetValue, which converts it, clamps it and calls the option's setter. Containers
 * are held by plain pointer and take themselves off the list when destroyed. Initialize has to run
 * before the panel can be shown, and again after each Reset.
 */
#include "platform/debugpanel/DebugPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/base/Log.h"
#include "platform/base/ProcessState.h"
#include "platform/input/Touch.h"

namespace eng {

namespace {
struct PanelState {
    // Not owned: the pointers stay valid because the container's destructor removes its own.
    std::vector<DebugOptionsContainer*> containers;
    bool initialized = false;
    bool visible = false;
};
PanelState& P() {
    static auto* s = new PanelState; // never destroyed, see ObjectTable
    return *s;
}

// Each phrase completes the error text "option 'x' takes ...".
const char* TypeName(OptionType t) {
    switch (t) {
    case OptionType::Bool: return "a switch";
    case OptionType::Int: return "a whole number";
    case OptionType::UInt: return "a whole number of at least 0";
    case OptionType::Float: return "a number";
    case OptionType::String: return "a text";
    }
    return "a value";
}

OptionType TypeOf(const OptionValue& v) {
    // The numbers are positions in the OptionValue variant: bool, int, unsigned, float, then
    // string. The other switches on index() and the 1 to 3 numeric tests rely on the same order.
    switch (v.index()) {
    case 0: return OptionType::Bool;
    case 1: return OptionType::Int;
    case 2: return OptionType::UInt;
    case 3: return OptionType::Float;
    default: return OptionType::String;
    }
}

// A double holds every int and unsigned exactly, so whole numbers pass through without loss. Text
// counts as 0, so callers check for a numeric type first.
double AsNumber(const OptionValue& v) {
    switch (v.index()) {
    case 0: return std::get<bool>(v) ? 1 : 0;
    case 1: return std::get<int>(v);
    case 2: return std::get<unsigned>(v);
    case 3: return std::get<float>(v);
    default: return 0;
    }
}

// Numbers of another numeric type are converted; anything else is refused.
bool Coerce(const OptionProperty& p, const OptionValue& v, OptionValue& out) {
    // Bool and text options can only be set this way, as the conversions below produce numbers
    // alone.
    if (TypeOf(v) == p.type) {
        out = v;
        return true;
    }
    // Positions 1 to 3 are the numeric types. A bool is not taken for a number, so true is refused
    // by an Int option.
    if (v.index() < 1 || v.index() > 3) return false;
    const double d = AsNumber(v);
    switch (p.type) {
    case OptionType::Int:
        // Checked before the cast, because a number outside the target type could not be converted
        // properly.
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return false;
        // Rounds to nearest with halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
        out = static_cast<int>(std::llround(d));
        return true;
    case OptionType::UInt:
        // A negative number is refused, not raised to 0, even one like -0.2 that would round to 0.
        if (d < 0 || d > std::numeric_limits<unsigned>::max()) return false;
        out = static_cast<unsigned>(std::llround(d));
        return true;
    case OptionType::Float: out = static_cast<float>(d); return true;
    default: return false;
    }
}

// Expects a value Coerce has already brought to the option's type, and returns that same type.
// Either limit may be absent.
OptionValue ClampToRange(const OptionProperty& p, const OptionValue& v) {
    if (!p.min && !p.max) return v;
    if (v.index() < 1 || v.index() > 3) return v;
    double d = AsNumber(v);
    if (p.min) d = std::max(d, static_cast<double>(*p.min));
    // Applied after the minimum, so the maximum wins if the two ever cross.
    if (p.max) d = std::min(d, static_cast<double>(*p.max));
    switch (p.type) {
    case OptionType::Int: return OptionValue(static_cast<int>(std::llround(d)));
    // The inner max keeps a negative upper limit from reaching the unsigned cast: with a maximum
    // of -1 the result is 0.
    case OptionType::UInt: return OptionValue(static_cast<unsigned>(std::llround(std::max(0.0, d))));
    case OptionType::Float: return OptionValue(static_cast<float>(d));
    default: return v;
    }
}

// The cast only takes off the const that FindProperty adds; c itself is not const here.
OptionProperty* FindMutable(DebugOptionsContainer& c, const std::string& name) { return const_cast<OptionProperty*>(c.FindProperty(name)); }
} // namespace

std::string OptionValueText(const OptionValue& v) {
    switch (v.index()) {
    case 0: return std::get<bool>(v) ? "true" : "false";
    case 1: return std::to_string(std::get<int>(v));
    case 2: return std::to_string(std::get<unsigned>(v));
    case 3: {
        char buf[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // float, whatever the locale: 0.1f gives "0.1".
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::get<float>(v));
        return ec == std::errc() ? std::string(buf, end) : "?";
    }
    default: return std::get<std::string>(v);
    }
}

// Takes the pointer off the panel's list before the object is gone. For a container that was not
// added, this does nothing.
DebugOptionsContainer::~DebugOptionsContainer() { DebugPanel::RemoveOptionContainer(this); }

// If two properties share a name, the first one is found and the later one cannot be reached by
// name.
const OptionProperty* DebugOptionsContainer::FindProperty(const std::string& name) const {
    for (const auto& p : m_Properties)
        if (p.name == name) return &p;
    return nullptr;
}

const OptionAction* DebugOptionsContainer::FindAction(const std::string& name) const {
    for (const auto& a : m_Actions)
        if (a.name == name) return &a;
    return nullptr;
}

OptionAction& DebugOptionsContainer::AddAction(std::string name, std::string category, std::function<void()> invoke) {
    m_Actions.push_back({std::move(name), std::move(category), std::move(invoke)});
    return m_Actions.back();
}

void DebugPanel::Initialize() { P().initialized = true; }
bool DebugPanel::initialized() { return P().initialized; }
bool DebugPanel::visible() { return P().initialized && P().visible; }
// A request to show the panel before Initialize is dropped, not remembered for later.
void DebugPanel::visible(bool v) { P().visible = v && P().initialized; }

void DebugPanel::Update() {
    if (P().initialized && Keyboard::GetKeyDown("BackQuote")) visible(!visible());
}

void DebugPanel::AddOptionContainer(DebugOptionsContainer* c) {
    if (!c) return;
    auto& v = P().containers;
    // Adding a container twice keeps one entry, so it is listed once.
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
}

void DebugPanel::RemoveOptionContainer(DebugOptionsContainer* c) { std::erase(P().containers, c); }

const std::vector<DebugOptionsContainer*>& DebugPanel::containers() { return P().containers; }

// Groups by category in order of first appearance, unsorted: categories A, B, A give row A with
// two entries, then row B with one. The rows point at the container's own properties, so they must
// not outlive it.
DebugPanel::CategoryRows DebugPanel::PropertiesByCategory(const DebugOptionsContainer& c) {
    CategoryRows rows;
    for (const auto& p : c.properties()) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r.first == p.category; });
        if (it == rows.end()) {
            rows.push_back({p.category, {}});
            // push_back can invalidate iterators, so the position is taken afresh.
            it = rows.end() - 1;
        }
        it->second.push_back(&p);
    }
    return rows;
}

// Same grouping as PropertiesByCategory, again with pointers into the container.
DebugPanel::CategoryButtons DebugPanel::ActionsByCategory(const DebugOptionsContainer& c) {
    CategoryButtons rows;
    for (const auto& a : c.actions()) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r.first == a.category; });
        if (it == rows.end()) {
            rows.push_back({a.category, {}});
            it = rows.end() - 1;
        }
        it->second.push_back(&a);
    }
    return rows;
}

// A wrong type is refused with an error, but a number outside the option's limits is clamped and
// still counts as success. For a UInt option with maximum 10, the float 12.4 is rounded to 12 and
// then set as 10.
bool DebugPanel::SetValue(DebugOptionsContainer& c, const std::string& name, OptionValue value) {
    OptionProperty* p = FindMutable(c, name);
    if (!p) {
        Log::Error("Debug panel: there is no option '" + name + "'");
        return false;
    }
    OptionValue v = false;
    if (!Coerce(*p, value, v)) {
        Log::Error("Debug panel: option '" + name + "' takes " + TypeName(p->type) + ", not '" + OptionValueText(value) + "'");
        return false;
    }
    try {
        // Clamping comes after the conversion, so the setter receives the option's own type. An
        // option without a setter is left as it is, and the call still returns true.
        if (p->set) p->set(ClampToRange(*p, v));
    } catch (const std::exception& e) {
        // A setter's exception becomes a log line and a false result, so it does not travel up
        // into the caller.
        Log::Error("Debug panel: option '" + name + "' could not be set: " + e.what());
        return false;
    }
    return true;
}

// The option's type decides how the text is read, and the parsed value then goes through SetValue
// for clamping and setting.
bool DebugPanel::SetFromText(DebugOptionsContainer& c, const std::string& name, const std::string& text) {
    const OptionProperty* p = c.FindProperty(name);
    if (!p) {
        Log::Error("Debug panel: there is no option '" + name + "'");
        return false;
    }
    // Logs and returns false, so each case can refuse in one return statement.
    auto refuse = [&]() {
        Log::Error("Debug panel: option '" + name + "' takes " + TypeName(p->type) + ", not '" + text + "'");
        return false;
    };
    const char* b = text.data();
    const char* e = b + text.size();
    switch (p->type) {
    case OptionType::Bool:
        // Only these exact lower-case spellings count; "True" or "yes" is refused.
        if (text == "true" || text == "1" || text == "on") return SetValue(c, name, true);
        if (text == "false" || text == "0" || text == "off") return SetValue(c, name, false);
        return refuse();
    case OptionType::Int: {
        int v = 0;
        auto r = std::from_chars(b, e, v);
        // from_chars stops at the first character it cannot use, so the end check refuses "12abc"
        // and "1.5". Empty text fails through the error code.
        if (r.ec != std::errc() || r.ptr != e) return refuse();
        return SetValue(c, name, v);
    }
    case OptionType::UInt: {
        unsigned v = 0;
        auto r = std::from_chars(b, e, v);
        // Emptiness is tested first because text[0] is read right after it.
        if (text.empty() || text[0] == '-' || r.ec != std::errc() || r.ptr != e) return refuse();
        return SetValue(c, name, v);
    }
    case OptionType::Float: {
        float v = 0;
        auto r = std::from_chars(b, e, v);
        // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
        if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) return refuse();
        return SetValue(c, name, v);
    }
    case OptionType::String: return SetValue(c, name, text);
    }
    // Reached only for a type value outside the enum.
    return false;
}

// Only the sign of direction matters: negative steps down, anything else, 0 included, steps up. A
// missing option, one without a getter, and bool or text options return false without a log line.
bool DebugPanel::StepValue(DebugOptionsContainer& c, const std::string& name, int direction) {
    const OptionProperty* p = c.FindProperty(name);
    if (!p || !p->get) return false;
    if (p->type == OptionType::Bool || p->type == OptionType::String) return false;
    const double step = p->step ? *p->step : 1.0;
    // Summed in double so an int at its maximum does not overflow. 2147483647 plus 1 gives
    // 2147483648, which the clamp below brings back. A UInt of 3 with step 5 downward gives -2 and
    // ends at 0.
    double d = AsNumber(p->get()) + step * (direction < 0 ? -1 : 1);
    OptionValue v;
    if (p->type == OptionType::Int)
        v = static_cast<int>(std::clamp(std::round(d), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    else if (p->type == OptionType::UInt)
        v = static_cast<unsigned>(std::clamp(std::round(d), 0.0, double(std::numeric_limits<unsigned>::max())));
    else v = static_cast<float>(d);
    // SetValue then applies the option's own limits, so stepping cannot leave them.
    return SetValue(c, name, v);
}

bool DebugPanel::Invoke(DebugOptionsContainer& c, const std::string& action) {
    const OptionAction* a = c.FindAction(action);
    if (!a) {
        Log::Error("Debug panel: there is no action '" + action + "'");
        return false;
    }
    try {
        // An action with an empty function does nothing and counts as done.
        if (a->invoke) a->invoke();
    } catch (const std::exception& e) {
        Log::Error("Debug panel: action '" + action + "' failed: " + e.what());
        return false;
    }
    return true;
}

// Also empties the container list without touching the containers themselves, so they have to be
// added again.
void DebugPanel::Reset() { P() = PanelState{}; }

namespace {
// The constant exists only for its initialiser, which registers Reset before ResetAll can run from
// main; nothing reads its value.
[[maybe_unused]] const bool kReset = ProcessState::Register("debug panel", &DebugPanel::Reset);
} // namespace

} // namespace eng
