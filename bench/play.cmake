# The scripted level plays the whole game.
target_link_libraries(bench_play PRIVATE paring_gameplay paring_debug)
