// The remote tuning texts: one text is handed in as each of the three stored outputs; reading
// them never crashes, and the records they give write out and read back unchanged.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "data/RemoteVariables.h"

using Vantorix::Data::Remote::RemoteVariables;

namespace {

std::string Texts(const RemoteVariables& rv) {
    return rv.GetOutPut(RemoteVariables::ParametersKey) + "\n" + rv.GetOutPut(RemoteVariables::IncrementalKey) + "\n" +
           rv.GetOutPut(RemoteVariables::LevelOrderKey);
}

void StoreAll(RemoteVariables& rv, const std::string& text) {
    rv.m_OutPuts.clear();
    for (const char* key : {RemoteVariables::ParametersKey, RemoteVariables::IncrementalKey, RemoteVariables::LevelOrderKey})
        rv.m_OutPuts.push_back({key, text});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RemoteVariables rv;
    rv.m_UseRemote = true;
    StoreAll(rv, std::string(reinterpret_cast<const char*>(data), size));
    rv.Initialize();
    if (!rv.m_IsReady) fuzzing::Violated("tuning not ready after reading");

    // What was read, written back as texts, reads to the same records.
    rv.DataToJson();
    const std::string written = Texts(rv);
    RemoteVariables again;
    again.m_UseRemote = true;
    again.m_OutPuts = rv.m_OutPuts;
    again.Initialize();
    again.DataToJson();
    if (Texts(again) != written) fuzzing::Violated("tuning read back writes different texts");
    return 0;
}
