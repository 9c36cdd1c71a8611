// Data assets: any text as an asset file beside the shipped ones loads or is refused with one
// error; a loaded asset copies and writes its fields, and the written fields read back the same.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/assets/Resources.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/scene/Runtime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLog();
    fuzzing::ScratchAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& assets = fuzzing::ScratchAssets();
    fuzzing::WriteFile(assets + "/Resources/Fuzzed.asset.json", data, size);
    eng::RuntimeOptions options;
    options.assetsDir = assets;
    eng::Runtime runtime(options);
    eng::Resources::Rescan();
    eng::Asset* asset = eng::Resources::Load("Fuzzed");
    if (!asset) return 0;
    const eng::TypeInfo* info = eng::TypeRegistry::Of(*asset);
    if (!info) fuzzing::Violated("a loaded asset of no registered type");
    eng::Asset* copy = eng::Resources::Instantiate(*asset);
    if (!copy) fuzzing::Violated("a loaded asset that cannot be copied");
    const eng::ordered_json written = info->write(*asset);
    if (info->write(*copy) != written) fuzzing::Violated("a copy writes different fields");
    // What it writes is what a file of it would hold: read into a fresh asset, it writes the same.
    if (!info->create) return 0;
    std::unique_ptr<eng::Object> fresh(info->create());
    eng::ReadContext ctx("Fuzzed.asset.json");
    try {
        info->read(*fresh, eng::json::parse(written.dump()), ctx, "/fields");
    } catch (const std::exception&) {
        fuzzing::Violated("the written fields of an asset are refused when read back");
    }
    if (info->write(*fresh) != written) fuzzing::Violated("written fields read back write differently");
    return 0;
}
