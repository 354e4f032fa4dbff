# The rules every target of the program, its tests, benchmarks and fuzz targets is built by, each
# carried by an INTERFACE target with its reason; noctilumen_build_rules gathers them.
include_guard(GLOBAL)

# The numeric rules: each float operation is rounded as written, with no fused multiply-add and
# no fast-math, because the cell of every star depends on the last bit. With link-time
# optimisation the code is generated at the link, so the link is told as well as the compiler.
add_library(noctilumen_float_rules INTERFACE)
target_compile_options(noctilumen_float_rules INTERFACE -ffp-contract=off -fno-fast-math)
target_link_options(noctilumen_float_rules INTERFACE -ffp-contract=off -fno-fast-math)

add_library(noctilumen_warnings INTERFACE)
target_compile_options(noctilumen_warnings INTERFACE -Wall -Wextra -Wpedantic)

# The console's range checks and the program's other internal checks are asserts. They stay on
# in every configuration, MinSizeRel included: CMake's own flags define NDEBUG outside Debug, and
# this takes it away again after them.
option(NOCTILUMEN_ASSERTS "Keep the asserts on in every build configuration" ON)
add_library(noctilumen_asserts INTERFACE)
if(NOCTILUMEN_ASSERTS)
  target_compile_options(noctilumen_asserts INTERFACE -UNDEBUG)
endif()

# The hardening Debian builds its packages with (dpkg-buildflags with hardening=+all): the stack
# protector on functions with arrays, checked string and memory functions, and relocations made
# read-only once the program is loaded (full RELRO, every symbol bound at start-up). The checked
# functions need optimisation, and the sanitizers check the same calls their own way.
# WebAssembly has none of these (emscripten's C library has no stack protector, its linker no
# relocations to make read-only): the web page's build goes without.
add_library(noctilumen_hardening INTERFACE)
if(NOT EMSCRIPTEN)
  target_compile_options(noctilumen_hardening INTERFACE -fstack-protector-strong -Wformat
    -Werror=format-security)
  if(NOT NOCTILUMEN_SANITIZE AND NOT NOCTILUMEN_FUZZ)
    target_compile_options(noctilumen_hardening INTERFACE
      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  target_link_options(noctilumen_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()

# Sanitizers (and, in a fuzz build, the fuzzer's coverage) for every target of the build.
add_library(noctilumen_instrumentation INTERFACE)
if(NOCTILUMEN_SANITIZE)
  target_compile_options(noctilumen_instrumentation INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(noctilumen_instrumentation INTERFACE -fsanitize=address,undefined)
endif()

add_library(noctilumen_build_rules INTERFACE)
target_link_libraries(noctilumen_build_rules INTERFACE noctilumen_float_rules noctilumen_warnings
  noctilumen_asserts noctilumen_hardening noctilumen_instrumentation)
