# Read by CPack for each generator: which components its package holds. The Debian package is
# the system's and puts the program in /usr/games; the tarball, unpacked where a user likes,
# keeps it in bin, under one folder named after the release.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL game documents)
  # The package's dependencies come from dpkg-shlibdeps; without it CPack would make a package
  # that depends on nothing, and say so only in passing.
  find_program(NOCTILUMEN_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT NOCTILUMEN_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps not found: the Debian package would declare no "
      "dependencies. Install Debian's dpkg-dev, or make only the tarball: cpack -G TGZ")
  endif()
else()
  set(CPACK_COMPONENTS_ALL program documents)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
