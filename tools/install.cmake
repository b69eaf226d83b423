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

set(CPACK_PACKAGE_NAME lantkit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Lanternkit maintainers <lantkit@localhost>")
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
