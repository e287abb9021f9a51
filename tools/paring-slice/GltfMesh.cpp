/*
 * Reads triangle geometry from glTF text or binary into a Mesh, and writes a Mesh back out. Both
 * load functions parse with tinygltf through callbacks that confine file reads to one folder, then
 * hand the model to ToMesh, which joins all primitives into shared vertex arrays with one submesh
 * each. AccessorReader checks an accessor once, on construction, and its read methods rely on
 * that. Meshes are taken as stored, without consulting nodes or their transforms. Saving packs
 * everything into a single buffer through AddAccessor. Failures come back as null or false, with
 * the reason in error.
 */
#include "GltfMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include <tiny_gltf.h>

namespace {

// The length test must come first: the reversed comparison walks the whole suffix and would run
// off the front of a shorter string.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(), [](char a, char b) { return std::tolower(a) == b; });
}

// Reads accessor elements as floats (normalised integers scaled to 0..1), after checking that
// every element lies inside its buffer.
class AccessorReader {
public:
    // glTF's own limit on a vertex attribute's stride.
    static constexpr size_t MAX_STRIDE = 252;

    // Any failed check sets error and returns with ok still false; only the last statement sets
    // it. Callers must test ok before reading elements.
    AccessorReader(const tinygltf::Model& model, int index, std::string& error) {
        if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) {
            error = "accessor " + std::to_string(index) + " does not exist";
            return;
        }
        const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse) {
            error = "sparse accessor " + std::to_string(index) + " is not supported";
            return;
        }
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model.bufferViews.size()) {
            error = "accessor " + std::to_string(index) + " has no buffer view";
            return;
        }
        const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) {
            error = "buffer view " + std::to_string(a.bufferView) + " has no buffer";
            return;
        }
        const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
        components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        const std::string name = "accessor " + std::to_string(index);
        if (components <= 0 || componentSize <= 0) {
            error = name + " has an invalid type";
            return;
        }
        // Bytes in one element without any gap after it: a vec3 of floats is 3 * 4 = 12.
        const size_t element = static_cast<size_t>(components) * static_cast<size_t>(componentSize);
        // Offsets, lengths and counts come from the file: every sum and product below is checked
        // before it is formed, so none can wrap past the bounds checks.
        if (view.byteStride != 0 && (view.byteStride < element || view.byteStride > MAX_STRIDE)) {
            error = name + ": byteStride " + std::to_string(view.byteStride) + " does not fit its " +
                    std::to_string(element) + "-byte elements (" + std::to_string(element) + " to " +
                    std::to_string(MAX_STRIDE) + ")";
            return;
        }
        // A stride of 0 in the file means tightly packed, so elements then follow each other at
        // their own size.
        stride = view.byteStride != 0 ? view.byteStride : element;
        // The subtraction cannot wrap, because the first test has already ruled out an offset
        // beyond the data.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
            error = "buffer view " + std::to_string(a.bufferView) + " reaches outside its buffer";
            return;
        }
        count = a.count;
        componentType = a.componentType;
        normalized = a.normalized;
        if (count > 0) {
            // The last element needs only its own bytes, not a full stride. With 12-byte elements,
            // stride 16 and a 44-byte view, (44 - 12) / 16 = 2, so 3 elements fit although 3 * 16
            // is 48. The enclosing test for a positive count keeps count - 1 from wrapping.
            const bool fits = a.byteOffset <= view.byteLength && element <= view.byteLength - a.byteOffset &&
                              count - 1 <= (view.byteLength - a.byteOffset - element) / stride;
            if (!fits) {
                error = name + " reaches outside its buffer view";
                return;
            }
        }
        // An empty accessor skips the check above, so its byteOffset is unverified and is left out
        // of the pointer.
        const size_t start = view.byteOffset + (count > 0 ? a.byteOffset : 0);
        base = data.data() + start;
        ok = true;
    }

    bool ok = false;
    size_t count = 0;
    int components = 0;

    // Neither i nor c is checked here: i must be below count and c below components.
    float Float(size_t i, int c) const {
        const unsigned char* p = base + i * stride + static_cast<size_t>(c * componentSize);
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            // Copied rather than cast, since the bytes carry no promise of alignment for a float.
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? p[0] / 255.0f : p[0];
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            float v = static_cast<float>(static_cast<int8_t>(p[0]));
            // Signed bytes reach one step further below zero than above: -128 / 127 is about
            // -1.008, so it is clamped to -1.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        default:
            return 0.0f;
        }
    }

    // Integer components (indices).
    bool Index(size_t i, uint32_t& out) const {
        const unsigned char* p = base + i * stride;
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            out = p[0];
            return true;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            out = v;
            return true;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            std::memcpy(&out, p, 4);
            return true;
        default:
            return false;
        }
    }

