#include "platform/app/SceneDrawer.h"
#include "platform/app/UiDrawer.h"

#include "platform/app/GlApi.h"
#include <imgui.h>
#include <imgui_internal.h> // UTF-8 decoding of the text

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SplineRibbon.h"
#include "platform/render/SurfaceLook.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/ui/Text.h"

namespace eng {

namespace {
// Shadows fall on the track surface, which content keeps at height 0.
constexpr float kGroundY = 0.02f;

// The six planes of a view-projection's frustum, normals pointing inside.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& vp) {
        const glm::mat4 m = glm::transpose(vp);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
    }
    // False only when the box lies wholly outside one plane; a few boxes near corners pass anyway.
    bool Touches(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 far(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
            if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
        }
        return true;
    }
};

// Whether a mesh within these bounds covers so few pixels that the coarse primitive's facets
// stray less than half a pixel from the full one's outline: a 12-sided outline lies within 3.5 %
// of its radius of the true circle.
bool SeenSmall(const Bounds& b, const glm::vec3& eye, bool perspective, float pixelsPerUnit) {
    constexpr float kMaxPixels = 14.0f;
    const float radius = 0.5f * glm::length(b.size());
    if (!perspective) return radius * pixelsPerUnit < kMaxPixels;
    const float distance = glm::length(b.center() - eye) - radius;
    return distance > 0.0f && radius * pixelsPerUnit < kMaxPixels * distance;
}

glm::vec4 RendererColor(const MeshRenderer& r) { return SurfaceLook::ColourOf(r).vec(); }

// The height on screen (-1 foot, 1 head) of the horizon seen from the camera: a point far away
// straight ahead at the camera's height.
float HorizonOnScreen(const GlRenderer::Frame& f) {
    const glm::mat4 inv = glm::inverse(f.view);
    glm::vec3 ahead(-inv[2]);
    ahead.y = 0;
    if (glm::dot(ahead, ahead) < 1e-8f) return -1.0f; // looking straight down or up
    const glm::vec4 clip = f.projection * f.view * glm::vec4(f.cameraPosition + glm::normalize(ahead) * 1e4f, 1.0f);
    return clip.w > 1e-6f ? clip.y / clip.w : -1.0f;
}
} // namespace

bool SceneDrawer::Init(std::string* error) { return m_Renderer.Init(error); }

