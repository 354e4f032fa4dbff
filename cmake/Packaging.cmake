# Installation and packages: the program, its manual page and its documents, and CPack's tarball
# and Debian package of them. An install puts the program in bin, on the user's PATH; only the
# Debian package lays it out as Debian lays out a game, in /usr/games.
include(GNUInstallDirs)

set(NOCTILUMEN_MAINTAINER "The Noctilumen authors <authors@noctilumen.example>" CACHE STRING
  "The packages' maintainer: a name and an e-mail address")
find_program(GZIP_EXECUTABLE gzip REQUIRED)

set(NOCTILUMEN_DOC_DIR ${PROJECT_BINARY_DIR}/doc)

# The release date as Debian's change log writes it, "Sun, 20 Dec 2026", from the ISO date: the
# count of days since 1970-01-01 (a Thursday) by the proleptic Gregorian calendar, for the weekday.
function(noctilumen_changelog_date iso_date result)
  if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "NOCTILUMEN_RELEASE_DATE must be YYYY-MM-DD, not '${iso_date}'")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3})
  # Years counted from 1 March, so that a leap day ends its year; then whole 400-year eras.
  set(march_year ${year})
  if(month LESS_EQUAL 2)
    math(EXPR march_year "${year} - 1")
  endif()
  math(EXPR era "${march_year} / 400")
  math(EXPR year_of_era "${march_year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR weekday_index "(${days} + 4) % 7")
  math(EXPR month_index "${month} - 1")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday_index} weekday)
  list(GET months ${month_index} month_name)
  set(${result} "${weekday}, ${day} ${month_name} ${year}" PARENT_SCOPE)
endfunction()

# Compresses a generated document beside itself for installation, the way Debian wants manual
# pages and change logs: the best compression, and no name or time stamp inside (-n), so that
# the same text always gives the same bytes.
function(noctilumen_gzip file)
  execute_process(COMMAND ${GZIP_EXECUTABLE} -9nkf ${file} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The manual page noctilumen(6), with the release's version and date.
configure_file(doc/noctilumen.6.in ${NOCTILUMEN_DOC_DIR}/noctilumen.6 @ONLY)
noctilumen_gzip(${NOCTILUMEN_DOC_DIR}/noctilumen.6)

# The Debian package's change log: one entry, for this release.
noctilumen_changelog_date(${NOCTILUMEN_RELEASE_DATE} changelog_date)
file(CONFIGURE OUTPUT ${NOCTILUMEN_DOC_DIR}/changelog CONTENT
"noctilumen (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${NOCTILUMEN_MAINTAINER}  ${changelog_date} 00:00:00 +0000
")
noctilumen_gzip(${NOCTILUMEN_DOC_DIR}/changelog)

# The copyright file in Debian's machine-readable form, around the licence's own text: every
# line indented by one blank, an empty line written as " .".
file(READ LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" terms_start)
string(SUBSTRING "${licence}" ${terms_start} -1 terms)
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(CONFIGURE OUTPUT ${NOCTILUMEN_DOC_DIR}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Noctilumen

Files: *
Copyright: 2026 the Noctilumen authors
License: Expat
 ${terms}
")

# Three components: the program in bin, which every install holds; the same program in games,
# which only the Debian package holds; and the documents. The README's pictures go with it, at
# the paths it names them by.
install(TARGETS noctilumen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS noctilumen RUNTIME DESTINATION games COMPONENT game EXCLUDE_FROM_ALL)
install(FILES ${NOCTILUMEN_DOC_DIR}/noctilumen.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
  COMPONENT documents)
install(FILES LICENSE README.md ${NOCTILUMEN_DOC_DIR}/copyright ${NOCTILUMEN_DOC_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documents)
file(GLOB NOCTILUMEN_PICTURES CONFIGURE_DEPENDS doc/screenshots/*.png)
install(FILES ${NOCTILUMEN_PICTURES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc/screenshots
  COMPONENT documents)

set(CPACK_GENERATOR TGZ DEB)
# Each package is one file of the components it holds (chosen per generator in the file below).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageComponents.cmake)
set(CPACK_PACKAGE_VENDOR "the Noctilumen authors")
set(CPACK_PACKAGE_CONTACT ${NOCTILUMEN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "interactive map of the brightest stars for a colour text terminal")
# Debian shows the description as written, one line to a line: no line longer than 79.
set(CPACK_PACKAGE_DESCRIPTION
  "Noctilumen draws the part of the night sky in view on a character screen of
80 columns by 25 rows, each star as one character by its brightness, and lets
you steer the view from a numbered menu: find a star or a constellation by its
name, write the names beside the stars, spread the stars apart or draw them
together, and turn or rotate the sky. It carries its own catalogue of the 283
brightest stars and reads no files.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The source tarball (package_source): what git holds, without build trees.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/[.]git/" "/[.]git$" "/build[^/]*/" "/[.]cache/")
include(CPack)
