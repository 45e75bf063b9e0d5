# A full redraw of the field on a QImage surface.
if(TARGET zeph_render_qt)
    add_executable(bench_redraw ${CMAKE_CURRENT_SOURCE_DIR}/bench_redraw.cpp)
    target_link_libraries(bench_redraw PRIVATE zeph_render_qt benchmark::benchmark)
endif()
