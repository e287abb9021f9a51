/*
 * Exercises cached downloading over real loopback connections, with a cache folder and an assets
 * folder inside a scratch directory. A request can take its text from the cache, the network or a
 * built-in copy, and each source holds different text, so the result shows which one answered. The
 * fixture must set the folders before a request runs; the tests then start a server or plant a
 * cache file and pump until the completion callback arrives. Separate tests cover digests, URL
 * escaping and the names accepted for built-in resources and server sheets.
 */
#include "content/WWWCached.h"
#include "ContentTestSupport.h"
#include "content/ControllerModel.h"
#include "platform/core/Paths.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlEncoding.h"
#include "platform/resources/Files.h"
#include "platform/resources/TextResources.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using Quillfen::Utils::WWWCached;

namespace {

// The real tools/sheet-server on a free loopback port, stopped with the fixture.
class SheetServer {
public:
    // Starts the script in a child process and blocks until it reports its port. If the pipe, the
    // fork or the script fails, the port stays 0, which callers can assert on before using the
    // server.
    SheetServer(const fs::path& root, const std::vector<std::string>& extra = {}) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid = ::fork();
        // The child's standard output becomes the pipe, so the parent can read the port. If exec
        // fails, _exit ends the child at once without running the exit handlers inherited from the
        // test program.
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::string script = (SourceDir() / "tools" / "sheet-server").string();
            // Port 0 lets the system pick a free port, so servers of parallel runs do not collide;
            // the number chosen comes back through the pipe.
            std::vector<std::string> args = {"python3", script, root.string(), "--port", "0"};
            args.insert(args.end(), extra.begin(), extra.end());
            // These pointers lead into the strings of args, so args must not change after this
            // loop. execvp needs the null pointer at the end to find the end of the list.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp("python3", argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The first line is "listening on PORT".
        std::string line;
        // The parent has closed its own writing end, so a child that dies before printing gives
        // end of file here instead of blocking the read forever.
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        // The prefix is 13 characters long: "listening on 40123" leaves "40123" for stoi. Any
        // other first line leaves the port at 0.
        if (line.rfind("listening on ", 0) == 0) port = std::stoi(line.substr(13));
    }
    ~SheetServer() {
        // The check matters because kill with -1 would signal every process this user may signal.
        // Waiting after the signal reaps the child, so no zombie remains.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    int Port() const { return port; }
    // Uses the program's own URL builder, so the server is asked with the same path, escaping and
    // parameters as in real use.
    std::string Url(const std::string& document, const std::string& sheet) const {
        return ControllerModel::SheetUrl("http://127.0.0.1:" + std::to_string(port) + "/", document, sheet);
    }

private:
    pid_t pid = -1;
    int port = 0;
};

// A loopback port that nobody listens on.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which makes bind choose a free one; getsockname
    // then reads back which. As listen is never called and the socket is closed, a connection to
    // that port is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

class WWWCachedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("PARING_CACHE_DIR", (scratch.Path() / "cache").c_str(), 1);
        Paths::SetAssetsFolder(scratch.Path() / "assets");
        fs::create_directories(scratch.Path() / "assets" / "tables");
        // The space in the folder name makes each download depend on correct escaping in the URL.
        fs::create_directories(scratch.Path() / "sheets" / "doc id");
        Write(scratch.Path() / "assets" / "tables" / "BUILTIN.tsv", "built in\n");
        Write(scratch.Path() / "sheets" / "doc id" / "LEVELS.tsv", "downloaded levels\n");
        Write(scratch.Path() / "sheets" / "doc id" / "BLADES.tsv", "downloaded knives\n");
        Write(scratch.Path() / "sheets" / "doc id" / "1.0.8_TRANS.tsv", "downloaded texts\n");
        // The switch is static and outlives a test, so it is set here and again in TearDown; one
        // test turns it off.
        WWWCached::EnableLogging = true;
    }
    void TearDown() override {
        ::unsetenv("PARING_CACHE_DIR");
        // Drops the scratch assets folder, so that later tests find the real one.
        Paths::SetAssetsFolder({});
        WWWCached::EnableLogging = true;
    }

    // Does not create parent folders; they must exist before the call.
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    // Runs one request to completion through Execute and returns what OnCompleted saw.
    std::optional<std::string> Fetch(WWWCached& request) {
        bool done = false;
        std::optional<std::string> seen;
        // The listener holds references to the locals of Fetch, so it must not run after Fetch
        // returns. Tests therefore fetch once per request.
        request.OnCompleted.Add([&](WWWCached& r) {
            // The result is copied inside the callback because Execute clears it afterwards;
            // reading it after the pump would give nullopt.
            seen = r.Result();
            done = true;
        });
        request.Execute();
        // ASSERT cannot be used here, since it returns without a value and this function returns
        // one. After a timeout the caller gets nullopt.
        EXPECT_TRUE(PumpUntil([&] { return done; })) << "the request did not complete";
        return seen;
    }

    fs::path Sheets() const { return scratch.Path() / "sheets"; }

    ScratchFolder scratch;
};

}  // namespace

