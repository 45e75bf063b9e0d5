# The overlay rebuild against the literal reference, in the same run.
if(NOT TARGET zeph_overlay_reference)
    add_library(zeph_overlay_reference STATIC ${CMAKE_CURRENT_SOURCE_DIR}/overlay_reference.cpp)
    target_link_libraries(zeph_overlay_reference PUBLIC zeph_model)
endif()
add_executable(bench_overlay ${CMAKE_CURRENT_SOURCE_DIR}/bench_overlay.cpp)
target_link_libraries(bench_overlay PRIVATE zeph_overlay_reference benchmark::benchmark)
