/*
 * Gathers stateless helpers for lists, vectors, transforms, materials, assets and number text. The
 * templates are defined here, while most of the others are only declared here and defined in
 * Utilities.cpp. The random pickers all draw through the one-argument GetRandomItemFromList, and
 * Clone and Save both go through CopyAsset. List searches are linear and compare with ==, so T
 * needs that operator there.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/PrettyValue.h"
#include "platform/assets/Resources.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Core::Utilities {

class Utilities {
public:
    enum class Axis { x = 0, y = 1, z = 2 };

    // Runs _action after `delay` seconds of scaled time, on a host object of the active scene.
    static void DelayedCall(float delay, std::function<void()> _action);

    // The returned reference points into target and is good only while that list is left
    // unchanged. An empty list throws std::out_of_range, since at() then rejects every index.
    template <class T>
    static const T& GetRandomItemFromList(const std::vector<T>& target) {
        return target.at(static_cast<size_t>(eng::Random::Range(0, static_cast<int>(target.size()))));
    }
    // Draws again until the item differs from _exception, so the list must hold at least one other
    // value or the loop does not end.
    template <class T>
    static const T& GetRandomItemFromList(const std::vector<T>& target, const T& _exception) {
        for (;;) {
            const T& item = GetRandomItemFromList(target);
            if (!(item == _exception)) return item;
        }
    }
    // At least one item must be missing from _exceptions, for the same reason.
    template <class T>
    static const T& GetRandomItemFromList(const std::vector<T>& target, const std::vector<T>& _exceptions) {
        for (;;) {
            const T& item = GetRandomItemFromList(target);
            if (std::find(_exceptions.begin(), _exceptions.end(), item) == _exceptions.end()) return item;
        }
    }
    // decltype(auto) passes the reference on; plain auto would copy the item.
    template <class... A>
    static decltype(auto) GetRandomItemFromArray(A&&... a) {
        return GetRandomItemFromList(std::forward<A>(a)...);
    }

    // Forward Fisher-Yates.
    template <class T>
    static void Shuffle(std::vector<T>& ts) {
        const int n = static_cast<int>(ts.size());
        if (n - 1 < 1) return;
        // Each slot takes a random item from those not yet placed: for n = 4 the draws run over
        // 0..3, 1..3 and 2..3. The last slot is left with what remains.
        for (int i = 0; i <= n - 2; ++i) {
            const int r = eng::Random::Range(i, n);
            std::swap(ts[static_cast<size_t>(i)], ts[static_cast<size_t>(r)]);
        }
    }

    // Neighbours without wrap-around; the type's default when there is none.
    template <class T>
    static T GetNext(const std::vector<T>& _list, const T& _item) {
        auto it = std::find(_list.begin(), _list.end(), _item);
        // With duplicates the first match counts. In {4, 7, 9} the next of 7 is 9, while 9 and an
        // unlisted 5 both give 0.
        if (it == _list.end() || it + 1 == _list.end()) return T{};
        return *(it + 1);
    }
    template <class T>
    static T GetPrevious(const std::vector<T>& _list, const T& _item) {
        auto it = std::find(_list.begin(), _list.end(), _item);
        // The begin() test must come before it - 1, which would otherwise step outside the list.
        if (it == _list.end() || it == _list.begin()) return T{};
        return *(it - 1);
    }
    template <class T>
    static void AddIfNotExists(std::vector<T>& _list, const T& _item) {
        if (std::find(_list.begin(), _list.end(), _item) == _list.end()) _list.push_back(_item);
    }

    static glm::vec3 Vector3Clamp(glm::vec3 _pos, const glm::vec3& _minPos, const glm::vec3& _maxPos);
    static glm::vec3 EulerAngleClamp(glm::vec3 _pos, const glm::vec3& _minPos, const glm::vec3& _maxPos);
    // _t is held to 0..1 in all four blends, so they do not overshoot; target must not be null.
    static void LerpLocalPosition(eng::Transform* target, const glm::vec3& _targetPos, float _t);
    static void LerpPosition(eng::Transform* target, const glm::vec3& _targetPos, float _t);
    static void LerpLocalRotation(eng::Transform* target, const glm::vec3& _eulerAngles, float _t);
    static void LerpRotation(eng::Transform* target, const glm::vec3& _eulerAngles, float _t);
    static glm::vec3 RandomVector3(const glm::vec3& _min, const glm::vec3& _max);
    static float GetPercent(int _count, int _totalCount);
    static glm::vec3 EditAxis(glm::vec3 target, Axis _axis, float _value);

    // Copies of a data asset; an absent source gives a fresh empty instance with an error.
    template <class T>
    static T* Clone(const T* _asset) {
        return CopyAsset(_asset, "(Clone)");
    }
    template <class T>
    static T* Save(const T* _asset) {
        return CopyAsset(_asset, "");
    }

    // Throws for amounts past the suffix table, unlike PrettyValue::CoinText. A plain int fits
    // both overloads equally well and does not compile; cast it to int64_t first.
    static std::string GetPrettyValue(int64_t _number) { return Vantorix::Core::Data::PrettyValue::Format(_number); }
    static std::string GetPrettyValue(float _number) { return Vantorix::Core::Data::PrettyValue::Format(_number); }
    // The general number text: up to 7 significant digits, no trailing zeros (0.5, 2, 1.25).
    static std::string GeneralNumber(float _number);

    // The renderer, after its material slot `index` is set; an index outside the list throws
    // std::out_of_range.
    static eng::MeshRenderer* ChangeMaterial(eng::MeshRenderer* target, eng::Material* _mat, int index);

    static double SystemTimeInMilliseconds();
    // The main camera's orthographic view in world units; 0 without a main camera.
    static float WorldWidth();
    static float WorldHeight();
    static float XScale();
    static float YScale();

private:
    template <class T>
    static T* CopyAsset(const T* _asset, const std::string& suffix) {
        if (!_asset) {
            const eng::TypeInfo* info = eng::TypeRegistry::Of<T>();
            eng::Log::Error(std::string("Utilities: cannot copy an absent asset of type ") + (info ? info->fullName : typeid(T).name()));
            return eng::Resources::CreateInstance<T>();
        }
        // The downcast is unchecked and relies on the copy having the same type as its source.
        return static_cast<T*>(eng::Resources::Instantiate(*_asset, suffix));
    }
};

} // namespace Vantorix::Core::Utilities
