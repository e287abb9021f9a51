// Runs the paring-slice tool on glTF files written here from the procedural meshes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HardMeshes.h"
#include "slicer_reference/ProceduralMeshes.h"

namespace {

namespace fs = std::filesystem;

// Packs three bytes into 24 bits and writes them as four characters of six bits each, highest
// first. "Man" is 77, 97, 110, which splits into 19, 22, 5, 46 and gives "TWFu". Empty input gives
// an empty string.
std::string Base64(const std::string& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size, not i < size - 2, because the unsigned subtraction would wrap for
    // inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The uint8_t casts matter where char is signed: a byte of 0x80 or more would otherwise
        // sign-extend and set the bits of its neighbours.
        uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) {
            out += table[(v >> (6 * k)) & 63];
        }
    }
    // One or two bytes are left over. The missing ones count as zero bits and '=' keeps the output
    // a multiple of four: "M" (77) gives 19 and 16, so "TQ==". With two bytes the third character
    // holds the last four bits and a single '=' follows.
    if (i < bytes.size()) {
        uint32_t v = uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            v |= uint8_t(bytes[i + 1]) << 8;
        }
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Changes a written file's JSON (and may move its buffer `bin` elsewhere) before it is saved.
using GltfTweak = std::function<void(nlohmann::json& gltf, const std::string& bin)>;

// Positions, normals, uv and 32-bit indices, one primitive per submesh.
void WriteGltf(const Mesh& mesh, const fs::path& path, const GltfTweak& tweak = {}) {
    std::string bin;
    nlohmann::json views = nlohmann::json::array();
    nlohmann::json accessors = nlohmann::json::array();
    // Appends one block to the buffer with a view and an accessor of its own, and returns the
    // accessor's index for the primitives to refer to.
    auto add = [&](const void* data, size_t bytes, size_t count, int componentType, const char* type) {
        // glTF wants an accessor's offset aligned to its component size, four bytes here. All
        // blocks added below are multiples of four long, so this only matters once a block of
        // another size is added.
        while (bin.size() % 4) {
            bin.push_back('\0');
        }
        // Has to come before the append: bin.size() is the start of the block only until the data
        // is in.
        views.push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}});
        bin.append(static_cast<const char*>(data), bytes);
        accessors.push_back(
            {{"bufferView", views.size() - 1}, {"componentType", componentType}, {"count", count}, {"type", type}});
        return accessors.size() - 1;
    };
    const auto& v = mesh.GetVertices();
    // Added first, so positions are accessor 0, view 0 and the first bytes of the buffer. The
    // tweaks in the refusal test count on that. A position is three 4-byte floats, hence 12 bytes.
    size_t position = add(v.data(), v.size() * 12, v.size(), 5126, "VEC3");
    Bounds b = mesh.GetBounds();
    // glTF requires min and max on the accessor that POSITION uses.
    accessors[position]["min"] = {b.min.x, b.min.y, b.min.z};
    accessors[position]["max"] = {b.max.x, b.max.y, b.max.z};
    // The length is taken from the vertex count, not from the normals, so the mesh must have one
    // normal and one uv for each vertex.
    size_t normal = add(mesh.GetNormals().data(), v.size() * 12, v.size(), 5126, "VEC3");
    size_t uv = add(mesh.GetUV().data(), v.size() * 8, v.size(), 5126, "VEC2");
    nlohmann::json primitives = nlohmann::json::array();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& idx = mesh.GetIndices(s);
        // Only the indices differ between primitives. All of them share the three attribute
        // accessors and index into the same full vertex list.
        size_t indices = add(idx.data(), idx.size() * 4, idx.size(), 5125, "SCALAR");
        primitives.push_back(
            {{"attributes", {{"POSITION", position}, {"NORMAL", normal}, {"TEXCOORD_0", uv}}}, {"indices", indices}});
    }
    // The additional braces around buffers, meshes, nodes and scenes make one-element arrays of
    // objects. The buffer travels inside the file as a data URI, so an untweaked file needs
    // nothing beside it.
    nlohmann::json gltf = {
        {"asset", {{"version", "2.0"}}},
        {"buffers", {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}}},
        {"bufferViews", views},
        {"accessors", accessors},
        {"meshes", {{{"primitives", primitives}}}},
        {"nodes", {{{"mesh", 0}}}},
        {"scenes", {{{"nodes", {0}}}}},
        {"scene", 0},
    };
    // Runs once the tree is complete, so a tweak can reach any part of it. The buffer is already
    // encoded by then: a tweak that wants other bytes has to point the uri elsewhere.
    if (tweak) {
        tweak(gltf, bin);
    }
    // The temporary stream is flushed and closed at the end of this statement, so the tool started
    // next reads the whole file.
    std::ofstream(path) << gltf.dump();
}

