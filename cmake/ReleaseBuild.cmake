# The release build: the default build type and the one packages hold, made to start quickly and
# small: -Os (but -O3 for the files that run for every key, star and cell: see CMakeLists.txt),
# link-time optimisation, unused sections dropped, and the C++ runtime linked into the program.
# NOCTILUMEN_STATIC links the program fully static, the C library included.
# Included right after project() and the options, before any other target or find_package.
include_guard(GLOBAL)

option(NOCTILUMEN_STATIC "Link the program fully static (the C and C++ libraries)" OFF)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# Fewer pages to map and to fault in at start-up. (The asserts stay on whatever NDEBUG these
# flags hold: see noctilumen_asserts.)
string(REPLACE "-O3" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

if(CMAKE_CONFIGURATION_TYPES OR CMAKE_BUILD_TYPE STREQUAL "Release")
  include(CheckIPOSupported)
  check_ipo_supported(RESULT noctilumen_ipo OUTPUT noctilumen_ipo_problem LANGUAGES CXX)
  if(noctilumen_ipo)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
  else()
    message(STATUS "Release build without link-time optimisation: ${noctilumen_ipo_problem}")
  endif()
endif()

set(noctilumen_release "$<CONFIG:Release>")
add_compile_options("$<${noctilumen_release}:-ffunction-sections;-fdata-sections>")
add_link_options("$<${noctilumen_release}:LINKER:--gc-sections>")

# A static link wants the archives of every library found from here on. The libraries found are
# kept in the cache: the switch is chosen when a build directory is made.
if(NOCTILUMEN_STATIC)
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
endif()

# Only the program gets its runtime linked in: tests and benchmarks link shared libraries built
# against the shared C++ runtime, and two runtimes in one process do not mix.
if(NOCTILUMEN_STATIC AND NOCTILUMEN_SANITIZE)
  message(FATAL_ERROR "NOCTILUMEN_STATIC and NOCTILUMEN_SANITIZE do not go together: "
                      "the sanitizers need the shared C library")
endif()
add_library(noctilumen_program_runtime INTERFACE)
target_link_options(noctilumen_program_runtime INTERFACE
  "$<${noctilumen_release}:-static-libstdc++;-static-libgcc>")
if(NOCTILUMEN_STATIC)
  target_link_options(noctilumen_program_runtime INTERFACE -static)
endif()
