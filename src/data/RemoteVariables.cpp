/*
 * Fills the three tuning records from the JSON texts in m_OutPuts and can write them back there.
 * Initialize starts the reading when m_UseRemote is set, and each text is parsed on its own, so a
 * refused one does not stop the others.
 */
#include "data/RemoteVariables.h"

#include "data/LenientJson.h"
#include "platform/base/Log.h"
#include "platform/serialize/JsonFile.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Data::Remote {

ENG_REGISTER_TYPE(RemoteVariables, "RemoteVariables", "Vantorix.Data.Remote.RemoteVariables");

namespace {
// A text that is missing or is not a JSON object leaves the authored record in place, so a
// broken tuning text never wipes the level list or the upgrade tables.
template <class T>
void ParseInto(const RemoteVariables& rv, const char* key, T& record) {
    const std::string where = "RemoteVariables output \"" + std::string(key) + "\"";
    const std::string text = rv.GetOutPut(key);
    if (text.empty()) {
        eng::Log::Error(where + ": missing or empty; the authored values stay");
        return;
    }
    eng::json doc;
    try {
        doc = eng::ParseJsonText(text, where);
        // Thrown inside the try so that a non-object ends in the same catch as a parse error.
        if (!doc.is_object()) throw eng::ContentError(where, "", "expected an object, got " + eng::JsonTypeName(doc));
    } catch (const eng::ContentError& e) {
        eng::Log::Error(std::string(e.what()) + "; the authored values stay");
        return;
    }
    // Starts from the type's defaults, not from the authored record: a text without m_RunnerSpeed
    // gives 4, whatever was authored.
    T fresh;
    for (const auto& problem : ReadLenient(doc, fresh, where)) eng::Log::Error(problem + " (the default is used)");
    record = std::move(fresh);
}
} // namespace

void RemoteVariables::Initialize() {
    m_IsReady = false;
    if (m_UseRemote) JsonToData();
    // Also set when texts were refused, since the authored records then serve.
    m_IsReady = true;
}

void RemoteVariables::JsonToData() {
    ParseInto(*this, ParametersKey, m_Parameters);
    ParseInto(*this, IncrementalKey, m_IncrementalData);
    ParseInto(*this, LevelOrderKey, m_LevelOrderData);
}

void RemoteVariables::DataToJson() {
    SetOutput(ParametersKey, eng::WriteFields(m_Parameters).dump());
    SetOutput(IncrementalKey, eng::WriteFields(m_IncrementalData).dump());
    SetOutput(LevelOrderKey, eng::WriteFields(m_LevelOrderData).dump());
}

// Replaces the first entry with this key, the one GetOutPut reads, and never adds one, so
// DataToJson needs the entries to exist.
void RemoteVariables::SetOutput(const std::string& _key, const std::string& _json) {
    for (auto& o : m_OutPuts)
        if (o.m_Key == _key) {
            o.m_OutPut = _json;
            return;
        }
}

std::string RemoteVariables::GetOutPut(const std::string& _key) const {
    for (const auto& o : m_OutPuts)
        if (o.m_Key == _key) return o.m_OutPut;
    return {};
}

// Without an instance the keys stay off.
bool RemoteVariables::DevelopmentKeys() {
    const RemoteVariables* rv = Instance();
    return rv && rv->m_Parameters.m_DebugConsole;
}
} // namespace Vantorix::Data::Remote
