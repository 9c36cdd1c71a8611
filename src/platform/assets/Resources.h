#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace eng {

// Data assets under <assets>/Resources, one per "<Name>.asset.json" file:
//   {"type": "PlayerData", "fields": {...}}
// Loaded on demand by resource path, kept for the life of the runtime.
class Resources {
public:
    static void SetRoot(const std::string& resourcesDir);
    static const std::string& root();

    // By resource path ("Programming/Assets/PlayerData") or, when unique, by bare name.
    // Null with one logged error when missing or refused.
    static Asset* Load(const std::string& pathOrName);
    template <class T>
    static T* Load(const std::string& pathOrName) {
        return dynamic_cast<T*>(Load(pathOrName));
    }
    // Every asset under a folder, in path order.
    static std::vector<Asset*> LoadAll(const std::string& folder);
    // Every loaded asset of a type, including those made at run time.
    template <class T>
    static std::vector<T*> FindObjectsOfTypeAll() {
        std::vector<T*> out;
        for (Asset* a : Loaded())
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    template <class T>
    static T* FindObjectOfTypeAll() {
        for (Asset* a : Loaded())
            if (auto* t = dynamic_cast<T*>(a)) return t;
        return nullptr;
    }
    static std::vector<Asset*> Loaded();

    // A copy of an asset with every listed field; named after the source plus `suffix`.
    static Asset* Instantiate(const Asset& source, const std::string& suffix = "(Clone)");
    template <class T>
    static T* CreateInstance(std::string name = {}) {
        auto* t = new T();
        t->name(std::move(name));
        Adopt(std::unique_ptr<Asset>(t));
        return t;
    }
    static void Adopt(std::unique_ptr<Asset> asset);
    // Frees an asset made at run time (a copy, a created instance); references to it read as
    // gone. Loaded assets are left alone: false for those and for one that is not there.
    static bool Release(Asset* asset);

    // Throws ContentError instead of logging; used while resolving references.
    static Asset* LoadOrThrow(const std::string& pathOrName, const std::string& fromFile, const std::string& fromPath);

    // Destroys every asset (runtime shutdown).
    static void UnloadAll();
    // Forgets the file index so new files are seen.
    static void Rescan();

private:
    static Asset* LoadPath(const std::string& resourcePath);
};

} // namespace eng
