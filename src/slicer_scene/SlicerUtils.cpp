/*
 * Measures the volume of a mesh and shows meshes through new scene objects. The measurement is a
 * plain sum over triangles and changes nothing. The two creating functions test their input before
 * they make a node, so a refused call leaves the scene as it was. One shows the given mesh itself,
 * the other a reduced copy placed so that it turns about its own centre.
 */
#include "slicer_scene/SlicerUtils.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

#include <glm/glm.hpp>

// Each triangle spans a signed tetrahedron with the origin; on a closed mesh the parts outside the
// body cancel, on an open one the result depends on where the origin lies. The triangle (1,0,0),
// (0,1,0), (0,0,1) adds 1/6.
float SlicerUtils::GetVolume(const Mesh& mesh) {
    const auto& v = mesh.GetVertices();
    float sum = 0.0f;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& idx = mesh.GetIndices(s);
        // Adding 2 to i, rather than subtracting it from the unsigned size, keeps an empty list
        // from wrapping round; one or two leftover indices are dropped.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
            sum += glm::dot(v[idx[i]], glm::cross(v[idx[i + 1]], v[idx[i + 2]])) * 0.16666667f;
        }
    }
    return sum;
}

SceneObject* SlicerUtils::CreateGameObject(const std::string& name, SceneObject* parent, std::shared_ptr<Mesh> mesh,
                                           const std::vector<std::shared_ptr<Material>>& materials,
                                           const std::vector<std::shared_ptr<Material>>* materialsCross,
                                           bool castShadow) {
    if (!mesh) return nullptr;
    SceneObject* o = SceneObject::Create(name, parent);
    Transform& t = o->GetTransform();
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* r = o->AddComponent<MeshRenderer>();
    r->shadowCasting = castShadow;
    r->SetMesh(std::move(mesh));
    std::vector<std::shared_ptr<Material>> all = materials;
    if (materialsCross) all.insert(all.end(), materialsCross->begin(), materialsCross->end());
    r->SetMaterials(std::move(all));
    return o;
}

SceneObject* SlicerUtils::GetSubmesh(const std::string& name, SceneObject* parent, const std::shared_ptr<Mesh>& mesh,
                                     std::shared_ptr<Material> material, int idx) {
    if (!mesh || idx < 0 || idx >= mesh->SubMeshCount()) return nullptr;
    Bounds b = mesh->GetSubMeshBounds(idx);
    glm::vec3 c = b.Center();
    SceneObject* holder = SceneObject::Create(name, parent);
    holder->GetTransform().SetLocalScale(glm::vec3(1.0f));
    holder->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // This offset and the model's -c cancel: with the centre at x = 4, a vertex at x = 5 lies at 1
    // in the holder and at 5 in the parent again, so turning the holder turns the piece on the
    // spot.
    holder->GetTransform().SetLocalPosition(c);
    SceneObject* model = SceneObject::Create("model", holder);
    model->GetTransform().SetLocalScale(glm::vec3(1.0f));
    model->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    model->GetTransform().SetLocalPosition(-c);

    auto piece = std::make_shared<Mesh>();
    // The vertex data is copied whole because the submesh's indices count into the full array.
    piece->SetVertices(mesh->GetVertices());
    piece->SetIndexFormat(mesh->GetIndexFormat());
    piece->SetUV(mesh->GetUV());
    piece->SetNormals(mesh->GetNormals());
    piece->SetTangents(mesh->GetTangents());
    piece->SetSubMeshCount(1);
    piece->SetIndices(0, mesh->GetIndices(idx));
    piece->RecalculateBounds();
    auto* r = model->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(piece));
    r->SetMaterials({std::move(material)});
    return holder;
}
