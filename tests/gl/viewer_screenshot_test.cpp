/*
 * Compares screenshots saved by the built viewer program with masks rendered in this process. A
 * mask tells which pixels belong to the template, and most of the screenshot's pixels there must
 * have a colour found among the template's materials. Objects are checked whole and after one cut,
 * when only the cut faces count; knives and trays are checked whole. Colours are compared as
 * chroma, each channel's share of the sum, so that brighter or darker shading matters little. The
 * test skips itself when the binary cannot be found.
 */
#include "GlFixture.h"

#include "app/SlicePreview.h"
#include "app/ViewerStage.h"
#include "gameplay/GameTemplates.h"
#include "platform/app/ViewerScene.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TemplateLoader.h"
#include "platform/resources/TextureLoader.h"
#include "slicer_scene/SliceableObject.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Runs the real binary for every template and checks its picture against a mask of where the
// template's own renderers are, made in-process with the same viewer scene and camera.
class ViewerScreenshotTest : public GlFixture {
protected:
    // Without PARING_BINARY_DIR the path is empty, which the test takes as a reason to skip.
    static std::filesystem::path Binary() {
        const char* dir = std::getenv("PARING_BINARY_DIR");
        return dir ? std::filesystem::path(dir) / "src" / "paring" : std::filesystem::path();
    }

    // Pixels (540 x 960) where the object itself (layers "Objects" and "Slices", or every layer
    // for knives and trays shown alone) covers the picture.
    std::vector<bool> Mask(const std::string& name, bool isObject, int cuts, bool capsOnly = false) {
        // The order counts: the reset comes first, and the populate hook and the template are
        // registered before the scene that shows them is loaded.
        Engine::Reset();
        ViewerScene::SetPopulate(ViewerStage::WithStage([cuts](SceneObject& holder, SceneObject* object) {
            // Objects without a SliceableObject, such as knives and trays, get no preview and so
            // no cuts.
            if (!object || !object->GetComponent<SliceableObject>()) return;
            auto* p = holder.AddComponent<SlicePreview>();
            // Each successful Cut is completed by Finish before the next one starts. The first Cut
            // that fails ends the loop, so fewer cuts than asked for may be made.
            for (int i = 0; i < cuts && p->Cut(); ++i) p->Finish();
        }));
        ViewerScene::Register(name);
        Scene::LoadSceneImmediate(ViewerScene::NAME);
        Engine::RunFrames(1);
        if (capsOnly) {
            // Sliced pieces hold n body materials then n cap materials: hide the bodies.
            for (MeshRenderer* r : MeshRenderer::All()) {
                auto mats = r->GetMaterials();
                // Half the submeshes are bodies: with four submeshes and four materials n is 2,
                // and entries 0 and 1 are cleared. A mesh with one submesh gives 1 / 2 = 0 and is
                // left as it is, as is a renderer whose materials do not number 2n.
                int n = r->GetMesh() ? r->GetMesh()->SubMeshCount() / 2 : 0;
                if (n == 0 || static_cast<int>(mats.size()) != 2 * n) continue;
                for (int i = 0; i < n; ++i) mats[static_cast<size_t>(i)] = nullptr;
                r->SetMaterials(mats);
            }
        }
        Camera* cam = Camera::Main();
        EXPECT_NE(cam, nullptr);
        // The clear to alpha 0 is what makes the mask work: a pixel whose alpha is above 0
        // afterwards has been drawn over.
        cam->clearFlags = CameraClearFlags::SOLID_COLOR;
        cam->backgroundColor = glm::vec4(0.0f);
        if (isObject) cam->cullingMask = Layers::GetMask({"Objects", "Slices"});
        RenderTexture rt(540, 960, 24);
        cam->targetTexture = &rt;
        cam->Render();
        // The render texture is a local, so the camera must let go of its address before this
        // function returns.
        cam->targetTexture = nullptr;
        auto px = rt.ReadPixels();
        std::vector<bool> mask(540 * 960);
        for (size_t i = 0; i < mask.size(); ++i) mask[i] = px[i * 4 + 3] > 0;
        return mask;
    }

    // The material's colour times the mean of its texels. If the main texture is not a Texture2D,
    // the colour alone counts.
    static glm::vec3 Albedo(const Material& m) {
        glm::vec3 albedo = glm::vec3(m.Color());
        if (auto t = std::dynamic_pointer_cast<Texture2D>(m.MainTexture())) {
            glm::vec4 sum(0.0f);
            auto all = t->GetPixels();
            for (auto& p : all) sum += p;
            albedo *= glm::vec3(sum) / static_cast<float>(all.size());
        }
        return albedo;
    }

    // Divides the brightness out: (0.8, 0.4, 0.4) and (0.4, 0.2, 0.2) both become (0.5, 0.25,
    // 0.25). For near black, with a sum of 0.001 or less, the ratio means nothing, so neutral grey
    // is returned and a division by zero is avoided.
    static glm::vec3 Chroma(glm::vec3 c) {
        float s = c.r + c.g + c.b;
        return s > 1e-3f ? c / s : glm::vec3(1.0f / 3.0f);
    }

