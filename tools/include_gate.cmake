# The include gate (tools/layers.cmake): fails, naming every offending line,
# when a file under ROOTS includes a path that climbs ("..") or is absolute.
# Run as: cmake -DROOTS=dir;dir -P include_gate.cmake
set(refused)
foreach(root ${ROOTS})
  file(GLOB_RECURSE files ${root}/*.cc ${root}/*.h)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "include[ \t]*[<\"]([^>\"]*)[>\"]")
        set(path ${CMAKE_MATCH_1})
        if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/")
          list(APPEND refused "${file}: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(refused)
  list(JOIN refused "\n  " listing)
  message(FATAL_ERROR "An include climbs out of its layer; name the header by its "
                      "layer (\"layer/header.h\") instead:\n  ${listing}")
endif()