void SceneDrawer::Draw(int width, int height, const std::vector<ScreenRect>& covered) {
    m_ViewportWidth = static_cast<float>(width);
    m_ViewportHeight = static_cast<float>(height);
    // Texts of every camera keep clear of each other, the nearest first within each camera.
    m_Covered = covered;
    m_Drawn.clear();
    const bool dry = m_Renderer.dry();
    PictureHash& picture = m_Renderer.picture();
    picture.Add(width);
    picture.Add(height);
    for (Camera* c : Camera::allCameras()) {
        picture.Add(c->m_ClearFlags);
        switch (c->m_ClearFlags) {
        case Camera::ClearFlags::Skybox:
        case Camera::ClearFlags::SolidColor: {
            const Color bg = c->m_BackgroundColor;
            picture.Add(bg);
            if (dry) break;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearFlags::Depth:
            if (!dry) glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing: break;
        }
        c->Render([this](Camera& cam) { DrawWith(cam); });
    }
}

void SceneDrawer::DrawWith(Camera& camera) {
    GlRenderer::Frame f;
    f.view = camera.worldToCameraMatrix();
    f.projection = camera.projectionMatrix();
    f.cameraPosition = camera.transform()->position();
    const Color amb = RenderSettings::ambientLight();
    f.ambient = {amb.r, amb.g, amb.b};
    f.fog = RenderSettings::fog();
    const Color fc = RenderSettings::fogColor();
    f.fogColor = {fc.r, fc.g, fc.b};
    f.fogStart = RenderSettings::fogStartDistance();
    f.fogEnd = RenderSettings::fogEndDistance();
    for (Light* l : Light::All()) {
        if (!l->isActiveAndEnabled() || f.lightCount >= 4) continue;
        const Color c = l->color() * l->intensity();
        glm::vec3 dir = l->transform()->forward();
        if (l->m_Type != Light::Type::Directional) dir = glm::normalize(-l->transform()->position() + glm::vec3(0, -1e-3f, 0));
        f.lights[static_cast<size_t>(f.lightCount++)] = {dir, {c.r, c.g, c.b}};
    }
    m_Renderer.Begin(f);
    const unsigned mask = static_cast<unsigned>(camera.m_CullingMask);
    auto visible = [mask](const Component& c) { return (mask >> c.gameObject()->layer()) & 1u; };

    DrawRibbons();
    const Frustum frustum(f.projection * f.view);
    m_Shadows.clear();
    m_Visible.clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->isActiveAndEnabled() || r->m_Mesh == PrimitiveMesh::None || !visible(*r)) continue;
        const Bounds b = r->bounds();
        if (!frustum.Touches(b)) continue;
        const glm::vec3 d = b.center() - f.cameraPosition;
        const glm::vec4 colour = RendererColor(*r);
        // Opaque near to far, so the depth test throws away hidden pixels before they are shaded;
        // see-through ones after them, far to near, so they blend over what is behind.
        const bool seeThrough = colour.a < 0.999f;
        m_Visible.push_back({seeThrough ? 1 : 0, seeThrough ? -glm::dot(d, d) : glm::dot(d, d), r, colour, b});
    }
    std::sort(m_Visible.begin(), m_Visible.end(),
              [](const VisibleMesh& a, const VisibleMesh& b) { return a.pass != b.pass ? a.pass < b.pass : a.key < b.key; });
    // Opaque copies of one primitive go in one draw call each, then the see-through ones one by one.
    for (auto& kind : m_Batches)
        for (auto& detail : kind)
            for (Batch& batch : detail) batch.clear();
    const bool perspective = f.projection[3][3] == 0.0f;
    // From a size in world units at unit distance (perspective) or anywhere (orthographic) to pixels.
    const float pixelsPerUnit = std::abs(f.projection[1][1]) * 0.5f * m_ViewportHeight;
    for (const VisibleMesh& v : m_Visible) {
        MeshRenderer* r = v.renderer;
        if (v.pass == 0) {
            const glm::mat4 m = r->transform()->localToWorldMatrix();
            const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
            m_Batches[static_cast<size_t>(r->m_Mesh)][SeenSmall(v.bounds, f.cameraPosition, perspective, pixelsPerUnit) ? 1 : 0]
                     [mirrored ? 1 : 0]
                         .push_back({m, v.colour});
        }
        const Bounds& b = v.bounds;
        if (!r->m_CastShadows || b.min.y < kGroundY - 0.5f) continue; // below the track: no shadow to show
        const glm::vec3 size = b.size();
        const float radius = 0.45f * std::max(size.x, size.z);
        if (radius <= 0.01f || radius > 4.0f) continue;
        m_Shadows.push_back({{b.center().x, kGroundY, b.center().z}, radius});
    }
    for (size_t k = 0; k < m_Batches.size(); ++k)
        for (size_t coarse = 0; coarse < 2; ++coarse)
            for (size_t mirrored = 0; mirrored < 2; ++mirrored)
                m_Renderer.DrawMeshes(static_cast<PrimitiveMesh>(k), m_Batches[k][coarse][mirrored], true, mirrored == 1, coarse == 1);
    // The sky after the opaque scene: only the pixels left uncovered are shaded.
    SurfaceLook::Sky sky;
    if (camera.m_ClearFlags == Camera::ClearFlags::Skybox && SurfaceLook::SkyOf(RenderSettings::skybox(), sky))
        m_Renderer.DrawSky({sky.top.r, sky.top.g, sky.top.b}, {sky.bottom.r, sky.bottom.g, sky.bottom.b}, HorizonOnScreen(f));
    m_Renderer.DrawShadows(m_Shadows);
    CollectWorldTexts(camera, mask, f.projection * f.view);
    // Texts between two see-through meshes go out in one draw.
    size_t nextText = 0;
    m_Glyphs.clear();
    for (const VisibleMesh& v : m_Visible) {
        if (v.pass != 1) continue;
        for (; nextText < m_Texts.size() && m_Texts[nextText].key <= v.key; ++nextText) AddWorldText(m_Texts[nextText]);
        FlushGlyphs();
        m_Renderer.DrawMesh(v.renderer->m_Mesh, v.renderer->transform()->localToWorldMatrix(), v.colour);
    }
    for (LineRenderer* l : LineRenderer::All()) {
        if (!l->isActiveAndEnabled() || l->positionCount() < 2 || !visible(*l)) continue;
        m_Line.clear();
        const glm::mat4 m = l->m_UseWorldSpace ? glm::mat4(1.0f) : l->transform()->localToWorldMatrix();
        for (const glm::vec3& p : l->m_Positions) m_Line.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
        if (l->m_Loop) m_Line.push_back(m_Line.front());
        m_Renderer.DrawLines(m_Line, l->m_StartColor.vec());
    }
    m_Sprites.clear();
    for (ParticleSystem* p : ParticleSystem::All()) {
        if (!p->isActiveAndEnabled() || p->particleCount() == 0 || !visible(*p)) continue;
        if (UiDrawer::DrawsOnCanvas(*p)) continue; // canvas units, drawn with the widgets
        const bool local = p->m_SimulationSpace == ParticleSystem::SimulationSpace::Local;
        Transform* emitter = local ? p->emitterTransform() : nullptr;
        const glm::mat4 m = emitter ? emitter->localToWorldMatrix() : glm::mat4(1.0f);
        for (const Particle& q : p->particles()) {
            const glm::vec3 pos = emitter ? glm::vec3(m * glm::vec4(q.position, 1.0f)) : q.position;
            if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z) || !std::isfinite(q.size)) continue;
            m_Sprites.push_back({pos, q.size, q.color.vec()});
        }
    }
    for (; nextText < m_Texts.size(); ++nextText) AddWorldText(m_Texts[nextText]);
    FlushGlyphs();
    m_Renderer.DrawSprites(m_Sprites);
    m_Renderer.End();
}