TEST(WWWCachedSha1Test, KnownDigests) {
    EXPECT_EQ(WWWCached::SHA1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(WWWCached::SHA1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // A space becomes %20 rather than a plus sign, dots stay, and "ü" is escaped as its two UTF-8
    // bytes, C3 and BC.
    EXPECT_EQ(UrlEncoding::Escape("doc id/..&x=ü"), "doc%20id%2F..%26x%3D%C3%BC");
    // The ampersand inside the sheet name must become %26, or the rest of the name would be read
    // as another parameter.
    EXPECT_EQ(ControllerModel::SheetUrl("http://host:8/", "a b", "1.0.8_TRANS&x"),
              "http://host:8/googleproxy/proxy.php?id=a%20b&sheet=1.0.8_TRANS%26x&action=dev");
}

TEST_F(WWWCachedTest, FreshDownloadIsCachedUnderTheSha1Name) {
    SheetServer server(Sheets());
    ASSERT_GT(server.Port(), 0);
    LogCapture log;
    const std::string url = server.Url("doc id", "LEVELS");
    // The first flag turns the cache on, the last one the download; between them stands the name
    // of the built-in copy.
    WWWCached request(url, true, "BUILTIN", true);
    EXPECT_EQ(Fetch(request), "downloaded levels\n");
    // The file name depends on the whole URL, so another server, document or sheet gets its own
    // cache file.
    const fs::path file = scratch.Path() / "cache" / "cached" / WWWCached::SHA1(url);
    EXPECT_EQ(Files::ReadAll(file), "downloaded levels\n");
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#WWWCache# No cache file found"));
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#WWWCache# Downloading file..."));
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#WWWCache# Saving to cache file: " + file.string()));
    EXPECT_TRUE(log.Has(LogLevel::INFO, "Downloaded"));
    EXPECT_FALSE(log.HasText("Using embedded file"));
    EXPECT_FALSE(request.Result().has_value()) << "Execute clears the request afterwards";
}

TEST_F(WWWCachedTest, CacheAgeDecidesWhetherTheNetworkIsUsed) {
    // No server at this address: a cache hit must not need one.
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/googleproxy/proxy.php?id=x";
    // The file is planted under the name the request will compute, so no earlier download is
    // needed.
    const fs::path file = WWWCached::CacheFolder() / WWWCached::SHA1(url);
    ASSERT_TRUE(Files::WriteAtomic(file, "cached copy"));

    // Ages of 23 and 25 hours lie on either side of the limit, with an hour to spare so that a
    // slow run does not change the outcome.
    ASSERT_TRUE(Files::SetLastWriteTime(file, Files::Clock::now() - std::chrono::hours(23)));
    {
        LogCapture log;
        WWWCached request(url, true, "BUILTIN", true);
        EXPECT_EQ(Fetch(request), "cached copy");
        EXPECT_TRUE(log.Has(LogLevel::INFO, "#WWWCache# Cache file exist"));
        EXPECT_TRUE(log.Has(LogLevel::INFO, "#WWWCache# Cache file create at: "));
        EXPECT_TRUE(log.Has(LogLevel::INFO, "Got cached"));
        EXPECT_FALSE(log.HasText("Downloading file..."));
    }
    ASSERT_TRUE(Files::SetLastWriteTime(file, Files::Clock::now() - std::chrono::hours(25)));
    {
        LogCapture log;
        WWWCached request(url, true, "BUILTIN", true);
        // The expired text is not used as a fallback: once the download is refused, the built-in
        // copy answers although the old file is still there.
        EXPECT_EQ(Fetch(request), "built in\n");
        EXPECT_TRUE(log.Has(LogLevel::INFO, "#WWWCache# Cached file expired"));
        EXPECT_TRUE(log.Has(LogLevel::INFO, "#WWWCache# Downloading file..."));
        EXPECT_TRUE(Files::Exists(file)) << "an expired file stays until overwritten";
    }
    // An empty cache file counts as absent.
    ASSERT_TRUE(Files::WriteAtomic(file, ""));
    {
        LogCapture log;
        // The file was just written, so its age cannot rule it out, just its emptiness. With
        // downloading off, the request goes straight on to the built-in copy.
        WWWCached request(url, true, "BUILTIN", false);
        EXPECT_EQ(Fetch(request), "built in\n");
        EXPECT_TRUE(log.Has(LogLevel::WARNING, "#WWWCache# Cache file '" + file.string() + "' (" + url + ") is empty"));
    }
}

TEST_F(WWWCachedTest, FailuresFallBackToTheBuiltInCopy) {
    struct Case {
        const char* what;
        std::vector<std::string> serverArgs;
        std::string warning;
        std::optional<std::string> expected;
    };
    // An empty body differs from the other cases: the server did answer, so the result is an empty
    // string and not the built-in text. The missing sheet needs no server option, as its name is
    // simply absent from the folder.
    const Case cases[] = {
        {"error status", {"--status", "500"}, "#WWWCache# Error downloading: HTTP/1.1 500", "built in\n"},
        {"missing sheet", {}, "#WWWCache# Error downloading: HTTP/1.1 404", "built in\n"},
        {"timeout", {"--delay", "3"}, "#WWWCache# Error downloading: ", "built in\n"},
        {"empty body", {"--empty"}, "#WWWCache# Download contains empty response", std::string()},
    };
    for (const Case& c : cases) {
        SheetServer server(Sheets(), c.serverArgs);
        ASSERT_GT(server.Port(), 0) << c.what;
        LogCapture log;
        WWWCached request(server.Url("doc id", std::string(c.what) == "missing sheet" ? "NOPE" : "LEVELS"), true,
                          "BUILTIN", true);
        // Shorter than the delay of 3 in the timeout case, so that request gives up before the
        // server answers.
        request.DownloadTimeout = 1;
        EXPECT_EQ(Fetch(request), c.expected) << c.what;
        EXPECT_TRUE(log.Has(LogLevel::WARNING, c.warning)) << c.what;
        int warning = log.IndexOf("Error downloading: ");
        int embedded = log.IndexOf("Using embedded file");
        if (c.expected == "built in\n") {
            // IndexOf gives -1 when nothing matches. The check on the warning above shows that it
            // was logged, so this comparison cannot pass through a missing warning, and a missing
            // built-in line makes it fail.
            EXPECT_LT(warning, embedded) << c.what << ": the warning precedes the built-in copy";
        } else {
            EXPECT_EQ(embedded, -1) << "an empty body is a result; the built-in copy is not read";
        }
        EXPECT_FALSE(request.HasCache()) << c.what << ": nothing cached";
    }
}

TEST_F(WWWCachedTest, ConnectionRefusedAndNoSources) {
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x";
    {
        LogCapture log;
        WWWCached request(url, true, "BUILTIN", true);
        EXPECT_EQ(Fetch(request), "built in\n");
        EXPECT_TRUE(log.Has(LogLevel::WARNING, "#WWWCache# Error downloading: "));
    }
    {
        LogCapture log;
        WWWCached request(url, false, "", true);
        EXPECT_EQ(Fetch(request), std::nullopt) << "no built-in copy: nothing";
    }
    {
        LogCapture log;
        // A name that leads to no file also ends in nullopt, but with a warning.
        WWWCached request(url, false, "NOT_THERE", false);
        EXPECT_EQ(Fetch(request), std::nullopt);
        EXPECT_TRUE(log.Has(LogLevel::WARNING, "#WWWCache# Embedded file cannot be loaded"));
    }
    {
        LogCapture log;
        WWWCached request(url, false, "BUILTIN", false);
        EXPECT_EQ(Fetch(request), "built in\n") << "cache and download off: the built-in copy directly";
        EXPECT_FALSE(log.HasText("Downloading"));
        EXPECT_FALSE(log.HasText("cache file"));
    }
}

TEST_F(WWWCachedTest, LoggingSwitchKeepsOnlyThePlainLines) {
    SheetServer server(Sheets());
    WWWCached::EnableLogging = false;
    LogCapture log;
    WWWCached first(server.Url("doc id", "BLADES"), true, "BUILTIN", true);
    EXPECT_EQ(Fetch(first), "downloaded knives\n");
    // The same server gives the same URL and thus the same cache file, so this request finds what
    // the first one saved and logs the cached line.
    WWWCached second(server.Url("doc id", "BLADES"), true, "BUILTIN", true);
    EXPECT_EQ(Fetch(second), "downloaded knives\n");
    EXPECT_FALSE(log.HasText("#WWWCache# "));
    EXPECT_TRUE(log.HasText("Downloaded"));
    EXPECT_TRUE(log.HasText("Got cached"));
}

TEST_F(WWWCachedTest, ThreeRequestsAtOnce) {
    // The delay keeps the downloads open long enough to be counted before the first one finishes.
    SheetServer server(Sheets(), {"--delay", "0.5"});
    ASSERT_GT(server.Port(), 0);
    std::vector<std::unique_ptr<WWWCached>> requests;
    for (const char* sheet : {"LEVELS", "BLADES", "1.0.8_TRANS"})
        requests.push_back(std::make_unique<WWWCached>(server.Url("doc id", sheet), false, "BUILTIN", true));
    // Sized in advance so that each callback writes to its own slot, whatever order the answers
    // arrive in. The index is captured by value, as the loop variable changes and is gone when the
    // callbacks run.
    std::vector<std::optional<std::string>> results(3);
    int done = 0;
    for (int i = 0; i < 3; ++i) {
        requests[i]->ExecuteAsync([&, i](const std::optional<std::string>& text) {
            results[i] = text;
            ++done;
        });
    }
    EXPECT_GE(HttpRequest::RunningCount(), 2) << "the downloads run side by side";
    ASSERT_TRUE(PumpUntil([&] { return done == 3; }));
    EXPECT_EQ(results[0], "downloaded levels\n");
    EXPECT_EQ(results[1], "downloaded knives\n");
    EXPECT_EQ(results[2], "downloaded texts\n");
}

TEST_F(WWWCachedTest, DestroyedRequestNeverCompletes) {
    SheetServer server(Sheets(), {"--delay", "0.3"});
    bool called = false;
    {
        // Leaving the block destroys the request while the server is still holding back its
        // answer. The next request is stopped by Destroy instead, with the object still alive.
        WWWCached request(server.Url("doc id", "LEVELS"), false, "BUILTIN", true);
        request.ExecuteAsync([&](const std::optional<std::string>&) { called = true; });
    }
    auto request = std::make_unique<WWWCached>(server.Url("doc id", "LEVELS"), false, "BUILTIN", true);
    request->ExecuteAsync([&](const std::optional<std::string>&) { called = true; });
    request->Destroy();
    // A listener may delete the request it is told about.
    auto owned = new WWWCached(server.Url("doc id", "BLADES"), false, "", true);
    bool deleted = false;
    owned->OnCompleted.Add([&](WWWCached& r) {
        delete &r;
        deleted = true;
    });
    owned->Execute();
    PumpUntil([&] { return deleted; }, std::chrono::seconds(5));
    // The condition is never true, so this pumps for the full 600 ms, twice the server's delay,
    // giving a callback that should have been dropped time to show itself.
    PumpUntil([] { return false; }, std::chrono::milliseconds(600));
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(called);
}

TEST_F(WWWCachedTest, ClearCache) {
    WWWCached a("http://127.0.0.1:1/a", true, "", false);
    // Nothing is executed in this test, so the address is never contacted and just provides the
    // cache name.
    a.SaveToCache("x");
    EXPECT_TRUE(a.HasCache());
    a.ClearCache();
    EXPECT_FALSE(a.HasCache());
    a.SaveToCache("");
    EXPECT_FALSE(a.HasCache()) << "empty data is not cached";
    // Puts a file back, so that clearing everything has something to remove; the folder itself
    // goes too.
    a.SaveToCache("y");
    WWWCached::ClearCacheAll();
    EXPECT_FALSE(Files::Exists(WWWCached::CacheFolder()));
}

TEST(TextResourcesTest, NamesStayInsideTheAssetsFolder) {
    ScratchFolder scratch;
    fs::create_directories(scratch.Path() / "assets" / "tables");
    fs::create_directories(scratch.Path() / "assets" / "intro");
    std::ofstream(scratch.Path() / "secret.txt") << "outside";
    std::ofstream(scratch.Path() / "assets" / "tables" / "T.tsv") << "table";
    std::ofstream(scratch.Path() / "assets" / "intro" / "first.json") << "{}";
    // The name "link" has no dots or slashes, so its text alone does not show that the file it
    // leads to lies outside the folder.
    fs::create_symlink(scratch.Path() / "secret.txt", scratch.Path() / "assets" / "link.txt");
    Paths::SetAssetsFolder(scratch.Path() / "assets");
    // Callers give neither folder nor extension for a table: "T" finds tables/T.tsv, while
    // "intro/first" finds intro/first.json.
    EXPECT_EQ(TextResources::Load("T"), "table");
    EXPECT_EQ(TextResources::Load("intro/first"), "{}");
    for (const char* name : {"../secret", "../secret.txt", "/etc/passwd", "intro/../../secret", "", "a\\b", "link"})
        EXPECT_FALSE(TextResources::Load(name).has_value()) << name;
    // This test has no fixture to reset the folder, and the lookups below need the real one.
    Paths::SetAssetsFolder({});
    // The real assets folder carries the four built-in tables.
    for (const char* name : {"1.0.8", "LEVELS", "BLADES", "1.0.8_TRANS"})
        EXPECT_TRUE(TextResources::Locate(name).has_value()) << name;
}

TEST_F(WWWCachedTest, SheetServerRefusesNamesLeavingItsRoot) {
    // Both climbing requests would reach this file: "sheets/.." and "sheets/doc id/../.." each
    // lead to the scratch folder. As it exists, 403 means a refusal and not a missing sheet.
    Write(scratch.Path() / "outside.tsv", "secret\n");
    SheetServer server(Sheets());
    ASSERT_GT(server.Port(), 0);
    struct Case {
        std::string document;
        std::string sheet;
        long status;
    };
    const Case cases[] = {
        {"doc id", "LEVELS", 200}, {"..", "outside", 403}, {"doc id", "../../outside", 403}, {"doc id", "NONE", 404}};
    for (const Case& c : cases) {
        HttpRequest request(server.Url(c.document, c.sheet), 5);
        std::optional<HttpRequest::Response> response;
        request.Send([&](const HttpRequest::Response& r) { response = r; });
        // Must be an ASSERT, because the lines below dereference the response, which is empty
        // until the callback has run.
        ASSERT_TRUE(PumpUntil([&] { return response.has_value(); }));
        EXPECT_EQ(response->Status, c.status) << c.document << "/" << c.sheet;
        EXPECT_EQ(response->Ok, c.status == 200);
        EXPECT_EQ(response->Body.find("secret"), std::string::npos);
        if (!response->Ok) {
            EXPECT_EQ(response->Error, "HTTP/1.1 " + std::to_string(c.status));
        }
    }
}