// What one run of the tool left behind.
struct ToolRun {
    // The exit code, or -1 when the tool could not be started or did not exit by itself.
    int status;
    // Standard output, with standard error mixed in when the caller asked for it.
    std::string out;
};

// Finds the built tool and gives each test an empty folder to work in, removed again afterwards.
class ParingSliceTool : public testing::Test {
protected:
    void SetUp() override {
        // getenv returns null for an unset variable, in which case the tool is looked for below
        // the current folder.
        const char* binary = std::getenv("PARING_BINARY_DIR");
        tool = fs::path(binary ? binary : ".") / "tools" / "paring-slice" / "paring-slice";
        // A missing tool is a failure and not a skip. FAIL() leaves SetUp with a fatal failure,
        // and GoogleTest then does not run the test body.
        if (!fs::exists(tool)) {
            FAIL() << "build the paring-slice target first: " << tool;
        }
        // The process id keeps test processes that run side by side out of each other's files.
        dir = fs::temp_directory_path() / ("paring-slice-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool through the shell and waits for it to end. The command line is not quoted, so
    // paths and arguments must not hold spaces or shell characters. popen only captures standard
    // output, so errors are either merged into it or dropped.
    ToolRun Slice(const std::string& arguments, bool withErrors = false) {
        std::string command = tool.string() + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        char buffer[256];
        // Reads until the tool closes its end, before pclose. Lines longer than 255 characters
        // arrive in pieces and are joined again here.
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        int status = pipe ? ::pclose(pipe) : -1;
        // pclose gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
        // The -1 of a failed popen does not count as a normal exit either, so it stays -1.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }

    std::string File(const char* name) { return (dir / name).string(); }

    // Goes through the output word by word and returns the number after the first word equal to
    // the key: "volume 0.5" gives 0.5. A missing key gives -1, which the refusal test uses to tell
    // that no volume was printed.
    static double Value(const std::string& out, const std::string& key) {
        std::istringstream lines(out);
        std::string word;
        while (lines >> word) {
            if (word == key) {
                double v;
                lines >> v;
                return v;
            }
        }
        return -1.0;
    }

    fs::path tool;
    // Folder of this test; everything the tests write, even through "..", ends up below it.
    fs::path dir;
};

}  // namespace

TEST_F(ParingSliceTool, SlicesAFileAndWritesOneThatLoadsBack) {
    WriteGltf(*ProceduralMeshes::Cube(1.0f), dir / "cube.gltf");
    // The normal has length 2 on purpose: the half must still come out as 0.5. The kept side is
    // the one the normal points to.
    ToolRun half = Slice(File("cube.gltf") + " " + File("half.gltf") + " --point 0,0,0 --normal 2,0,0");
    ASSERT_EQ(half.status, 0) << half.out;
    EXPECT_NEAR(Value(half.out, "volume"), 0.5, 1e-6);
    double triangles = Value(half.out, "triangles");
    // A loose lower bound; the exact count is what the next two runs must reproduce.
    EXPECT_GT(triangles, 6.0);
    EXPECT_NE(half.out.find("submeshes "), std::string::npos);
    EXPECT_EQ(Value(half.out, "crossings"), 0.0);

    // The written half is closed: a plane that keeps all of it gives back its volume.
    ToolRun again = Slice(File("half.gltf") + " " + File("again.glb") + " --point -5,0,0 --normal 1,0,0");
    ASSERT_EQ(again.status, 0) << again.out;
    // The plane at x = -5 touches nothing, so no triangle is split and no cap is added: the count
    // must match exactly.
    EXPECT_EQ(Value(again.out, "triangles"), triangles);
    EXPECT_NEAR(Value(again.out, "volume"), 0.5, 1e-6);
    // Feeds the .glb written by the second run back in, so that reading this format is covered as
    // well as writing it.
    ToolRun fromBinary = Slice(File("again.glb") + " " + File("third.gltf") + " --point -5,0,0 --normal 1,0,0");
    EXPECT_EQ(fromBinary.status, 0);
    EXPECT_EQ(Value(fromBinary.out, "triangles"), triangles);
}

TEST_F(ParingSliceTool, SaysWhereTheCutOutlineCrossesItself) {
    WriteGltf(*HardMeshes::FoldedBipyramid(), dir / "folded.gltf");
    ToolRun half = Slice(File("folded.gltf") + " " + File("half.gltf") + " --point 0,0,0 --normal 0,0,1");
    ASSERT_EQ(half.status, 0);
    EXPECT_EQ(Value(half.out, "crossings"), 2.0);
}

// The cylinder has three submeshes, so a slice reports six counts: the three kept parts, then
// their three caps in the same order.
TEST_F(ParingSliceTool, SubdivisionClearingAndSubmeshCounts) {
    WriteGltf(*ProceduralMeshes::LayeredCylinder(16, 2, 2), dir / "cyl.gltf");
    ToolRun plain = Slice(File("cyl.gltf") + " " + File("a.gltf") + " --point 0,0,0 --normal 1,0,0");
    ASSERT_EQ(plain.status, 0);
    // Three cuts between -0.5 and 0.5 lie at -0.25, 0 and 0.25. They split triangles without
    // moving the surface, so the count grows while the volume stays.
    ToolRun rows = Slice(File("cyl.gltf") + " " + File("b.gltf") +
                         " --point 0,0,0 --normal 1,0,0 --cuts 3 --from 0,-0.5,0 --to 0,0.5,0 --flip-cap-x");
    ASSERT_EQ(rows.status, 0);
    EXPECT_GT(Value(rows.out, "triangles"), Value(plain.out, "triangles"));
    EXPECT_NEAR(Value(rows.out, "volume"), Value(plain.out, "volume"), 1e-6);

    ToolRun cleared = Slice(File("cyl.gltf") + " " + File("c.gltf") + " --point 0,0,0 --normal 1,0,0 --clear 0,2");
    ASSERT_EQ(cleared.status, 0);
    // "submeshes " is ten characters long, so the text starts at the comma-separated counts, which
    // the stream reads as a single word.
    std::istringstream line(cleared.out.substr(cleared.out.find("submeshes ") + 10));
    std::string counts;
    line >> counts;
    int n[6];
    // Has to be an ASSERT: with fewer than six numbers some of n would be read uninitialised
    // below.
    ASSERT_EQ(std::sscanf(counts.c_str(), "%d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]), 6);
    // Clearing 0 and 2 also empties their caps, 0 + 3 and 2 + 3. Only submesh 1 and its cap 4 keep
    // triangles.
    EXPECT_EQ(n[0], 0);
    EXPECT_GT(n[1], 0);
    EXPECT_EQ(n[2], 0);
    EXPECT_EQ(n[3], 0);
    EXPECT_GT(n[4], 0);
    EXPECT_EQ(n[5], 0);
    EXPECT_EQ(Value(cleared.out, "triangles"), n[1] + n[4]);

    ToolRun all = Slice(File("cyl.gltf") + " " + File("d.gltf") + " --point 0,0,0 --normal 1,0,0 --clear 0,1,2");
    // Valid arguments that leave no triangle are told apart from bad ones by the code 3, and no
    // output file may appear.
    EXPECT_EQ(all.status, 3);
    EXPECT_FALSE(fs::exists(dir / "d.gltf"));
}

// Each line breaks one thing in an otherwise good call, so a wrong exit code points at a single
// check.
TEST_F(ParingSliceTool, BadArgumentsAndFilesExitWithTwoNothingLeftWithThree) {
    WriteGltf(*ProceduralMeshes::Cube(1.0f), dir / "cube.gltf");
    const std::string io = File("cube.gltf") + " " + File("out.gltf");
    EXPECT_EQ(Slice(io + " --point 0,0,0").status, 2);
    EXPECT_EQ(Slice(io + " --point 0,0,0 --normal 0,0,0").status, 2);
    EXPECT_EQ(Slice(io + " --point 0,0 --normal 1,0,0").status, 2);
    EXPECT_EQ(Slice(io + " --point 0,0,x --normal 1,0,0").status, 2);
    // --cuts needs both --from and --to.
    EXPECT_EQ(Slice(io + " --point 0,0,0 --normal 1,0,0 --cuts 2").status, 2);
    EXPECT_EQ(Slice(io + " --point 0,0,0 --normal 1,0,0 --cuts -1 --from 0,0,0 --to 0,1,0").status, 2);
    EXPECT_EQ(Slice(io + " --point 0,0,0 --normal 1,0,0 --clear a").status, 2);
    EXPECT_EQ(Slice(io + " --point 0,0,0 --normal 1,0,0 --bogus").status, 2);
    EXPECT_EQ(Slice(File("missing.gltf") + " " + File("out.gltf") + " --point 0,0,0 --normal 1,0,0").status, 2);
    std::ofstream(dir / "junk.gltf") << "{ not gltf";
    EXPECT_EQ(Slice(File("junk.gltf") + " " + File("out.gltf") + " --point 0,0,0 --normal 1,0,0").status, 2);
    // The cube ends at x = 0.5 and the kept side starts at 5: a correct request with nothing left,
    // so 3 and not 2.
    EXPECT_EQ(Slice(io + " --point 5,0,0 --normal 1,0,0").status, 3);
    EXPECT_EQ(Slice("--help").status, 0);
}

// Files and arguments that the tool once took (wrong volume, a file read outside the input's
// folder, "volume -nan", a silent --clear): each now exits 2 naming what is wrong.
TEST_F(ParingSliceTool, HostileFilesAndArgumentsAreRefusedWithTheirReason) {
    // One refused input: a change to the file, the arguments, and a piece of text the message must
    // contain.
    struct Case {
        const char* name;
        // Left empty where the file stays good and the arguments alone are at fault.
        GltfTweak tweak;
        const char* arguments;
        const char* reason;
    };
    auto accessor = [](nlohmann::json& g, const char* key, nlohmann::json value) { g["accessors"][0][key] = value; };
    // The first offset is 2^64 - 8. Added to the 288 bytes of 24 positions it wraps round to 280,
    // which looks as if it lay inside the buffer. The tiny normal is not zero as written, but the
    // square of 1e-38 is far below the smallest float.
    const Case cases[] = {
        {"offset that wraps the sum",
         [&](nlohmann::json& g, const std::string&) { accessor(g, "byteOffset", 18446744073709551608ull); },
         "--point 0,0,0 --normal 1,0,0", "outside its buffer"},
        {"stride smaller than a vec3",
         [](nlohmann::json& g, const std::string&) { g["bufferViews"][0]["byteStride"] = 4; },
         "--point 0,0,0 --normal 1,0,0", "byteStride 4"},
        {"coordinates of 1e30",
         [](nlohmann::json& g, const std::string& bin) {
             std::string big = bin;
             const float huge = 1e30f;
             // Overwrites the first eight positions, 24 floats, which sit at the start of the
             // buffer. The length stays the same and the accessor's min and max still describe the
             // cube.
             for (size_t at = 0; at < 8 * 12; at += 4) {
                 std::memcpy(&big[at], &huge, 4);
             }
             g["buffers"][0]["uri"] = "big.bin";
             std::ofstream(g["__dir"].get<std::string>() + "/big.bin", std::ios::binary) << big;
             // The folder is needed for the line above, so the helper key can only go after it.
             g.erase("__dir");
         },
         "--point 0,0,0 --normal 1,0,0", "beyond"},
        {"buffer outside the file's folder",
         [](nlohmann::json& g, const std::string& bin) {
             // Ends up one level above "in", still inside the test's folder. The file exists and
             // holds the right bytes, so the refusal cannot come from a missing or short buffer.
             std::ofstream(g["__dir"].get<std::string>() + "/../outside.bin", std::ios::binary) << bin;
             g["buffers"][0]["uri"] = "../outside.bin";
             g.erase("__dir");
         },
         "--point 0,0,0 --normal 1,0,0", "outside the glTF file's folder"},
        {"tiny normal", {}, "--point 0,0,0 --normal 0,1e-38,0", "zero length"},
        {"clearing a submesh that does not exist", {}, "--point 0,0,0 --normal 1,0,0 --clear 99", "submesh 99"},
    };
    // The inputs get a subfolder so that there is a place outside their folder which TearDown
    // still cleans up.
    fs::create_directories(dir / "in");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "in" / ("case" + std::to_string(n++) + ".gltf");
        // Lends the tweaks the folder's path under a temporary key, because they capture nothing
        // of the fixture. The key is removed before the file is saved; erasing it a second time
        // does nothing.
        WriteGltf(*ProceduralMeshes::Cube(1.0f), file, [&](nlohmann::json& g, const std::string& bin) {
            g["__dir"] = (dir / "in").string();
            // Calling an empty std::function would throw.
            if (c.tweak) {
                c.tweak(g, bin);
            }
            g.erase("__dir");
        });
        // Standard error is merged in, so the reason is found whichever stream it is printed to.
        ToolRun run = Slice(file.string() + " " + File("out.gltf") + " " + c.arguments, true);
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
        EXPECT_EQ(Value(run.out, "volume"), -1.0) << run.out;
    }
    // The folder rule still lets a file use a buffer beside it.
    WriteGltf(*ProceduralMeshes::Cube(1.0f), dir / "in" / "beside.gltf",
              [&](nlohmann::json& g, const std::string& bin) {
                  std::ofstream(dir / "in" / "beside.bin", std::ios::binary) << bin;
                  // Same folder as the glTF file, so this relative name is accepted and the usual
                  // half volume comes out.
                  g["buffers"][0]["uri"] = "beside.bin";
              });
    ToolRun beside =
        Slice((dir / "in" / "beside.gltf").string() + " " + File("out.gltf") + " --point 0,0,0 --normal 1,0,0");
    EXPECT_EQ(beside.status, 0);
    EXPECT_NEAR(Value(beside.out, "volume"), 0.5, 1e-6);
}