void SceneDrawer::CollectWorldTexts(Camera& camera, unsigned cullingMask, const glm::mat4& viewProj) {
    m_Texts.clear();
    if (!m_Font || !m_Font->ContainerAtlas || !m_Font->ContainerAtlas->TexID) return; // the atlas reaches the GPU with the first UI frame
    const Frustum frustum(viewProj);
    const glm::vec3 eye = camera.transform()->position();
    // The camera's axes, which every text of this frame faces.
    const glm::mat4 toWorld = glm::inverse(camera.worldToCameraMatrix());
    m_TextRight = glm::normalize(glm::vec3(toWorld[0]));
    m_TextUp = glm::normalize(glm::vec3(toWorld[1]));
    m_TextForward = glm::normalize(camera.transform()->forward());
    const float fontSize = m_Font->FontSize;
    for (Text* t : Text::All()) {
        if (!t->isActiveAndEnabled() || !t->isWorldSpace() || t->text().empty()) continue;
        if (!((cullingMask >> t->gameObject()->layer()) & 1u)) continue;
        // A world text's font size is its height in hundredths of a world unit.
        const float scale = t->fontSize() * 0.01f * t->transform()->lossyScale().y / fontSize;
        if (!(scale > 0) || !std::isfinite(scale)) continue;
        const ImVec2 size = m_Font->CalcTextSizeA(fontSize, FLT_MAX, 0, t->text().c_str());
        // Whatever way it faces the camera, the text and its drop shadow stay within this reach
        // of its position; one wholly off screen is not built.
        const glm::vec3 pos = t->transform()->position();
        const float reach = (0.5f * std::hypot(size.x, size.y) + 0.1f * fontSize) * scale + 0.02f;
        if (!frustum.Touches(Bounds{pos - glm::vec3(reach), pos + glm::vec3(reach)})) continue;
        const glm::vec3 d = pos - eye;
        m_Texts.push_back({-glm::dot(d, d), t, scale, glm::vec2(size.x, size.y)});
    }
    std::stable_sort(m_Texts.begin(), m_Texts.end(), [](const WorldText& a, const WorldText& b) { return a.key < b.key; });
    DropCoveredTexts(viewProj);
}