private:
    // Points into the model's own buffer, so the model must outlive the reader and its buffer data
    // must not be resized meanwhile.
    const unsigned char* base = nullptr;
    size_t stride = 0;
    int componentSize = 0;
    int componentType = 0;
    bool normalized = false;
};

// Reporting success lets tinygltf carry on without decoding the image; a false result would make
// it reject the file.
bool SkipImages(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;  // the slicer needs geometry only
}

// Appends the values to buffer 0, which must already exist, describes them with a new view and
// accessor, and returns the accessor's index for a primitive to refer to.
template <typename T>
int AddAccessor(tinygltf::Model& model, const std::vector<T>& values, int componentType, int type, int target) {
    tinygltf::Buffer& buffer = model.buffers[0];
    // glTF wants data aligned to its component size, and 4 covers floats and 32-bit indices. Three
    // 16-bit indices end at byte 6, so the next block starts at 8. The view's offset must be taken
    // after this padding and before the insert.
    while (buffer.data.size() % 4 != 0) {
        buffer.data.push_back(0);
    }
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.data.size();
    view.byteLength = values.size() * sizeof(T);
    view.target = target;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    buffer.data.insert(buffer.data.end(), bytes, bytes + view.byteLength);
    model.bufferViews.push_back(view);

    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(model.bufferViews.size() - 1);
    accessor.byteOffset = 0;
    accessor.componentType = componentType;
    accessor.type = type;
    // Elements are counted from bytes: two vec3 values are 24 bytes, divided by 4 * 3 gives 2.
    accessor.count = values.size() * sizeof(T) /
                     static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(componentType)) *
                                         tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size() - 1);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A buffer file is read only from the glTF file's own folder (or below it): a uri that climbs
// out of it, an absolute one or a link leading outside is refused.
struct FolderJail {
    // Canonical folder path that reads are held to; when it is empty, Inside refuses every file.
    fs::path folder;

    bool Inside(const std::string& file) const {
        std::error_code ec;
        // Resolving links and ".." before comparing means the real location is judged, not the
        // spelling. The weak form also accepts a path whose last parts do not exist.
        fs::path resolved = fs::weakly_canonical(fs::absolute(file, ec), ec);
        if (ec || folder.empty()) {
            return false;
        }
        // Paths are compared part by part, not as text, so /a/models2 does not count as inside
        // /a/models. The file is inside only when every part of the folder was matched.
        auto [f, r] = std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
        return f == folder.end();
    }
};

// Existence is answered truly, so that a file outside is refused by name when read.
bool Exists(const std::string& file, void*) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// Fills tinygltf's path expansion callback and leaves tildes and variables unexpanded.
std::string PlainPath(const std::string& file, void*) {
    return file;
}

// The user pointer is the FolderJail given to SetFsCallbacks. Its test runs before any byte is
// read, and a refusal reaches the loader as a failed read.
bool JailedRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    if (!static_cast<const FolderJail*>(user)->Inside(file)) {
        if (err) {
            *err = "refused: outside the glTF file's folder";
        }
        return false;
    }
    return tinygltf::ReadWholeFile(out, err, file, nullptr);
}

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) {
        *err = "a reader writes no files";
    }
    return false;
}

// Declared ahead because both load functions call it; the body follows in the reopened unnamed
// namespace, which is the same one.
std::unique_ptr<Mesh> ToMesh(const tinygltf::Model& model, const std::string& path, std::string& error);

}  // namespace

