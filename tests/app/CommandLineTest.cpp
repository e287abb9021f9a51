// The real binary's answer to option values it cannot use: exit status 2 and a message that
// names the option and what it takes. These values once ran on with exit 0, some with a
// warning, some silently.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A status of -1 means that no pipe could be opened or that the shell did not exit normally, so it
// never equals an expected exit code.
struct ParingRun {
    int status = -1;
    std::string output;
};

class CommandLineTest : public testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("PARING_BINARY_DIR");
        binary = dir ? fs::path(dir) / "src" / "paring" : fs::path();
        // An unset variable leaves an empty path, which does not exist either, so both cases skip
        // the test instead of failing it.
        if (!fs::exists(binary)) GTEST_SKIP() << "build the paring target first";
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("paring-command-line-" + std::to_string(::getpid()));
        fs::create_directories(folder / "data");
        // Input for the --replay cases: a file that exists but holds no recording. The data folder
        // serves as the other bad value, a directory.
        std::ofstream(folder / "garbage.txt") << "this is no touch recording\n{\"frame\": \"x\"}\n";
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw. This also runs after a skip, when
        // folder is still empty.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    ParingRun Paring(const std::string& arguments) {
        // Changing the folder first lets relative names such as data and garbage.txt resolve
        // there. The arguments stay unquoted so that the shell splits them into words, and 2>&1
        // captures messages from either stream.
        const std::string command = "cd '" + folder.string() + "' && '" + binary.string() +
                                    "' --headless --frames 2 --size 64x96 --data-dir data " + arguments + " 2>&1";
        ParingRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[512];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
        // pclose waits for the command and returns a wait status, from which the exit code still
        // has to be extracted. The output is read to its end before this, so the program is not
        // cut off while writing.
        int status = pipe ? ::pclose(pipe) : -1;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    fs::path binary;
    fs::path folder;
};

}  // namespace

TEST_F(CommandLineTest, ValuesAnOptionCannotTakeExitWithTwoNamingTheOption) {
    struct Case {
        const char* arguments;
        // Matched as a substring after "paring: ", so a text may stop early: "(fill=abc" leaves
        // the rest of the line open.
        const char* message;
    };
    const Case cases[] = {
        {"--level -1", "--level takes a level number"},
        {"--level 0", "--level takes a level number"},
        {"--level abc", "--level takes a level number"},
        {"--scene nosuch", "--scene takes a scene"},
        {"--view nosuch", "--view takes the name of a template"},
        {"--sdk garbage", "--sdk takes KEY=VALUE"},
        {"--sdk fill=abc", "--sdk takes KEY=VALUE settings the SDK knows (fill=abc"},
        {"--sdk fill=1e999", "--sdk takes KEY=VALUE settings the SDK knows (fill=1e999"},
        {"--content-timeout abc", "--content-timeout takes a number of seconds"},
        {"--content-timeout 0", "--content-timeout takes a number of seconds"},
        {"--content-url ftp://x", "--content-url takes an http:// or https:// address"},
        {"--replay garbage.txt", "--replay takes a touch recording"},
        {"--replay data", "--replay takes a touch recording"},
        {"--dump-every abc", "--dump-every takes a number of frames"},
        {"--dump-every -1", "--dump-every takes a number of frames"},
        {"--viewer-cuts abc", "--viewer-cuts takes a number of cuts"},
        {"--viewer-cuts -5", "--viewer-cuts takes a number of cuts"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the arguments in
    // the message tell which one failed.
    for (const Case& c : cases) {
        ParingRun run = Paring(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(std::string("paring: ") + c.message), std::string::npos) << c.arguments << "\n"
                                                                                           << run.output;
    }
}

// The counterpart to the refusals above: a parser that rejected every value would pass that test
// but fail here. It also pins a boundary, as --dump-every accepts 0 but refuses -1.
TEST_F(CommandLineTest, GoodValuesOfTheSameOptionsStillRun) {
    ParingRun run =
        Paring("--level 2 --scene play --sdk fill=50,latency=0 --content-timeout 5 --content-url http://127.0.0.1:9 "
               "--dump-every 0 --viewer-cuts 1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Paring("--view Loaf --viewer-cuts 2").status, 0);
}
