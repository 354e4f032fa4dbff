# Read by CPack for each generator: which components its package holds. The Debian package is
# the system's and puts the program in /usr/games; the tarball, unpacked where a user likes,
# keeps it in bin, under one folder named after the release.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL game documents)
else()
  set(CPACK_COMPONENTS_ALL program documents)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
