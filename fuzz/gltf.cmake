# The glTF reader of paring-slice, compiled into the fuzzer.
target_sources(fuzz_gltf PRIVATE ${PROJECT_SOURCE_DIR}/tools/paring-slice/GltfMesh.cpp)
target_include_directories(fuzz_gltf PRIVATE ${PROJECT_SOURCE_DIR}/tools/paring-slice)
target_link_libraries(fuzz_gltf PRIVATE TinyGLTF::TinyGLTF)
