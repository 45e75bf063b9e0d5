# Disassembles LIBRARY with OBJDUMP and fails on any fused multiply-add instruction (FMA3 or
# FMA4: vfmadd..., vfmsub..., vfnmadd..., vfnmsub...). The control: the disassembly must hold
# the AVX2 path's four-lane and the AVX-512 path's eight-lane divisions, so a library that was not
# read, or was built without one of them, cannot pass.
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed (status ${status}):\n${err}")
endif()
string(REGEX MATCH "vdivpd[ \t]+[^\n]*%ymm" control "${out}")
if(NOT control)
    message(FATAL_ERROR "no four-lane division in ${LIBRARY}: the AVX2 path is missing")
endif()
string(REGEX MATCH "vdivpd[ \t]+[^\n]*%zmm" control "${out}")
if(NOT control)
    message(FATAL_ERROR "no eight-lane division in ${LIBRARY}: the AVX-512 path is missing")
endif()
string(REGEX MATCH "[^\n]*vfn?m(add|sub)[^\n]*" fused "${out}")
if(fused)
    message(FATAL_ERROR "fused multiply-add in ${LIBRARY}:\n${fused}")
endif()
