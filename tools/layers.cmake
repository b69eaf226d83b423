# Every folder under src/ is one layer and one static library. A layer sees
# only the headers of its own folder and of the layers it links, and the build
# refuses the ways around that:
#   - each library publishes its folder through a staged include tree of its
#     own (a link in the build folder), and src/ itself is on no include path,
#     so an include of a layer above, or of one not linked, is not found;
#   - the headers of each library are its public header set, and each is
#     compiled on its own with only what the library gives its users
#     (`<target>_verify_interface_header_sets`), so a header that only a
#     higher layer includes cannot lean on that layer's headers unnoticed;
#   - the include gate refuses an include path that climbs ("../x.h",
#     "config/../core/x.h") or is absolute, which the compiler would resolve
#     against the including file's own folder, whatever the layers say.
# The scratch project of tests/build/layer_gate_test.cc builds through the
# same functions.

# The gate's stamp is rebuilt whenever a source or header under one of the
# given folders changes; every layer waits for it.
function(lk_include_gate)
  set(files)
  foreach(root ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/*.cc ${root}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(stamp ${PROJECT_BINARY_DIR}/include_gate.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DROOTS=${ARGN}" -P ${LK_INCLUDE_GATE_SCRIPT}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${LK_INCLUDE_GATE_SCRIPT}
    COMMENT "Checking that no include climbs out of its layer"
    VERBATIM)
  add_custom_target(lk_include_gate ALL DEPENDS ${stamp})
endfunction()
set(LK_INCLUDE_GATE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/include_gate.cmake)

function(lk_layer name folder)
  cmake_parse_arguments(L "" "" "PUBLIC;PRIVATE" ${ARGN})
  set(source ${PROJECT_SOURCE_DIR}/src/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${source}/*.cc)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
  add_library(${name} STATIC ${sources})
  set(stage ${PROJECT_BINARY_DIR}/layers/${name})
  get_filename_component(stage_parent ${stage}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${stage_parent})
  if(NOT EXISTS ${stage}/${folder})
    file(CREATE_LINK ${source} ${stage}/${folder} SYMBOLIC)
  endif()
  list(TRANSFORM headers PREPEND ${stage}/${folder}/)
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${stage} FILES ${headers})
  set_target_properties(${name} PROPERTIES VERIFY_INTERFACE_HEADER_SETS ON)
  target_compile_options(${name} PRIVATE ${LK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  if(TARGET lk_include_gate)
    add_dependencies(${name} lk_include_gate)
  endif()
endfunction()
