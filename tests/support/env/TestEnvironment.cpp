// Linked into every test executable: before any test runs, point PARING_SOURCE_DIR and
// PARING_BINARY_DIR at this build's trees unless the caller set them.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("PARING_SOURCE_DIR", PARING_TEST_SOURCE_DIR, 0);
        setenv("PARING_BINARY_DIR", PARING_TEST_BINARY_DIR, 0);
    }
};

const TestEnvironment environment;

}  // namespace
