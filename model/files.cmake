# Level files (compound files through libgsf) and the settings file. libgsf stays private: no
# glib or libgsf header leaks into the public headers.
target_sources(zeph_model PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/compound_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scene_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_file.cpp
)
target_link_libraries(zeph_model PRIVATE PkgConfig::GSF)
