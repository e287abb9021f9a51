# The reference twin and the procedural meshes the benchmark slices.
target_link_libraries(bench_slicer PRIVATE paring_slicer_reference)
# CGAL's capped clip is the reference the slicer benchmark compares against; optional.
find_package(CGAL QUIET)
if(CGAL_FOUND)
  target_link_libraries(bench_slicer PRIVATE CGAL::CGAL)
  target_compile_definitions(bench_slicer PRIVATE PARING_BENCH_CGAL=1)
  message(STATUS "bench_slicer: comparing against CGAL ${CGAL_VERSION}")
else()
  message(STATUS "bench_slicer: CGAL not found, its column stays empty")
endif()
