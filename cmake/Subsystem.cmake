# One static library per source folder; sources are found by glob so a new file needs no edit here.
#
# Each library exports only its own folder, through an include root of its own in the build tree
# (layers/<name>/<dir> links to src/<dir>). A library sees its own folder and those of the
# libraries it links, so an include of a folder above it does not compile.
function(paring_subsystem name dir)
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One GoogleTest executable per test folder, so a broken test file only stops its own subsystem.
function(paring_test_suite name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/env/TestEnvironment.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE paring_test_support ${ARGN} GTest::gtest GTest::gmock)
  # Tests find the tree through PARING_SOURCE_DIR / PARING_BINARY_DIR; tests/support/env/TestEnvironment.cpp sets
  # them from these when the caller has not (ctest, or the executable run by hand).
  target_compile_definitions(${name} PRIVATE PARING_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PARING_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
