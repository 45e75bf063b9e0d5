# The optimised builds are hardened as Debian hardens its packages: the C library's checked
# string and memory functions (_FORTIFY_SOURCE, which needs optimisation: a Debug build would
# only warn), and the relocations bound at start and made read-only (RELRO with BIND_NOW). It is
# undefined first, as a compiler may define it already.
set(ZEPH_OPTIMISED "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${ZEPH_OPTIMISED}:-U_FORTIFY_SOURCE>"
                    "$<${ZEPH_OPTIMISED}:-D_FORTIFY_SOURCE=2>")
add_link_options("$<${ZEPH_OPTIMISED}:LINKER:-z,relro,-z,now>")