    // Mean albedo chroma of each material the template's renderers use (texture x colour).
    std::vector<glm::vec3> MaterialChromas(const std::string& name) {
        std::vector<glm::vec3> out;
        SceneObject* o = Templates::Instantiate(name);
        for (MeshRenderer* r : o->GetComponentsInChildren<MeshRenderer>(true)) {
            for (auto& m : r->GetMaterials()) {
                glm::vec3 albedo = glm::vec3(m->Color());
                if (auto t = std::dynamic_pointer_cast<Texture2D>(m->MainTexture())) {
                    glm::vec4 sum(0.0f);
                    auto all = t->GetPixels();
                    for (auto& p : all) sum += p;
                    albedo *= glm::vec3(sum) / static_cast<float>(all.size());
                }
                out.push_back(Chroma(albedo));
            }
            // Vertex colours tint pieces too (the roll's fillings).
            if (auto mesh = r->GetMesh()) {
                // Only a sample is taken: 1000 vertex colours add 11 entries, so a tint used by
                // few vertices can be absent from the list.
                for (size_t i = 0; i < mesh->GetColors().size(); i += 97)
                    out.push_back(Chroma(glm::vec3(mesh->GetColors()[i])));
            }
        }
        SceneObject::DestroyImmediate(o);
        return out;
    }
};

TEST_F(ViewerScreenshotTest, EveryTemplateShowsInTheBinarysScreenshot) {
    auto bin = Binary();
    if (bin.empty() || !std::filesystem::exists(bin)) GTEST_SKIP() << "the paring binary is not built";
    // The templates have to be registered in this process as well, because the names, masks and
    // material colours are all worked out here and not by the binary.
    GameTemplates::RegisterFiles();
    SliceableObject::RegisterTemplateReader();
    auto objects = TemplateLoader::List(GameTemplates::OBJECTS);
    // The process id keeps test runs that overlap out of each other's files.
    auto out = std::filesystem::temp_directory_path() / ("paring_view_" + std::to_string(::getpid()));
    std::filesystem::create_directories(out);
    std::vector<std::string> names = objects;
    for (const char* k : {GameTemplates::KNIVES, GameTemplates::TRAYS})
        for (auto& n : TemplateLoader::List(k)) names.push_back(n);
    // Without a minimum, an empty template list would let the loop below pass without checking a
    // single picture.
    ASSERT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        bool isObject = std::find(objects.begin(), objects.end(), name) != objects.end();
        for (int cuts : isObject ? std::vector<int>{0, 1} : std::vector<int>{0}) {
            SCOPED_TRACE(name + " cuts " + std::to_string(cuts));
            auto png = out / (name + std::to_string(cuts) + ".png");
            // The data directory is the scratch directory too, so it is removed together with the
            // screenshots at the end.
            std::string cmd = "\"" + bin.string() + "\" --headless --view " + name + " --frames 5 --viewer-cuts " +
                              std::to_string(cuts) + " --screenshot \"" + png.string() + "\" --data-dir \"" +
                              out.string() + "\" > /dev/null 2>&1";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
            auto shot = TextureLoader::LoadFile(png);
            ASSERT_TRUE(shot);
            ASSERT_EQ(shot->Width(), 540);
            ASSERT_EQ(shot->Height(), 960);
            if (cuts > 0) {
                // Where the in-process twin shows cut faces, the binary's picture has the cut-face
                // materials' colours.
                SceneObject* o = Templates::Instantiate(name);
                auto* so = o->GetComponent<SliceableObject>();
                ASSERT_NE(so, nullptr);
                std::vector<glm::vec3> caps;
                for (auto& m : so->materialsCross) caps.push_back(Chroma(Albedo(*m)));
                for (auto& c : MaterialChromas(name)) caps.push_back(c);  // vertex colours carry into caps
                // The chromas are copied by now. The pointer so must not be used past this line,
                // and Mask below resets the engine as well.
                SceneObject::DestroyImmediate(o);
                auto capMask = Mask(name, true, cuts, true);
                int capPixels = 0, like = 0;
                for (int y = 0; y < 960; ++y)
                    for (int x = 0; x < 540; ++x) {
                        if (!capMask[static_cast<size_t>(y) * 540 + x]) continue;
                        ++capPixels;
                        glm::vec3 c = Chroma(glm::vec3(shot->GetPixel(x, y)));
                        for (auto& m : caps)
                            if (glm::distance(c, m) < 0.07f) {
                                ++like;
                                break;
                            }
                    }
                // The picture has 518400 pixels, so the cut faces must cover more than 2592 of
                // them, half a percent. This also keeps the ratio check below from passing on next
                // to nothing.
                EXPECT_GT(capPixels, 540 * 960 / 200) << "no cut face in sight";
                EXPECT_GT(like, capPixels * 0.7) << "cut faces not in their materials' colours";
                continue;
            }
            auto mask = Mask(name, isObject, cuts);
            auto chromas = MaterialChromas(name);
            int covered = 0, matching = 0;
            for (int y = 0; y < 960; ++y)
                for (int x = 0; x < 540; ++x) {
                    if (!mask[static_cast<size_t>(y) * 540 + x]) continue;
                    ++covered;
                    glm::vec3 c = Chroma(glm::vec3(shot->GetPixel(x, y)));
                    for (auto& m : chromas)
                        if (glm::distance(c, m) < 0.07f) {
                            ++matching;
                            break;
                        }
                }
            double share = covered / (540.0 * 960.0);
            EXPECT_GT(share, 0.01) << "hardly any of the picture is the template";
            // An upper limit is needed as well, since a mask that took in the surroundings would
            // cover most of the picture.
            EXPECT_LT(share, 0.7);
            EXPECT_GT(matching, covered * 0.7) << "the template's pixels are not in its materials' colours";
        }
    }
    std::filesystem::remove_all(out);
}

}  // namespace