std::unique_ptr<Mesh> GltfMesh::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // The parent is taken before links are resolved. The glTF file is itself read through
    // JailedRead, so a link whose target lies in another folder is refused. The jail is passed by
    // address and must live until loading ends.
    FolderJail jail{fs::weakly_canonical(fs::absolute(fs::path(path), ec).parent_path(), ec)};
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&SkipImages, nullptr);
    loader.SetFsCallbacks({&Exists, &PlainPath, &JailedRead, &RefuseWrite, &jail});
    std::string warn;
    bool loaded = EndsWith(path, ".glb") ? loader.LoadBinaryFromFile(&model, &error, &warn, path)
                                         : loader.LoadASCIIFromFile(&model, &error, &warn, path);
    if (!loaded) {
        // Callers can count on a message even when the parser fails without giving one.
        if (error.empty()) {
            error = "cannot read " + path;
        }
        return nullptr;
    }
    return ToMesh(model, path, error);
}

std::unique_ptr<Mesh> GltfMesh::LoadFromMemory(const std::string& bytes, const std::string& folder,
                                               std::string& error) {
    std::error_code ec;
    // The same folder serves as the limit for reads and, passed to the loader below, as the base
    // for relative buffer uris.
    FolderJail jail{fs::weakly_canonical(fs::absolute(fs::path(folder), ec), ec)};
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&SkipImages, nullptr);
    loader.SetFsCallbacks({&Exists, &PlainPath, &JailedRead, &RefuseWrite, &jail});
    std::string warn;
    // With no file name to go by, the binary form is recognised by the four characters it starts
    // with.
    const bool binary = bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
    // The loader takes its length as an unsigned int, so larger sizes are capped at 4294967295; a
    // bare cast would turn 4294967296 into 0.
    bool loaded =
        binary
            ? loader.LoadBinaryFromMemory(
                  &model, &error, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<unsigned int>(std::min<size_t>(bytes.size(), std::numeric_limits<unsigned int>::max())),
                  folder)
            : loader.LoadASCIIFromString(
                  &model, &error, &warn, bytes.data(),
                  static_cast<unsigned int>(std::min<size_t>(bytes.size(), std::numeric_limits<unsigned int>::max())),
                  folder);
    if (!loaded) {
        if (error.empty()) {
            error = "not a glTF text";
        }
        return nullptr;
    }
    // The words passed in place of a path only complete the message about a text with no
    // primitives.
    return ToMesh(model, "the glTF text", error);
}

