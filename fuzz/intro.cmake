# The intro reader lives in the interface library.
target_link_libraries(fuzz_intro PRIVATE paring_ui)
