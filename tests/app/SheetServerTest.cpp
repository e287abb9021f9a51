/*
 * Launches the app against a local sheet server and checks which tables it ends up with. Root
 * writes small tables to a scratch folder, SheetServer serves them, and Dev builds the options
 * that point the app at the server's address. The table sizes tell the source apart: 3 levels and
 * 2 knives were served, while the built-in counts mean that the app fell back.
 */
#include "AppHarness.h"

#include "content/WWWCached.h"
#include "platform/resources/TextResources.h"

namespace {

using namespace app_test;
namespace fs = std::filesystem;

// The first `rows` data rows of a built-in table (its title and header kept).
std::string HeadOf(const std::string& resource, int rows) {
    std::string text = *TextResources::Load(resource);
    size_t pos = 0;
    // Each round moves pos to the next line end, and the two extra rounds cover the title and the
    // header. For 3 rows the cut comes after the fifth line end, which is kept.
    for (int line = 0; line < rows + 2 && pos != std::string::npos; ++line) pos = text.find('\n', pos + 1);
    return text.substr(0, pos + 1);
}

// The trailing underscore keeps the fixture's name apart from the SheetServer class that the tests
// create.
class SheetServer_ : public AppFixture {
protected:
    // ROOT/paring-dev/{LEVELS,BLADES}.tsv with 3 levels and 2 knives, ROOT/paring/1.0.8_TRANS.tsv
    // whose "loading" text is the served one.
    fs::path Root() {
        fs::path root = folder.Path() / "sheets";
        fs::create_directories(root / "paring-dev");
        fs::create_directories(root / "paring");
        std::ofstream(root / "paring-dev" / "LEVELS.tsv") << HeadOf("1.0.8", 3);
        std::ofstream(root / "paring-dev" / "BLADES.tsv") << HeadOf("BLADES", 2);
        std::string trans = *TextResources::Load("1.0.8_TRANS");
        // 10 is the length of "Loading...". If the built-in table no longer held that text,
        // replace would throw and the test would fail here.
        trans.replace(trans.find("Loading..."), 10, "Served loading");
        std::ofstream(root / "paring" / "1.0.8_TRANS.tsv") << trans;
        return root;
    }
    AppOptions Dev(const std::string& url) {
        // The timeout of 1 belongs with the 2.5 delay in the fault cases: the delay must stay the
        // longer of the two, or that case would download normally.
        return Options({{"dev", "1"}, {"dev-levels", "1"}, {"content-url", url}, {"content-timeout", "1"}});
    }
};

TEST_F(SheetServer_, ADevelopmentRunDownloadsTheDevelopmentSheetsAndTheProductionTranslations) {
    SheetServer server(Root());
    ASSERT_GT(server.Port(), 0);
    fs::path cache = Quillfen::Utils::WWWCached::CacheFolder();
    fs::create_directories(cache);
    // Planted before the launch, so that its absence afterwards shows that the run cleared the
    // cache folder.
    std::ofstream(cache / "stale") << "x";
    LogCapture log;
    ASSERT_TRUE(Launch(Dev(server.Url())));
    ControllerModel* m = Controller::Model();
    EXPECT_EQ(m->Levels().Defs.size(), 3u);
    EXPECT_EQ(m->Blades().Defs.size(), 2u);
    EXPECT_TRUE(log.HasText("LOADING TEXT: Served loading"));
    // One download for each of the three sheets. The URLs are checked by index, so the order of
    // requests counts too: levels, knives, translations.
    EXPECT_EQ(log.Count(LogLevel::INFO, "Downloaded"), 3);
    ASSERT_EQ(m->RequestedUrls().size(), 3u);
    EXPECT_NE(m->RequestedUrls()[0].find("id=paring-dev&sheet=LEVELS&action=dev"), std::string::npos);
    EXPECT_NE(m->RequestedUrls()[1].find("id=paring-dev&sheet=BLADES&action=dev"), std::string::npos);
    EXPECT_NE(m->RequestedUrls()[2].find("id=paring&sheet=1.0.8_TRANS&action=dev"), std::string::npos);
    EXPECT_FALSE(fs::exists(cache / "stale"));  // development runs keep no cache
    EXPECT_TRUE(m->Settings().UseDevLevels());
}

// Each fault ends in the game scene, on the built-in tables for what could not be downloaded.
TEST_F(SheetServer_, EveryNetworkFaultEndsInTheGameOnTheBuiltInTables) {
    struct Case {
        const char* name;
        std::vector<std::string> serverArgs;
        // Null leaves the served files as Root wrote them.
        std::function<void(const fs::path&)> spoil;  // changes the served files
        const char* warning;
    };
    std::vector<Case> cases{
        {"refused", {}, nullptr, "was not downloaded"},
        {"error status", {"--status", "500"}, nullptr, "was not downloaded"},
        {"delay past the timeout", {"--delay", "2.5"}, nullptr, "was not downloaded"},
        {"empty body", {"--empty"}, nullptr, "table cannot be used"},
        {"garbage",
         {},
         [](const fs::path& root) {
             for (const char* f : {"paring-dev/LEVELS.tsv", "paring-dev/BLADES.tsv", "paring/1.0.8_TRANS.tsv"})
                 std::ofstream(root / f, std::ios::trunc) << "<html>\x01\x02 no table\n\n\tID\tID\n";
         },
         "table cannot be used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Root writes all three tables anew, so every case starts from usable files before its
        // fault is put in.
        fs::path root = Root();
        if (c.spoil) c.spoil(root);
        std::unique_ptr<SheetServer> server;
        // The "refused" case keeps this address, where no server listens. The other cases replace
        // it with the address of a server that lives until the end of the pass.
        std::string url = "http://127.0.0.1:" + std::to_string(SheetServer::RefusingPort());
        if (std::string(c.name) != "refused") {
            server = std::make_unique<SheetServer>(root, c.serverArgs);
            ASSERT_GT(server->Port(), 0);
            url = server->Url();
        }
        LogCapture log;
        ASSERT_TRUE(Launch(Dev(url), 1500));
        ControllerModel* m = Controller::Model();
        EXPECT_EQ(m->Levels().Defs.size(), BuiltInLevels("LEVELS"));
        EXPECT_EQ(m->Blades().Defs.size(), BuiltInBlades());
        // The built-in text, not "Served loading", shows that the translations fell back as well.
        EXPECT_TRUE(log.HasText("LOADING TEXT: Loading..."));
        EXPECT_TRUE(log.HasText(c.warning));
    }
}

}  // namespace