namespace {

// Appends each primitive's vertices to common arrays and shifts its indices to match. The Mesh is
// built only after everything has been checked, so a failure never yields a partial one.
std::unique_ptr<Mesh> ToMesh(const tinygltf::Model& model, const std::string& path, std::string& error) {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    bool hasNormals = false, hasUv = false, hasColors = false;
    std::vector<std::vector<uint32_t>> submeshes;

    for (size_t m = 0; m < model.meshes.size(); ++m) {
        for (size_t p = 0; p < model.meshes[m].primitives.size(); ++p) {
            const tinygltf::Primitive& prim = model.meshes[m].primitives[p];
            const std::string where = "mesh " + std::to_string(m) + " primitive " + std::to_string(p) + ": ";
            // Mode -1 is tinygltf's mark for a mode that was not set, and glTF's default is a
            // triangle list.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
                error = where + "mode " + std::to_string(prim.mode) + " is not a triangle list";
                return nullptr;
            }
            auto attribute = [&](const char* name) {
                auto it = prim.attributes.find(name);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            int position = attribute("POSITION");
            if (position < 0) {
                error = where + "no POSITION";
                return nullptr;
            }
            AccessorReader pos(model, position, error);
            if (!pos.ok || pos.components != 3) {
                error = where + (pos.ok ? "POSITION is not a vec3" : error);
                return nullptr;
            }
            // Taken before this primitive's vertices are appended, so it is the position of its
            // first vertex in the joined arrays.
            const size_t base = positions.size();
            const size_t count = pos.count;
            // Joined indices are 32 bits wide; this limit keeps base + v from wrapping when it is
            // stored.
            if (base + count > std::numeric_limits<uint32_t>::max()) {
                error = where + "too many vertices";
                return nullptr;
            }
            for (size_t i = 0; i < count; ++i) {
                positions.emplace_back(pos.Float(i, 0), pos.Float(i, 1), pos.Float(i, 2));
            }
            // The optional arrays grow with the positions even when this primitive lacks those
            // attributes, so base + i means the same vertex in each. Entries that are not supplied
            // stay zero.
            normals.resize(positions.size());
            uv.resize(positions.size());
            colors.resize(positions.size());
            // The present pointer does two jobs: it records that some primitive has the attribute,
            // and it tells the copy loop which array to fill.
            struct Channel {
                const char* name;
                int minComponents;
                bool* present;
            };
            for (const Channel& c : {Channel{"NORMAL", 3, &hasNormals}, Channel{"TEXCOORD_0", 2, &hasUv},
                                     Channel{"COLOR_0", 3, &hasColors}}) {
                int index = attribute(c.name);
                if (index < 0) {
                    continue;
                }
                AccessorReader r(model, index, error);
                // Counts must be equal because the loop below runs to POSITION's count and Float
                // does no range check of its own.
                if (!r.ok || r.count != count || r.components < c.minComponents) {
                    error = where + c.name + (r.ok ? " does not match POSITION" : ": " + error);
                    return nullptr;
                }
                *c.present = true;
                for (size_t i = 0; i < count; ++i) {
                    if (c.present == &hasNormals) {
                        normals[base + i] = {r.Float(i, 0), r.Float(i, 1), r.Float(i, 2)};
                    } else if (c.present == &hasUv) {
                        uv[base + i] = {r.Float(i, 0), r.Float(i, 1)};
                    } else {
                        // Colours may have three or four components; without a fourth, alpha is 1,
                        // fully opaque.
                        colors[base + i] = {r.Float(i, 0), r.Float(i, 1), r.Float(i, 2),
                                            r.components >= 4 ? r.Float(i, 3) : 1.0f};
                    }
                }
            }
            std::vector<uint32_t> indices;
            if (prim.indices >= 0) {
                AccessorReader idx(model, prim.indices, error);
                if (!idx.ok || idx.components != 1) {
                    error = where + (idx.ok ? "indices are not scalars" : error);
                    return nullptr;
                }
                indices.resize(idx.count);
                for (size_t i = 0; i < idx.count; ++i) {
                    uint32_t v;
                    if (!idx.Index(i, v)) {
                        error = where + "indices are not unsigned integers";
                        return nullptr;
                    }
                    // Tested against this primitive's own vertices, before the shift; otherwise an
                    // index too large could land on a vertex of another primitive.
                    if (v >= count) {
                        error =
                            where + "index " + std::to_string(v) + " outside " + std::to_string(count) + " vertices";
                        return nullptr;
                    }
                    // If earlier primitives brought 4 vertices, index 2 here becomes 6.
                    indices[i] = static_cast<uint32_t>(base) + v;
                }
            } else {
                // Without indices the vertices are used in stored order: base 4 and count 3 give
                // 4, 5, 6.
                for (size_t i = 0; i < count; ++i) {
                    indices.push_back(static_cast<uint32_t>(base + i));
                }
            }
            // Placed after both branches, so an unindexed primitive of 4 vertices is refused as
            // well.
            if (indices.size() % 3 != 0) {
                error = where + std::to_string(indices.size()) + " indices is not a whole number of triangles";
                return nullptr;
            }
            submeshes.push_back(std::move(indices));
        }
    }
    if (submeshes.empty()) {
        error = "no mesh primitives in " + path;
        return nullptr;
    }
    for (const glm::vec3& p : positions) {
        // This must come before the range test: a comparison with NaN is false, so NaN would pass
        // that one.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            error = "a vertex position is not finite";
            return nullptr;
        }
        // Beyond this the volume's products overflow to inf - inf.
        if (std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) > GltfMesh::MAX_COORDINATE) {
            error = "a vertex coordinate lies beyond +-" + std::to_string(static_cast<long>(GltfMesh::MAX_COORDINATE)) +
                    " (not an object's size)";
            return nullptr;
        }
    }

    auto mesh = std::make_unique<Mesh>();
    // The size has to be read before the next line moves the positions away. Up to 65535 vertices
    // use 16 bits, so the highest such index is 65534.
    mesh->SetIndexFormat(positions.size() > 65535 ? IndexFormat::UINT32 : IndexFormat::UINT16);
    mesh->SetVertices(std::move(positions));
    // The flags decide, not the array sizes, since all the arrays were grown to the vertex count
    // whether or not a file supplied them.
    if (hasNormals) {
        mesh->SetNormals(std::move(normals));
    }
    if (hasUv) {
        mesh->SetUV(std::move(uv));
    }
    if (hasColors) {
        mesh->SetColors(std::move(colors));
    }
    mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
    for (size_t i = 0; i < submeshes.size(); ++i) {
        mesh->SetIndices(static_cast<int>(i), std::move(submeshes[i]), false);
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

// Writes the vertex data once and gives each non-empty submesh its own primitive and index
// accessor.
bool GltfMesh::Save(const Mesh& mesh, const std::string& path, std::string& error) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "paring-slice";
    // AddAccessor writes to buffer 0, so it has to exist before the first call.
    model.buffers.resize(1);

    const auto& positions = mesh.GetVertices();
    int position =
        AddAccessor(model, positions, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    Bounds all;
    for (const glm::vec3& p : positions) {
        all.Encapsulate(p);
    }
    // glTF requires minimum and maximum on POSITION; a mesh without vertices has none to give.
    if (!all.IsEmpty()) {
        model.accessors[static_cast<size_t>(position)].minValues = {all.min.x, all.min.y, all.min.z};
        model.accessors[static_cast<size_t>(position)].maxValues = {all.max.x, all.max.y, all.max.z};
    }
    // Every primitive gets a copy of this map, so they all share the same vertex accessors and
    // their indices need no shifting.
    std::map<std::string, int> attributes{{"POSITION", position}};
    // An attribute is written only when it has one entry per vertex, as glTF needs equal counts
    // within a primitive. The same test guards uv and colours.
    if (mesh.GetNormals().size() == positions.size()) {
        attributes["NORMAL"] = AddAccessor(model, mesh.GetNormals(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                           TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    if (mesh.GetUV().size() == positions.size()) {
        attributes["TEXCOORD_0"] = AddAccessor(model, mesh.GetUV(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                                               TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    if (mesh.GetColors().size() == positions.size()) {
        attributes["COLOR_0"] = AddAccessor(model, mesh.GetColors(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4,
                                            TINYGLTF_TARGET_ARRAY_BUFFER);
    }

    tinygltf::Mesh out;
    out.name = "sliced";
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& indices = mesh.GetIndices(s);
        // Skipping these closes the gaps in numbering: if submesh 1 of 3 is empty, submesh 2 is
        // written as primitive 1.
        if (indices.empty()) {
            continue;
        }
        tinygltf::Primitive prim;
        prim.attributes = attributes;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        if (mesh.GetIndexFormat() == IndexFormat::UINT16) {
            // Relies on the mesh's format to mean that every index fits 16 bits; the conversion
            // would turn 65536 into 0.
            std::vector<uint16_t> narrow(indices.begin(), indices.end());
            prim.indices = AddAccessor(model, narrow, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                                       TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        } else {
            prim.indices = AddAccessor(model, indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                       TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        }
        out.primitives.push_back(prim);
    }
    model.meshes.push_back(out);
    // A mesh is shown only through a node in a scene, so one of each is added, with the scene as
    // default.
    tinygltf::Node node;
    node.mesh = 0;
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    // The three true values embed images, embed buffers and indent the text, so the result is one
    // file with no separate buffer beside it. The last argument picks the binary form by the
    // path's ending.
    if (!writer.WriteGltfSceneToFile(&model, path, true, true, true, EndsWith(path, ".glb"))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
