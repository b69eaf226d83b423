# The text library. data/Lantkit.txt is its readable source; build_textlib
# checks it against the screens that read it and writes Lantkit.dat beside the
# program. A source that leaves a screen short of a line fails the build.
add_executable(build_textlib tools/build_textlib.cc src/base/text_library_source.cc
               src/base/version.cc)
target_include_directories(build_textlib PRIVATE ${PROJECT_BINARY_DIR}/layers/lk_base)
target_compile_options(build_textlib PRIVATE ${LK_WARNINGS})
target_link_libraries(build_textlib PRIVATE lk_platform_machine)

set(LK_TEXTLIB_SOURCE ${CMAKE_SOURCE_DIR}/data/Lantkit.txt)
set(LK_TEXTLIB_OUTPUT ${CMAKE_BINARY_DIR}/Lantkit.dat)
add_custom_command(
  OUTPUT ${LK_TEXTLIB_OUTPUT}
  COMMAND build_textlib ${LK_TEXTLIB_SOURCE} ${LK_TEXTLIB_OUTPUT}
  DEPENDS build_textlib ${LK_TEXTLIB_SOURCE}
  COMMENT "Building the text library Lantkit.dat"
  VERBATIM)
add_custom_target(textlib ALL DEPENDS ${LK_TEXTLIB_OUTPUT})
