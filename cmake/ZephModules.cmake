# Include roots per module. A header is included as "<folder>/<name>.h"; the folder is reached
# only through an include root of its own in the build tree, which holds nothing but a link to
# that folder. A library gets the roots of the libraries it links and no others, so an include
# of a module it may not use fails to compile ("No such file or directory").

# zeph_module_root(<target> <folder> [INTERFACE]): <target> and everything linking it see the
# headers of <folder> (a path below the source root, such as "model", "tests" or
# "tests/reference"), included by that path. A nested folder gets a root of its own, so that it
# does not show the rest of its parent.
function(zeph_module_root target folder)
    cmake_parse_arguments(M "INTERFACE" "" "" ${ARGN})
    string(REPLACE "/" "_" name ${folder})
    set(root ${PROJECT_BINARY_DIR}/include_roots/${name})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    if(M_INTERFACE)
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

# zeph_layer_check(<name> <library> <header> FAILS|BUILDS): a test that compiles a file holding
# only `#include "<header>"` with the include directories <library> compiles with, and expects
# the include to be refused as missing (FAILS) or to compile (BUILDS, the control that shows the
# check itself works).
function(zeph_layer_check name library header expect)
    set(probe ${PROJECT_BINARY_DIR}/layer_checks/${name}.cpp)
    file(WRITE ${probe} "#include \"${header}\"\n")
    add_test(NAME layers.${name}
        COMMAND ${CMAKE_COMMAND}
            -DCOMPILER=${CMAKE_CXX_COMPILER}
            "-DINCLUDES=$<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>"
            -DPROBE=${probe} -DHEADER=${header} -DEXPECT=${expect}
            -P ${PROJECT_SOURCE_DIR}/cmake/layer_check.cmake)
endfunction()
