# The viewer scene with the game's stage and cutting, and the real play scene (src/app).
target_link_libraries(bench_render PRIVATE paring_app)
