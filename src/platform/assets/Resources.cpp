/*
 * Finds, loads and keeps data assets stored as JSON files under one root folder. A path or bare
 * name is first resolved through an index built on demand, then served from the loaded assets or
 * read from its file, whose "type" selects how the object is created and filled. Assets made at
 * run time are owned separately but share one age-ordered list with the loaded ones. References in
 * content files enter through the same loading code, so one load can trigger others. Everything
 * works on a single process-wide state without locks.
 */
#include "platform/assets/Resources.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "platform/base/Log.h"
#include "platform/serialize/ContentError.h"
#include "platform/serialize/JsonFile.h"
#include "platform/serialize/TypeRegistry.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
constexpr const char* kSuffix = ".asset.json";

// `loaded` and `created` own the assets, while `order` only points at them, so each addition or
// removal has to touch both sides.
struct State {
    std::string root;
    bool indexed = false;
    std::map<std::string, std::string> files; // resource path -> file
    std::map<std::string, std::vector<std::string>> byName; // bare name -> resource paths
    std::map<std::string, std::unique_ptr<Asset>> loaded; // resource path -> asset
    std::map<std::string, std::string> failed; // resource path -> reason
    std::vector<std::unique_ptr<Asset>> created; // made at run time
    std::vector<Asset*> order; // every live asset, oldest first
};
State& St() {
    static auto* s = new State; // never destroyed, see ObjectTable
    return *s;
}

// The flag is set before the scan, so a missing root leaves an empty index that stays until
// SetRoot changes the folder, or Rescan or UnloadAll clears the flag.
void Index() {
    State& s = St();
    if (s.indexed) return;
    s.indexed = true;
    s.files.clear();
    s.byName.clear();
    std::error_code ec;
    if (s.root.empty() || !fs::is_directory(s.root, ec)) return;
    for (auto it = fs::recursive_directory_iterator(s.root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        // The generic form uses forward slashes on every platform, which the path keys and the
        // search for '/' below depend on.
        const std::string rel = fs::relative(it->path(), s.root).generic_string();
        // The length test comes first so that the subtraction cannot wrap; it also skips a file
        // named only ".asset.json".
        if (rel.size() <= std::strlen(kSuffix) || rel.compare(rel.size() - std::strlen(kSuffix), std::string::npos, kSuffix) != 0) continue;
        const std::string path = rel.substr(0, rel.size() - std::strlen(kSuffix));
        s.files[path] = it->path().string();
        // "UI/Theme.asset.json" gives the path "UI/Theme" and the bare name "Theme".
        const auto slash = path.rfind('/');
        s.byName[slash == std::string::npos ? path : path.substr(slash + 1)].push_back(path);
    }
}

// Finds the resource path of a name or path; throws with a reason.
std::string Locate(const std::string& pathOrName) {
    State& s = St();
    Index();
    if (!IsSafeContentName(pathOrName, true)) throw std::runtime_error("\"" + pathOrName + "\" is not a valid asset path");
    // A slash marks a full path. Without one the bare name is looked up, which must be unique
    // across all folders.
    if (pathOrName.find('/') != std::string::npos) {
        if (!s.files.count(pathOrName)) throw std::runtime_error("no asset \"" + pathOrName + "\"");
        return pathOrName;
    }
    auto it = s.byName.find(pathOrName);
    if (it == s.byName.end()) throw std::runtime_error("no asset \"" + pathOrName + "\"");
    if (it->second.size() > 1) {
        std::string all;
        for (auto& p : it->second) all += (all.empty() ? "" : ", ") + p;
        throw std::runtime_error("asset name \"" + pathOrName + "\" is ambiguous (" + all + ")");
    }
    return it->second.front();
}

} // namespace

