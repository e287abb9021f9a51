/*
 * Merges each named mesh's submeshes into one vertex array, packs the vertex and index data of all
 * meshes into a single byte blob, and describes that blob in a glTF 2.0 JSON document. Buffer
 * grows the bytes, views and accessors together, and its methods hand back the array positions
 * that primitives refer to. The document is assembled after the last mesh because it records the
 * blob's final length. It names the .bin by bare file name, so both files must stay in the same
 * directory.
 */
#include "GltfWriter.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <iostream>

using nlohmann::json;

namespace {

struct Buffer {
    std::vector<unsigned char> bytes;
    json views = json::array();
    json accessors = json::array();

    // Pads before appending so every view starts on a multiple of 4: after three 16-bit indices (6
    // bytes) the next view begins at 8. The padding belongs to no view's byteLength.
    int Add(const void* data, size_t size, int target) {
        while (bytes.size() % 4) bytes.push_back(0);
        size_t offset = bytes.size();
        bytes.resize(offset + size);
        std::memcpy(bytes.data() + offset, data, size);
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}, {"target", target}});
        return static_cast<int>(views.size()) - 1;
    }

    template <typename V>
    int AddVectors(const std::vector<V>& v, const char* type, bool minmax) {
        int view = Add(v.data(), v.size() * sizeof(V), 34962);
        json a = {{"bufferView", view}, {"componentType", 5126}, {"count", v.size()}, {"type", type}};
        // glTF requires bounds on POSITION accessors; they are taken per component, so the two
        // corners need not be actual vertices.
        if (minmax && !v.empty()) {
            V mn = v[0], mx = v[0];
            for (auto& e : v) mn = glm::min(mn, e), mx = glm::max(mx, e);
            json jmn = json::array(), jmx = json::array();
            for (int i = 0; i < V::length(); ++i) jmn.push_back(mn[i]), jmx.push_back(mx[i]);
            a["min"] = jmn;
            a["max"] = jmx;
        }
        accessors.push_back(a);
        return static_cast<int>(accessors.size()) - 1;
    }

    int AddIndices(const std::vector<uint32_t>& idx, bool wide) {
        int view;
        if (wide) {
            view = Add(idx.data(), idx.size() * 4, 34963);
        } else {
            // Narrows each index without a check, so the caller may pass wide = false only when
            // all indices fit in 16 bits.
            std::vector<uint16_t> s(idx.begin(), idx.end());
            view = Add(s.data(), s.size() * 2, 34963);
        }
        accessors.push_back(
            {{"bufferView", view}, {"componentType", wide ? 5125 : 5123}, {"count", idx.size()}, {"type", "SCALAR"}});
        return static_cast<int>(accessors.size()) - 1;
    }
};

}  // namespace

bool WriteGltf(const std::filesystem::path& gltfPath, const std::vector<NamedMesh>& meshes) {
    Buffer buf;
    json jmeshes = json::array(), nodes = json::array(), sceneNodes = json::array();
    for (auto& m : meshes) {
        // All submeshes of a mesh share one vertex array, as our meshes do.
        Part merged;
        // Half-open index ranges, one per submesh: 36 and then 12 indices give (0, 36) and (36,
        // 48).
        std::vector<std::pair<size_t, size_t>> ranges;
        for (auto& s : m.submeshes) {
            size_t first = merged.indices.size();
            merged.Append(s);
            ranges.emplace_back(first, merged.indices.size());
        }
        // 65535 vertices reach index 65534 and stay 16-bit; one more would need 65535, which glTF
        // reserves for primitive restart.
        bool wide = merged.positions.size() > 65535;
        int pos = buf.AddVectors(merged.positions, "VEC3", true);
        int nrm = buf.AddVectors(merged.normals, "VEC3", false);
        int uv = buf.AddVectors(merged.uvs, "VEC2", false);
        int col = buf.AddVectors(merged.colors, "VEC4", false);
        json prims = json::array();
        for (auto& [a, b] : ranges) {
            std::vector<uint32_t> idx(merged.indices.begin() + static_cast<long>(a),
                                      merged.indices.begin() + static_cast<long>(b));
            int ind = buf.AddIndices(idx, wide);
            prims.push_back({{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}, {"COLOR_0", col}}},
                             {"indices", ind},
                             {"mode", 4}});
        }
        jmeshes.push_back({{"name", m.name}, {"primitives", prims}});
        // Refers to the mesh just pushed, so the push to jmeshes has to come first.
        nodes.push_back({{"name", m.name}, {"mesh", jmeshes.size() - 1}});
        sceneNodes.push_back(nodes.size() - 1);
    }
    auto binPath = gltfPath;
    binPath.replace_extension(".bin");
    json doc = {{"asset", {{"version", "2.0"}, {"generator", "paring gen-objects"}}},
                {"scene", 0},
                {"scenes", json::array({{{"nodes", sceneNodes}}})},
                {"nodes", nodes},
                {"meshes", jmeshes},
                {"buffers", json::array({{{"uri", binPath.filename().string()}, {"byteLength", buf.bytes.size()}}})},
                {"bufferViews", buf.views},
                {"accessors", buf.accessors}};
    std::ofstream g(gltfPath);
    std::ofstream b(binPath, std::ios::binary);
    if (!g || !b) {
        std::cerr << "gen-objects: cannot write " << gltfPath << "\n";
        return false;
    }
    g << doc.dump(1) << "\n";
    b.write(reinterpret_cast<const char*>(buf.bytes.data()), static_cast<std::streamsize>(buf.bytes.size()));
    return true;
}
