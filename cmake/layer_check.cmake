# Compiles PROBE (syntax only) with the include directories INCLUDES; with EXPECT=FAILS the
# compiler must refuse HEADER as missing, with EXPECT=BUILDS it must succeed.
set(args -std=c++20 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
    list(APPEND args -I${dir})
endforeach()
execute_process(COMMAND ${COMPILER} ${args} ${PROBE}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "FAILS")
    string(FIND "${out}" "${HEADER}: No such file or directory" missing)
    if(status EQUAL 0 OR missing EQUAL -1)
        message(FATAL_ERROR "\"${HEADER}\" was not refused as missing (status ${status}):\n${out}")
    endif()
elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" did not compile (status ${status}):\n${out}")
endif()
