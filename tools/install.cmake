# Installation and the Debian package. The manual page is installed
# compressed, as Debian keeps its manual pages.
find_program(LK_GZIP gzip REQUIRED)
set(LK_MANPAGE_SOURCE ${CMAKE_SOURCE_DIR}/docs/lantkit.1)
set(LK_MANPAGE_OUTPUT ${CMAKE_BINARY_DIR}/lantkit.1.gz)
add_custom_command(
  OUTPUT ${LK_MANPAGE_OUTPUT}
  COMMAND ${LK_GZIP} -9 -n -c ${LK_MANPAGE_SOURCE} > ${LK_MANPAGE_OUTPUT}
  DEPENDS ${LK_MANPAGE_SOURCE}
  COMMENT "Compressing the manual page lantkit.1")
add_custom_target(manpage ALL DEPENDS ${LK_MANPAGE_OUTPUT})

# What ./run and the package need, without the test suite and its helpers:
# `cmake --build build --target program`. Installing and packing take what
# the last build made instead of building everything first.
add_custom_target(program)
add_dependencies(program lantkit textlib manpage)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS lantkit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${LK_TEXTLIB_OUTPUT} DESTINATION ${CMAKE_INSTALL_DATADIR}/lantkit)
install(FILES ${LK_MANPAGE_OUTPUT} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/tools/debian/examples/crontab
              ${CMAKE_SOURCE_DIR}/tools/debian/examples/dosbox.conf
              ${CMAKE_SOURCE_DIR}/tools/debian/examples/lantkit.conf
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Who answers for the package: its Maintainer field, its changelog's signer
# and the copyright file's contact. Whoever builds the package for others
# sets it (-DLK_MAINTAINER="Name <address>"); DEBFULLNAME and DEBEMAIL give
# it as they do to Debian's own packaging tools.
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  if(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(LK_MAINTAINER_DEFAULT "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    set(LK_MAINTAINER_DEFAULT "Lanternkit maintainers <$ENV{DEBEMAIL}>")
  endif()
else()
  set(LK_MAINTAINER_DEFAULT "Lanternkit maintainers <maintainers@lanternkit.example>")
endif()
set(LK_MAINTAINER "${LK_MAINTAINER_DEFAULT}" CACHE STRING
    "The package's maintainer, as \"Name <address>\"")
if(NOT LK_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "LK_MAINTAINER must read \"Name <address>\", not \"${LK_MAINTAINER}\"")
endif()

# The package's version is the program's, then the package's own revision,
# as Debian numbers the packaging of a program (its changelog is then
# changelog.Debian.gz).
set(LK_DEBIAN_REVISION 1)
set(LK_DEBIAN_VERSION ${PROJECT_VERSION}-${LK_DEBIAN_REVISION})
# The date of the changelog entry: the day this revision was made, fixed so
# that every build packs the same changelog.
set(LK_CHANGELOG_DATE "Thu, 31 Dec 2026 00:00:00 +0000")
configure_file(${CMAKE_SOURCE_DIR}/tools/debian/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/tools/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
               @ONLY)
set(LK_CHANGELOG_OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(
  OUTPUT ${LK_CHANGELOG_OUTPUT}
  COMMAND ${LK_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/debian/changelog > ${LK_CHANGELOG_OUTPUT}
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(changelog ALL DEPENDS ${LK_CHANGELOG_OUTPUT})
add_dependencies(program changelog)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${LK_CHANGELOG_OUTPUT}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/tools/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME lantkit)

# A stripped program keeps no compiler notes either, as Debian strips its own
# (strip alone leaves .comment and .note).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(
      COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lantkit\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

set(CPACK_PACKAGE_NAME lantkit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LK_DEBIAN_REVISION})
set(CPACK_PACKAGE_CONTACT "${LK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "sysop's utility shell and configurator for a PCBoard bulletin-board system")
set(CPACK_PACKAGE_DESCRIPTION
    "Lanternkit writes the options and node files that the package's DOS programs
read, and gives the sysop a full-screen desktop of everyday utilities and a
command-line zero-byte utility for cron. It maps DOS drives onto host folders,
also from the mount lines of an existing dosbox.conf.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "dosbox | dosemu")
set(CPACK_STRIP_FILES ON)
include(CPack)

# The installation test installs from this build folder and packs it.
target_compile_definitions(lk_tests PRIVATE
  LK_CMAKE_COMMAND="${CMAKE_COMMAND}" LK_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}")
add_dependencies(lk_tests manpage)
