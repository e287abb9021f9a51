/*
 * Turns glTF files into Mesh objects. Load looks in a cache keyed by asset and mesh name, then
 * resolves the path and calls LoadFile, which parses the file, picks a mesh and hands it to
 * Convert. Convert reads attributes with ReadFloats and indices with ReadIndices, and both find
 * their bytes through Lookup. A primitive that cannot be read is skipped with a warning while the
 * others still load. LoadFile and MeshNames do not use the cache, so each call parses the file
 * again.
 */
#include "platform/resources/MeshLoader.h"

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/resources/AssetPath.h"

// tinygltf's implementation is compiled into Debian's library; only the declarations here.
#include <tiny_gltf.h>

#include <glm/glm.hpp>

#include <map>

namespace {

std::map<std::string, std::shared_ptr<Mesh>>& Cache() {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    return cache;
}

bool LoadModel(const std::filesystem::path& path, tinygltf::Model& model) {
    tinygltf::TinyGLTF loader;
    std::string err, warn;
    bool ok = path.extension() == ".glb" ? loader.LoadBinaryFromFile(&model, &err, &warn, path.string())
                                         : loader.LoadASCIIFromFile(&model, &err, &warn, path.string());
    if (!ok) Log::Warning("#MeshLoader# Cannot read " + path.string() + ": " + err);
    return ok;
}

// Accessor `index` with its buffer view and buffer bytes; false when any of them is missing.
bool Lookup(const tinygltf::Model& m, int index, const tinygltf::Accessor*& acc, const tinygltf::BufferView*& view,
            const std::vector<unsigned char>*& bytes) {
    // Convert passes -1 for an attribute the primitive lacks, so a missing attribute ends here as
    // a plain false.
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return false;
    acc = &m.accessors[static_cast<size_t>(index)];
    if (acc->bufferView < 0 || acc->bufferView >= static_cast<int>(m.bufferViews.size())) return false;
    view = &m.bufferViews[static_cast<size_t>(acc->bufferView)];
    if (view->buffer < 0 || view->buffer >= static_cast<int>(m.buffers.size())) return false;
    bytes = &m.buffers[static_cast<size_t>(view->buffer)].data;
    return true;
}

// Reads accessor `index` as `comps` floats per element (normalised integers scaled to 0..1).
bool ReadFloats(const tinygltf::Model& m, int index, int comps, std::vector<float>& out, size_t& count) {
    const tinygltf::Accessor* accessor = nullptr;
    const tinygltf::BufferView* bufferView = nullptr;
    const std::vector<unsigned char>* data = nullptr;
    if (!Lookup(m, index, accessor, bufferView, data)) return false;
    const auto& acc = *accessor;
    const auto& view = *bufferView;
    const auto& buf = *data;
    int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type));
    int compBytes = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    if (have <= 0 || compBytes <= 0) return false;
    // Attributes may be interleaved, so step by the view's stride: float positions and normals
    // side by side are 12 bytes each but 24 apart. Without a usable stride the elements are taken
    // as tightly packed.
    size_t stride =
        acc.ByteStride(view) > 0 ? static_cast<size_t>(acc.ByteStride(view)) : static_cast<size_t>(have * compBytes);
    size_t start = view.byteOffset + acc.byteOffset;
    count = acc.count;
    // The last element needs only its own bytes, not a full stride: 3 normals starting at 12 with
    // stride 24 end at 12 + 48 + 12 = 72. Testing count first keeps count - 1 from wrapping at
    // zero.
    if (count > 0 && start + stride * (count - 1) + static_cast<size_t>(have * compBytes) > buf.size()) return false;
    // Components the file lacks keep this fill, so an RGB colour read as four floats gets alpha 1.
    out.assign(count * static_cast<size_t>(comps), comps == 4 ? 1.0f : 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = buf.data() + start + stride * i;
        for (int c = 0; c < std::min(have, comps); ++c) {
            float v = 0.0f;
            switch (acc.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                v = reinterpret_cast<const float*>(p)[c];
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                v = p[c] / 255.0f;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                v = reinterpret_cast<const uint16_t*>(p)[c] / 65535.0f;
                break;
            default:
                return false;
            }
            out[i * static_cast<size_t>(comps) + static_cast<size_t>(c)] = v;
        }
    }
    return true;
}