// The text's line box on screen: the camera-facing quad it is drawn on, projected.
bool SceneDrawer::ScreenRectOf(const WorldText& text, const glm::mat4& viewProj, ScreenRect& out) const {
    const glm::vec3 pos = text.text->transform()->position();
    const glm::vec3 r = m_TextRight * (0.5f * text.size.x * text.scale), u = m_TextUp * (0.5f * text.size.y * text.scale);
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (const glm::vec3& c : {pos - r - u, pos - r + u, pos + r - u, pos + r + u}) {
        const glm::vec4 clip = viewProj * glm::vec4(c, 1.0f);
        if (!(clip.w > 1e-6f)) return false; // reaches behind the camera: no rectangle to speak of
        const float sx = (clip.x / clip.w * 0.5f + 0.5f) * m_ViewportWidth;
        const float sy = (0.5f - clip.y / clip.w * 0.5f) * m_ViewportHeight;
        if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
        x0 = std::min(x0, sx), y0 = std::min(y0, sy), x1 = std::max(x1, sx), y1 = std::max(y1, sy);
    }
    out = {x0, y0, x1, y1};
    return true;
}

// Nearest first, each text is kept only where nothing kept before it (a screen panel or text, a
// nearer world text) lies.
void SceneDrawer::DropCoveredTexts(const glm::mat4& viewProj) {
    std::vector<bool> keep(m_Texts.size(), true);
    for (size_t k = m_Texts.size(); k-- > 0;) { // near to far
        ScreenRect rect;
        if (!ScreenRectOf(m_Texts[k], viewProj, rect)) continue; // drawn as before, nothing to collide with
        // A caption cut by the picture's edge reads as something else ("NEW BES"): left out.
        if (rect.x0 < 0 || rect.y0 < 0 || rect.x1 > m_ViewportWidth || rect.y1 > m_ViewportHeight) {
            keep[k] = false;
            continue;
        }
        const auto hits = [&](const ScreenRect& o) { return rect.Overlaps(o); };
        if (std::any_of(m_Covered.begin(), m_Covered.end(), hits)) {
            keep[k] = false;
            continue;
        }
        m_Covered.push_back(rect);
        m_Drawn.push_back({m_Texts[k].text->text(), true, rect});
    }
    size_t out = 0;
    for (size_t k = 0; k < m_Texts.size(); ++k)
        if (keep[k]) m_Texts[out++] = m_Texts[k];
    m_Texts.resize(out);
}

// World texts face the camera and stand in the scene, so whatever is in front of them hides them.
void SceneDrawer::AddWorldText(const WorldText& text) {
    const Text* t = text.text;
    const float scale = text.scale;
    const glm::vec3 right = m_TextRight, up = m_TextUp;
    const float fontSize = m_Font->FontSize;
    // Centred on the object's position; glyph rows run down from the top of the line.
    const glm::vec3 origin = t->transform()->position() - right * (0.5f * text.size.x * scale) + up * (0.5f * text.size.y * scale);
    m_TextQuads.clear();
    float x = 0, y = 0;
    for (const char* c = t->text().c_str(); *c;) {
        unsigned int code = 0;
        c += ImTextCharFromUtf8(&code, c, nullptr);
        if (code == 0) break;
        if (code == '\n') {
            x = 0;
            y += fontSize;
            continue;
        }
        const ImFontGlyph* g = m_Font->FindGlyph(static_cast<ImWchar>(code));
        if (!g) continue;
        if (g->Visible) {
            auto corner = [&](float gx, float gy, float u, float v) {
                return MeshVertex{origin + right * ((x + gx) * scale) - up * ((y + gy) * scale), {u, v, 0}};
            };
            const MeshVertex a = corner(g->X0, g->Y0, g->U0, g->V0), b = corner(g->X1, g->Y0, g->U1, g->V0),
                             c2 = corner(g->X1, g->Y1, g->U1, g->V1), d = corner(g->X0, g->Y1, g->U0, g->V1);
            for (const MeshVertex& v : {a, b, c2, a, c2, d}) m_TextQuads.push_back(v);
        }
        x += g->AdvanceX;
    }
    // A soft drop shadow a little down and right, then the text.
    const glm::vec3 shift = (right - up) * (0.05f * fontSize * scale) - m_TextForward * 0.01f;
    const glm::vec4 shadow(0, 0, 0, 120.0f / 255.0f * t->drawColor().a), colour = t->drawColor().vec();
    for (const MeshVertex& v : m_TextQuads) m_Glyphs.push_back({v.position + shift, v.normal, shadow});
    for (const MeshVertex& v : m_TextQuads) m_Glyphs.push_back({v.position, v.normal, colour});
}

