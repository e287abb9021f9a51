# The closedness check is this fuzzer's oracle, not code under test. Compiled into the fuzzer
# without coverage callbacks, its map lookups no longer take half of every run.
set(slicer_fuzz_oracle ${PROJECT_SOURCE_DIR}/src/slicer_reference/ClosedSurface.cpp
                       ${PROJECT_SOURCE_DIR}/src/slicer_reference/PositionWelder.cpp)
target_sources(fuzz_slicer PRIVATE ${slicer_fuzz_oracle})
set_source_files_properties(${slicer_fuzz_oracle} PROPERTIES COMPILE_OPTIONS "-fno-sanitize=fuzzer-no-link;-fno-sanitize=fuzzer")