// Expects a path taken from the index. Content errors leave here as plain runtime errors, which
// the callers wrap or turn into null.
Asset* Resources::LoadPath(const std::string& path) {
    State& s = St();
    if (auto it = s.loaded.find(path); it != s.loaded.end()) return it->second.get();
    // A recorded failure is thrown again without rereading or logging, until Rescan or UnloadAll
    // forgets it.
    if (auto f = s.failed.find(path); f != s.failed.end()) throw std::runtime_error(f->second);
    const std::string file = s.files.at(path);
    try {
        nlohmann::json doc = ReadJsonFile(file);
        ReadContext ctx(file);
        // The code after each Fail relies on it not returning.
        if (!doc.is_object()) ctx.Fail("", "expected an object with \"type\" and \"fields\", got " + JsonTypeName(doc));
        // A misspelt key is an error rather than silently ignored; keys starting with '$' pass
        // unread.
        for (auto k = doc.begin(); k != doc.end(); ++k)
            if (k.key() != "type" && k.key() != "fields" && k.key() != "name" && k.key()[0] != '$') ctx.Fail("/" + k.key(), "unknown key");
        auto t = doc.find("type");
        if (t == doc.end()) ctx.Fail("", "missing \"type\"");
        if (!t->is_string()) ctx.Fail("/type", "expected string, got " + JsonTypeName(*t));
        const TypeInfo* info = TypeRegistry::Find(t->get<std::string>());
        if (!info || info->kind != TypeKind::Asset) ctx.Fail("/type", "unknown asset type \"" + t->get<std::string>() + "\"");
        if (!info->create) ctx.Fail("/type", "asset type \"" + info->name + "\" is abstract");
        // The kind check above is what makes this downcast valid.
        std::unique_ptr<Asset> asset(static_cast<Asset*>(info->create()));
        const auto slash = path.rfind('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // An optional "name" changes only the object's name; lookups still go by the file's path.
        if (auto n = doc.find("name"); n != doc.end()) ReadValue(*n, name, ctx, "/name");
        asset->name(name);
        Asset* raw = asset.get();
        // Visible before its fields are read, so assets that refer to each other resolve.
        s.order.push_back(raw);
        // If A and B refer to each other, B receives A's pointer from here while A's fields are
        // still incomplete and its OnLoaded has not run.
        s.loaded[path] = std::move(asset);
        raw->m_ResourcePath = path;
        try {
            if (auto f = doc.find("fields"); f != doc.end()) info->read(*raw, *f, ctx, "/fields");
            raw->OnLoaded();
        } catch (...) {
            // Searched for rather than popped, since nested loads may have appended assets after
            // this one. It leaves the list before the next line frees it.
            s.order.erase(std::find(s.order.begin(), s.order.end(), raw));
            s.loaded.erase(path);
            throw;
        }
        return raw;
    } catch (const ContentError& e) {
        // Only content errors are remembered; other exceptions pass through, and a later request
        // tries the file again.
        s.failed[path] = e.what();
        Log::Error(e.what());
        throw std::runtime_error(e.what());
    }
}

void Resources::SetRoot(const std::string& dir) {
    State& s = St();
    if (s.root != dir) {
        s.root = dir;
        s.indexed = false;
    }
}

const std::string& Resources::root() { return St().root; }

// Picks up new files and gives failed ones another try. Assets already loaded stay as they are,
// even if their files changed.
void Resources::Rescan() {
    St().indexed = false;
    St().failed.clear();
}

void Resources::Adopt(std::unique_ptr<Asset> asset) {
    State& s = St();
    s.order.push_back(asset.get());
    s.created.push_back(std::move(asset));
}

// Frees run-time assets only; null or an asset loaded from a file gives false.
bool Resources::Release(Asset* asset) {
    if (!asset) return false;
    State& s = St();
    auto it = std::find_if(s.created.begin(), s.created.end(), [asset](const std::unique_ptr<Asset>& a) { return a.get() == asset; });
    if (it == s.created.end()) return false;
    // Adopt enters each asset in both lists, so this search finds it.
    s.order.erase(std::find(s.order.begin(), s.order.end(), asset));
    s.created.erase(it); // frees it
    return true;
}

// Reports any failure at the place of the reference, with the asset's own reason inside the
// message.
Asset* Resources::LoadOrThrow(const std::string& pathOrName, const std::string& fromFile, const std::string& fromPath) {
    std::string path;
    try {
        path = Locate(pathOrName);
    } catch (const std::exception& e) {
        throw ContentError(fromFile, fromPath, e.what());
    }
    try {
        return LoadPath(path);
    } catch (const std::exception& e) {
        throw ContentError(fromFile, fromPath, "asset \"" + pathOrName + "\" could not be loaded: " + e.what());
    }
}

Asset* Resources::Load(const std::string& pathOrName) {
    std::string path;
    try {
        path = Locate(pathOrName);
    } catch (const std::exception& e) {
        Log::Error(std::string("Resources: ") + e.what());
        return nullptr;
    }
    try {
        return LoadPath(path);
    } catch (const std::exception&) {
        return nullptr; // already logged where it failed
    }
}

// Includes subfolders and returns assets in path order, leaving out those that fail. The added
// slash keeps "UI" from matching "UIOld/Theme"; an empty folder matches everything.
std::vector<Asset*> Resources::LoadAll(const std::string& folder) {
    State& s = St();
    Index();
    std::vector<Asset*> out;
    const std::string prefix = folder.empty() ? "" : folder + "/";
    // Collected first because loading runs asset code, which could cause the index to be rebuilt
    // during the loop.
    std::vector<std::string> paths;
    for (auto& [path, file] : s.files)
        if (path.compare(0, prefix.size(), prefix) == 0) paths.push_back(path);
    for (const auto& path : paths) {
        try {
            out.push_back(LoadPath(path));
        } catch (const std::exception&) {}
    }
    return out;
}

std::vector<Asset*> Resources::Loaded() { return St().order; }

// Returns null when the type is unregistered or cannot be created. The copy belongs to this class
// until Release or UnloadAll, and is already listed when its OnLoaded runs.
Asset* Resources::Instantiate(const Asset& source, const std::string& suffix) {
    const TypeInfo* info = TypeRegistry::Of(source);
    if (!info || !info->create) return nullptr;
    std::unique_ptr<Asset> copy(static_cast<Asset*>(info->create()));
    info->copy(source, *copy, RemapTable{});
    copy->name(source.name() + suffix);
    Asset* raw = copy.get();
    Adopt(std::move(copy));
    raw->OnLoaded();
    return raw;
}

// Every asset pointer handed out earlier becomes invalid. The root is kept, so the next request
// indexes it again.
void Resources::UnloadAll() {
    State& s = St();
    s.order.clear();
    s.created.clear();
    s.loaded.clear();
    s.failed.clear();
    s.indexed = false;
}

// {"asset": "path or name"} in any content file; references to assets are written back that way.
namespace {
// The type is checked after loading, so an asset of the wrong type stays loaded although the
// reference fails.
Object* ResolveAsset(const json& value, const RefTarget& target, ReadContext& ctx, const std::string& path) {
    if (!value.is_string()) ctx.Fail(path + "/asset", "expected string, got " + JsonTypeName(value));
    Asset* a = Resources::LoadOrThrow(value.get<std::string>(), ctx.file(), path);
    if (!target.isInstance(a))
        ctx.Fail(path, "asset \"" + value.get<std::string>() + "\" is a " + a->typeName() + ", not a " + RefTargetName(target));
    return a;
}

bool WriteAsset(const Object& target, ordered_json& out) {
    auto* a = dynamic_cast<const Asset*>(&target);
    if (!a) return false;
    // Run-time assets have no path, so their name is written instead.
    out = ordered_json{{"asset", a->resourcePath().empty() ? a->name() : a->resourcePath()}};
    return true;
}

// The variable exists so that the registration runs during static initialization.
const bool g_kindAdded = ReadContext::AddRefKind("asset", {&ResolveAsset, &WriteAsset});
} // namespace

} // namespace eng