void SceneDrawer::FlushGlyphs() {
    if (m_Glyphs.empty()) return;
    m_Renderer.DrawGlyphs(m_Glyphs, static_cast<unsigned>(reinterpret_cast<intptr_t>(m_Font->ContainerAtlas->TexID)));
    m_Glyphs.clear();
}

void SceneDrawer::DrawRibbons() {
    for (auto& [k, r] : m_Ribbons) r.seen = false;
    for (SplineRibbon* rb : SplineRibbon::All()) {
        if (!rb->isActiveAndEnabled()) continue;
        const Spline* spline = rb->GetComponent<Spline>();
        if (!spline || !spline->isValid()) continue;
        Ribbon& r = m_Ribbons[rb->handle().Packed()];
        r.seen = true;
        r.owner = rb->handle();
        const double length = spline->CalculateLength();
        const bool same = r.mesh && r.length == length && r.points == spline->m_Points.size() && r.width == rb->m_Width &&
                          r.thickness == rb->m_Thickness && r.offset == rb->m_Offset && r.height == rb->m_Height && r.step == rb->m_Step;
        if (!same) {
            // Sweep a box section along the spline: top and both sides.
            m_RibbonVerts.clear();
            const int sections = std::max(2, static_cast<int>(length / std::max(0.05f, rb->m_Step)) + 1);
            auto section = [&](int i, glm::vec3 out[4], glm::vec3& right, glm::vec3& up) {
                const SplineSample s = spline->Evaluate(static_cast<double>(i) / (sections - 1));
                right = s.right();
                up = s.up;
                const glm::vec3 c = s.position + right * rb->m_Offset + up * rb->m_Height;
                const glm::vec3 w = right * (rb->m_Width * 0.5f), t = up * (rb->m_Thickness * 0.5f);
                out[0] = c - w + t; // top left
                out[1] = c + w + t; // top right
                out[2] = c + w - t; // bottom right
                out[3] = c - w - t; // bottom left
            };
            glm::vec3 a[4], b[4], ra, ua, rbv, ub;
            section(0, a, ra, ua);
            auto quad = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 n) {
                for (const glm::vec3& p : {p0, p1, p2, p0, p2, p3}) m_RibbonVerts.push_back({p, n});
            };
            for (int i = 1; i < sections; ++i) {
                section(i, b, rbv, ub);
                quad(a[0], a[1], b[1], b[0], ub);
                quad(a[1], a[2], b[2], b[1], rbv);
                quad(a[3], a[0], b[0], b[3], -rbv);
                std::copy(b, b + 4, a);
            }
            if (r.mesh) m_Renderer.ReleaseStaticMesh(r.mesh);
            r.mesh = m_Renderer.CreateStaticMesh(m_RibbonVerts);
            r.length = length;
            r.points = spline->m_Points.size();
            r.width = rb->m_Width;
            r.thickness = rb->m_Thickness;
            r.offset = rb->m_Offset;
            r.height = rb->m_Height;
            r.step = rb->m_Step;
        }
        m_Renderer.DrawStaticMesh(r.mesh, glm::mat4(1.0f), rb->m_Color.vec());
    }
    for (auto it = m_Ribbons.begin(); it != m_Ribbons.end();) {
        if (!it->second.seen && !ObjectTable::Lookup(it->second.owner)) {
            m_Renderer.ReleaseStaticMesh(it->second.mesh);
            it = m_Ribbons.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace eng
