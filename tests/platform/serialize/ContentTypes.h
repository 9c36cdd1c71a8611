/*
 * Declares a small asset and a component whose fields cover an enum, vectors, a list of structs
 * and references to objects, components and assets. Each Fields hands a visitor the member's name
 * and a reference to it, so one list can serve both reading and writing. Widget holds a list of
 * Step, which brings a Fields of its own.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/EnumInfo.h"

namespace content_test {

// Year is 5 but stands third, so a value cannot double as a position in the name list.
enum class GateKind { FireRate = 0, Range = 1, Year = 5 };
ENG_ENUM_NAMES(GateKind, FireRate, Range, Year)

struct Step {
    float m_Delay = 0;
    std::string m_Label;
    eng::Ref<eng::GameObject> m_Target;
    template <class V>
    void Fields(V& v) {
        v("m_Delay", m_Delay);
        v("m_Label", m_Label);
        v("m_Target", m_Target);
    }
};

class Tuning : public eng::Asset {
public:
    int m_Level = 0;
    std::vector<float> m_Costs;
    eng::Ref<Tuning> m_Next;
    template <class V>
    void Fields(V& v) {
        v("m_Level", m_Level);
        v("m_Costs", m_Costs);
        v("m_Next", m_Next);
    }
};

class Widget : public eng::Component {
public:
    GateKind m_Kind = GateKind::FireRate;
    glm::vec3 m_Offset{0};
    eng::Color m_Tint;
    std::vector<Step> m_Steps;
    eng::Ref<eng::GameObject> m_Other;
    eng::Ref<Widget> m_Peer;
    eng::Ref<eng::Transform> m_Anchor;
    eng::Ref<Tuning> m_Tuning;
    eng::Ref<eng::GameObject> m_Template;
    // Left out of Fields, so no visitor sees this count of OnCreate calls.
    int created = 0;
    template <class V>
    void Fields(V& v) {
        v("m_Kind", m_Kind);
        v("m_Offset", m_Offset);
        v("m_Tint", m_Tint);
        v("m_Steps", m_Steps);
        v("m_Other", m_Other);
        v("m_Peer", m_Peer);
        v("m_Anchor", m_Anchor);
        v("m_Tuning", m_Tuning);
        v("m_Template", m_Template);
    }
    void OnCreate() override { ++created; }
};

} // namespace content_test
