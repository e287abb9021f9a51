# The text engine is compiled into the fuzzer itself, so libFuzzer sees coverage inside it (the
# engine library is not instrumented); these objects take precedence over the library's.
target_sources(fuzz_text PRIVATE
  ${PROJECT_SOURCE_DIR}/src/platform/ui/FontLibrary.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/ui/GlyphAtlas.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/ui/LineBreaker.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/ui/TextLayout.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/ui/TextShaper.cpp)
