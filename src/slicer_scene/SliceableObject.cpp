/*
 * Answers two questions for a cut: which materials the cut face gets, and where the object's
 * surface lies under the knife. BuildSideMap has to run before TryGetPosition can succeed, and its
 * profile is owned here until the next build or teardown. One-time rules already used are
 * remembered by their index in cross. A template reader fills the public fields from JSON.
 */
#include "slicer_scene/SliceableObject.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TemplateLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

SliceableObject* SliceableObject::Init() {
    crossUsed.clear();
    GetSceneObject().SetActive(false);
    return this;
}

void SliceableObject::Destroy() {
    crossUsed.clear();
    FreeProfile();
    Poolable::Destroy();
}

void SliceableObject::OnDestroy() {
    FreeProfile();
}

void SliceableObject::FreeProfile() {
    // Disposed before the pointer is dropped. The reset leaves null, so OnDestroy after Destroy
    // finds nothing left to free.
    if (profile) profile->Dispose();
    profile.reset();
}

std::vector<std::shared_ptr<Material>> SliceableObject::GetCrossMaterials(float percent, bool useOverrides,
                                                                          int sliceId) {
    if (!useOverrides) return materialsCross;
    // The first matching rule wins and both ends are inclusive: with rules 0..0.5 and 0.5..1, a
    // cut at 0.5 takes the first. If that one is one-time and used up, the search goes on to the
    // second.
    for (size_t i = 0; i < cross.size(); ++i) {
        const MaterialCross& rule = cross[i];
        if (!(rule.from <= percent && percent <= rule.to)) continue;
        if (!rule.oneTimeUse) return rule.materials;
        int index = static_cast<int>(i);
        if (crossUsed.count(index)) continue;
        // The slice has to be asked for before the body, or it would find the rule used up and
        // could get other materials than the body.
        if (sliceId == 1) crossUsed.insert(index);
        return rule.materials;
    }
    return materialsCross;
}

void SliceableObject::BuildSideMap(const Bounds& bounds, int height) {
    FreeProfile();
    profile = SlicerMeshTop::Build(bounds, height, maxY);
}

bool SliceableObject::TryGetPosition(float x, const Bounds& bounds, SlicePosition& position) const {
    glm::vec3 size = bounds.max - bounds.min;
    glm::vec3 center = (bounds.max + bounds.min) * 0.5f, extents = size * 0.5f;
    // Fraction along the box: for x from -2 to 2, a knife at 1 gives 3 / 4 = 0.75.
    float a = (x - (center.x - extents.x)) / size.x;
    // NaN (a flat box) fails the range test too.
    if (!(a >= 0.0f && a <= 1.0f)) {
        position = {x, -1.0f, -1.0f, SlicePosition::CutPositionType::NONE};
        return false;
    }
    // Read before the profile is checked, so a forbidden position is reported even when the call
    // returns false for lack of a profile.
    auto type = SlicePosition::CutPositionType::NONE;
    if (Pattern) {
        int w = Pattern->Width();
        // The clamp is for the right end: with 64 columns, a = 1 gives 64 and is brought back to
        // 63.
        int column = std::clamp(static_cast<int>(std::lround(a * static_cast<float>(w))), 0, w - 1);
        if (Pattern->GetPixel(column, 1).a > 0.5f) type = SlicePosition::CutPositionType::GAME_END;
    }
    if (!profile || profile->Length() == 0) {
        position = {x, -1.0f, -1.0f, type};
        return false;
    }
    int length = static_cast<int>(profile->Length());
    // With 512 columns, 0.75 picks column 384, and 1 gives 512, brought back to 511.
    int i = std::max(0, std::min(length - 1, static_cast<int>(a * static_cast<float>(length))));
    glm::ivec2 tb = (*profile)[static_cast<size_t>(i)];
    position.x = x;
    // Rows count down from the top of the box: for y from 0 to 2, a scaled row of 0.25 lies at 2 -
    // 2 * 0.25 = 1.5.
    position.top = center.y + extents.y - size.y * static_cast<float>(tb.x) * SlicerMeshTop::ROW_SCALE;
    position.bottom = center.y + extents.y - size.y * static_cast<float>(tb.y) * SlicerMeshTop::ROW_SCALE;
    position.type = type;
    return true;
}

void SliceableObject::RegisterTemplateReader() {
    TemplateLoader::RegisterComponent(
        "SliceableObject", [](SceneObject& o, const nlohmann::json& d, const TemplateLoader::Context& ctx) {
            auto* s = o.AddComponent<SliceableObject>();
            // The component is already attached, so bad data leaves one with default fields.
            if (!d.is_object()) {
                ::Log::Warning("#SliceableObject# " + ctx.TemplateName() + ": component data is not an object");
                return;
            }
            // A missing key or a value of another type gives the fallback, where a plain get would
            // throw on a mismatch.
            auto flag = [&](const char* k, bool fallback) {
                auto it = d.find(k);
                return it != d.end() && it->is_boolean() ? it->get<bool>() : fallback;
            };
            auto list = [&](const nlohmann::json& j, const char* k) {
                auto it = j.find(k);
                return it != j.end() ? ctx.GetMaterials(*it) : std::vector<std::shared_ptr<Material>>{};
            };
            s->UseGlobalUV = flag("UseGlobalUV", false);
            s->castShadows = flag("castShadows", true);
            s->materials = list(d, "materials");
            s->materialsCross = list(d, "materialsCross");
            if (auto it = d.find("cross"); it != d.end() && it->is_array()) {
                for (auto& r : *it) {
                    // Skipped entries take no index, so the indices in crossUsed refer to cross
                    // and not to the JSON array.
                    if (!r.is_object()) continue;
                    MaterialCross rule;
                    rule.materials = list(r, "materials");
                    auto num = [&](const char* k, float fallback) {
                        auto f = r.find(k);
                        return f != r.end() && f->is_number() ? f->get<float>() : fallback;
                    };
                    // A rule without bounds covers the whole object.
                    rule.from = num("from", 0.0f);
                    rule.to = num("to", 1.0f);
                    // The JSON is const here, and operator[] on a const object needs an existing
                    // key, so contains comes first.
                    rule.oneTimeUse =
                        r.contains("oneTimeUse") && r["oneTimeUse"].is_boolean() && r["oneTimeUse"].get<bool>();
                    s->cross.push_back(std::move(rule));
                }
            }
            if (auto it = d.find("Pattern"); it != d.end() && it->is_string())
                s->Pattern = ctx.GetTexture(it->get<std::string>());
            // The mesh to cut is the one the template's renderer shows.
            if (auto* r = o.GetComponent<MeshRenderer>()) s->mesh = r->GetMesh();
            if (!s->mesh) ::Log::Warning("#SliceableObject# " + ctx.TemplateName() + ": no mesh to cut");
        });
}
