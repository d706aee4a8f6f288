# Writes OUTPUT, a header that defines NAME as one digest of the files in
# INPUTS ('|' between them): something a program keeps on disk and computes
# with this code can say which code it came from. The header is rewritten
# only when the digest changes.
string(REPLACE "|" ";" files "${INPUTS}")
list(SORT files)
set(all "")
foreach(file IN LISTS files)
  file(SHA256 "${file}" digest)
  string(APPEND all "${digest}")
endforeach()
string(SHA256 key "${all}")
set(text "// Made by the build (cmake/source_key.cmake); not to be edited.\n#pragma once\n#define ${NAME} \"${key}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
