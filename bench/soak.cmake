# The real play scene.
target_link_libraries(bench_soak PRIVATE paring_app)
