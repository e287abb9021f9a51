/*
 * Checks a cache of pictures rendered from templates and kept both in memory and as files in a
 * folder. RenderedCount tells a picture that had to be drawn from one that was found. A second
 * cache on the same folder plays the part of the next launch, since only the files carry over to
 * it. The drawing is real, so the tests are skipped where no offscreen GL opens.
 */
#include "ui/SnapshotCache.h"
#include "gameplay/GameTemplates.h"
#include "platform/core/Paths.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TemplateLoader.h"
#include "platform/ui/Sprite.h"
#include "slicer_scene/SliceableObject.h"
#include "support/LogCapture.h"
#include "support/OffscreenGl.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class SnapshotCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so nothing below it runs without GL, and the test's body
        // is skipped too.
        if (!OffscreenGl::Open()) GTEST_SKIP() << "no offscreen GL on this machine";
        OffscreenGl::ResetState();
        SliceableObject::RegisterTemplateReader();
        GameTemplates::RegisterFiles();
    }
    void TearDown() override { OffscreenGl::ResetState(); }
    ScratchFolder scratch;
};

glm::vec4 Pixel(const Sprite& s, int x, int y) {
    return s.texture->GetPixel(x, y);
}

TEST_F(SnapshotCacheTest, PhotographsOnceOnATransparentGroundAndKeepsThePictureForTheNextLaunch) {
    SnapshotCache cache(scratch.Path());
    auto knife = cache.Get("KnifeChef", false);
    ASSERT_NE(knife, nullptr);
    EXPECT_EQ(cache.RenderedCount(), 1);
    EXPECT_EQ(knife->texture->Width(), SnapshotCache::SIZE);
    // Corners are clear ground; something opaque is in the picture.
    EXPECT_EQ(Pixel(*knife, 0, 0).a, 0.0f);
    EXPECT_EQ(Pixel(*knife, SnapshotCache::SIZE - 1, SnapshotCache::SIZE - 1).a, 0.0f);
    int opaque = 0;
    for (int y = 0; y < SnapshotCache::SIZE; y += 4)
        for (int x = 0; x < SnapshotCache::SIZE; x += 4) opaque += Pixel(*knife, x, y).a > 0.99f;
    EXPECT_GT(opaque, 20);
    EXPECT_EQ(cache.Get("KnifeChef", false), knife) << "kept in memory";

    // The locked picture is an entry of its own, so it is drawn separately and the count goes to
    // 2.
    auto locked = cache.Get("KnifeChef", true);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(cache.RenderedCount(), 2);
    for (int y = 0; y < SnapshotCache::SIZE; y += 8)
        for (int x = 0; x < SnapshotCache::SIZE; x += 8) {
            glm::vec4 a = Pixel(*knife, x, y), b = Pixel(*locked, x, y);
            // The tolerance is one step of an 8-bit channel. Colour is compared only where the
            // picture is more than half opaque, because the clear ground is no part of the
            // silhouette.
            EXPECT_NEAR(a.a, b.a, 1.0f / 255) << "same shape";
            if (b.a > 0.5f) {
                EXPECT_LT(b.r, 0.25f) << "a dark silhouette";
            }
        }

    // A second launch finds both files and photographs nothing.
    SnapshotCache again(scratch.Path());
    EXPECT_NE(again.Get("KnifeChef", false), nullptr);
    EXPECT_NE(again.Get("KnifeChef", true), nullptr);
    EXPECT_EQ(again.RenderedCount(), 0);
}

TEST_F(SnapshotCacheTest, UnknownTemplatesAndDamagedFiles) {
    LogCapture log;
    SnapshotCache cache(scratch.Path());
    EXPECT_EQ(cache.Get("NoSuchKnife", false), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "NoSuchKnife"));
    EXPECT_EQ(cache.Get("../knives/KnifeChef", false), nullptr) << "names stay inside the assets";

    std::string file = cache.FileNameOf("KnifeSaw", false);
    ASSERT_FALSE(file.empty());
    EXPECT_NE(file.find("KnifeSaw-"), std::string::npos);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Get reads it.
    std::ofstream(scratch.Path() / file) << "not a png";
    EXPECT_NE(cache.Get("KnifeSaw", false), nullptr) << "photographed again";
    EXPECT_EQ(cache.RenderedCount(), 1);
}

TEST_F(SnapshotCacheTest, AChangedTemplateIsPhotographedAgain) {
    // The template's files in an assets folder of the test's own, so one can be changed.
    namespace fs = std::filesystem;
    const fs::path real = Paths::AssetsFolder();
    ScratchFolder assets;
    fs::create_directories(assets.Path() / "knives");
    for (const char* ext : {".json", ".gltf", ".bin"})
        fs::copy_file(real / "knives" / (std::string("KnifeChef") + ext),
                      assets.Path() / "knives" / (std::string("KnifeChef") + ext));
    Paths::SetAssetsFolder(assets.Path());
    SnapshotCache first(scratch.Path());
    std::string before = first.FileNameOf("KnifeChef", false);
    EXPECT_NE(first.Get("KnifeChef", false), nullptr);
    EXPECT_EQ(first.RenderedCount(), 1);
    // One more newline leaves the meaning of the JSON as it was, yet the picture's name must
    // change: it follows the file, not the parsed data.
    std::ofstream(assets.Path() / "knives" / "KnifeChef.json", std::ios::app) << "\n";
    SnapshotCache next(scratch.Path());
    EXPECT_NE(next.FileNameOf("KnifeChef", false), before);
    EXPECT_NE(next.Get("KnifeChef", false), nullptr);
    EXPECT_EQ(next.RenderedCount(), 1) << "the changed template is photographed again";
    // The assets folder is shared by the whole process, so it is put back for later tests. The
    // checks above are all EXPECT, which carry on after a failure; an ASSERT would return before
    // this line.
    Paths::SetAssetsFolder(real);
}

}  // namespace
