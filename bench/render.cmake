# The viewer scene with the game's stage and cutting (src/app).
target_link_libraries(bench_render PRIVATE paring_app)