// Widens 8, 16 or 32-bit indices to 32 bits, with the same stride and end checks as ReadFloats.
// The values still count from the primitive's own first vertex; Convert adds the offset.
bool ReadIndices(const tinygltf::Model& m, int index, std::vector<uint32_t>& out) {
    const tinygltf::Accessor* accessor = nullptr;
    const tinygltf::BufferView* bufferView = nullptr;
    const std::vector<unsigned char>* data = nullptr;
    if (!Lookup(m, index, accessor, bufferView, data)) return false;
    const auto& acc = *accessor;
    const auto& view = *bufferView;
    const auto& buf = *data;
    int bytes = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    size_t stride = acc.ByteStride(view) > 0 ? static_cast<size_t>(acc.ByteStride(view)) : static_cast<size_t>(bytes);
    size_t start = view.byteOffset + acc.byteOffset;
    if (acc.count > 0 && start + stride * (acc.count - 1) + static_cast<size_t>(bytes) > buf.size()) return false;
    out.resize(acc.count);
    for (size_t i = 0; i < acc.count; ++i) {
        const unsigned char* p = buf.data() + start + stride * i;
        switch (acc.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            out[i] = *p;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            out[i] = *reinterpret_cast<const uint16_t*>(p);
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            out[i] = *reinterpret_cast<const uint32_t*>(p);
            break;
        default:
            return false;
        }
    }
    return true;
}

std::shared_ptr<Mesh> Convert(const tinygltf::Model& model, const tinygltf::Mesh& gm, const std::string& label) {
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    std::vector<std::vector<uint32_t>> subs;
    bool anyMissingNormals = false;
    for (const auto& prim : gm.primitives) {
        // -1 is accepted as a mode that was not set, for which glTF's default is triangles.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
            Log::Warning("#MeshLoader# " + label + ": skipped a primitive that is not a triangle list");
            continue;
        }
        auto attr = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        std::vector<float> p, n, t, c;
        size_t count = 0, cn = 0, ct = 0, cc = 0;
        if (!ReadFloats(model, attr("POSITION"), 3, p, count)) {
            Log::Warning("#MeshLoader# " + label + ": a primitive without readable positions was skipped");
            continue;
        }
        // Optional attributes are used only when they have one element per position, because the
        // loop below indexes them all by the same i.
        bool hasN = ReadFloats(model, attr("NORMAL"), 3, n, cn) && cn == count;
        bool hasT = ReadFloats(model, attr("TEXCOORD_0"), 2, t, ct) && ct == count;
        bool hasC = ReadFloats(model, attr("COLOR_0"), 4, c, cc) && cc == count;
        anyMissingNormals |= !hasN;
        // Vertices of all primitives share one array, so indices are shifted by what is already
        // there: after a 24-vertex primitive, local index 5 becomes 29.
        uint32_t base = static_cast<uint32_t>(pos.size());
        for (size_t i = 0; i < count; ++i) {
            pos.emplace_back(p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
            // The zero vector marks a normal to be computed once all triangles are known.
            nrm.push_back(hasN ? glm::vec3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]) : glm::vec3(0.0f));
            uv.push_back(hasT ? glm::vec2(t[i * 2], t[i * 2 + 1]) : glm::vec2(0.0f));
            col.push_back(hasC ? glm::vec4(c[i * 4], c[i * 4 + 1], c[i * 4 + 2], c[i * 4 + 3]) : glm::vec4(1.0f));
        }
        std::vector<uint32_t> idx;
        if (prim.indices >= 0) {
            if (!ReadIndices(model, prim.indices, idx)) {
                Log::Warning("#MeshLoader# " + label + ": unreadable indices; primitive skipped");
                // Takes back the vertices just added. Nothing has gone into subs yet, so a skipped
                // primitive leaves no submesh and later ones move down a slot.
                pos.resize(base), nrm.resize(base), uv.resize(base), col.resize(base);
                continue;
            }
        } else {
            idx.resize(count);
            for (size_t i = 0; i < count; ++i) idx[i] = static_cast<uint32_t>(i);
        }
        std::vector<uint32_t> kept;
        kept.reserve(idx.size());
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            // The check is against this primitive's count, so an index cannot reach another
            // primitive's vertices. The whole triangle is dropped, and leftover indices that do
            // not fill a triple are ignored: 8 indices give at most 2 triangles.
            if (idx[i] >= count || idx[i + 1] >= count || idx[i + 2] >= count) continue;
            for (int k = 0; k < 3; ++k) kept.push_back(base + idx[i + static_cast<size_t>(k)]);
        }
        subs.push_back(std::move(kept));
    }
    if (pos.empty()) return nullptr;
    if (anyMissingNormals) {
        std::vector<glm::vec3> acc(pos.size(), glm::vec3(0.0f));
        for (auto& s : subs)
            for (size_t i = 0; i + 2 < s.size(); i += 3) {
                // The cross product is left unnormalised: its length is twice the triangle's area,
                // so larger faces weigh more in the vertex sum.
                glm::vec3 fn = glm::cross(pos[s[i + 1]] - pos[s[i]], pos[s[i + 2]] - pos[s[i]]);
                for (int k = 0; k < 3; ++k) acc[s[i + static_cast<size_t>(k)]] += fn;
            }
        for (size_t i = 0; i < nrm.size(); ++i) {
            // Normals the file supplied are kept unless they are about zero. A vertex without any
            // usable face gets straight up, since normalising a zero sum would give NaN.
            if (glm::dot(nrm[i], nrm[i]) < 1e-12f)
                nrm[i] = glm::dot(acc[i], acc[i]) > 0 ? glm::normalize(acc[i]) : glm::vec3(0, 1, 0);
        }
    }
    auto mesh = std::make_shared<Mesh>();
    // Must come before pos is moved away below. 65535 vertices have 65534 as highest index and fit
    // 16 bits; one more vertex switches to 32.
    mesh->SetIndexFormat(pos.size() > 65535 ? IndexFormat::UINT32 : IndexFormat::UINT16);
    mesh->SetVertices(std::move(pos));
    mesh->SetNormals(std::move(nrm));
    mesh->SetUV(std::move(uv));
    mesh->SetColors(std::move(col));
    mesh->SetSubMeshCount(static_cast<int>(subs.size()));
    for (size_t i = 0; i < subs.size(); ++i) mesh->SetIndices(static_cast<int>(i), std::move(subs[i]));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> MeshLoader::Load(const std::string& assetName, const std::string& meshName) {
    std::string key = assetName + "#" + meshName;
    auto& c = Cache();
    if (auto it = c.find(key); it != c.end()) return it->second;
    auto path = AssetPath::Resolve(assetName, "mesh");
    if (!path) return nullptr;
    auto mesh = LoadFile(*path, meshName);
    // Failures are not cached, so the next call tries the file again.
    if (mesh) c[key] = mesh;
    return mesh;
}

std::shared_ptr<Mesh> MeshLoader::LoadFile(const std::filesystem::path& path, const std::string& meshName) {
    tinygltf::Model model;
    if (!std::filesystem::exists(path)) {
        Log::Warning("#MeshLoader# No mesh file " + path.string());
        return nullptr;
    }
    if (!LoadModel(path, model)) return nullptr;
    for (const auto& gm : model.meshes) {
        if (meshName.empty() || gm.name == meshName) {
            auto mesh = Convert(model, gm, path.filename().string() + (meshName.empty() ? "" : ":" + meshName));
            if (!mesh) Log::Warning("#MeshLoader# " + path.string() + ": mesh '" + gm.name + "' has no triangles");
            return mesh;
        }
    }
    Log::Warning("#MeshLoader# " + path.string() + " has no mesh named '" + meshName + "'");
    return nullptr;
}

std::vector<std::string> MeshLoader::MeshNames(const std::filesystem::path& path) {
    tinygltf::Model model;
    std::vector<std::string> names;
    if (!std::filesystem::exists(path) || !LoadModel(path, model)) return names;
    for (const auto& gm : model.meshes) names.push_back(gm.name);
    return names;
}

void MeshLoader::ClearCache() {
    // Meshes still held elsewhere stay alive, but the next Load makes a second copy.
    Cache().clear();
}

size_t MeshLoader::ReleaseUnused() {
    // A count of 1 means the cache's own reference is the last one.
    return std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}
