# Runs PROGRAM in a fresh WORK folder and checks every file it leaves there against
# MANIFEST, one line per file: its SHA-256, its size and its path. With
# QZ_UPDATE_GOLDEN set in the environment the manifest is written instead, for review.
#   cmake -DPROGRAM=... -DWORK=... -DMANIFEST=... -P CompareOutputs.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PROGRAM}" WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()

file(GLOB_RECURSE files RELATIVE "${WORK}" "${WORK}/*")
list(SORT files)
set(lines "")
foreach(name IN LISTS files)
  file(SHA256 "${WORK}/${name}" digest)
  file(SIZE "${WORK}/${name}" size)
  string(APPEND lines "${digest} ${size} ${name}\n")
endforeach()

if(DEFINED ENV{QZ_UPDATE_GOLDEN})
  file(WRITE "${MANIFEST}" "${lines}")
  return()
endif()

file(READ "${MANIFEST}" expected)
if(lines STREQUAL expected)
  list(LENGTH files count)
  message(STATUS "${count} files as in the manifest")
  return()
endif()
# The lines of either side that the other lacks.
string(REPLACE "\n" ";" got "${lines}")
string(REPLACE "\n" ";" want "${expected}")
set(missing ${want})
list(REMOVE_ITEM missing ${got})
set(unexpected ${got})
list(REMOVE_ITEM unexpected ${want})
list(JOIN missing "\n  " missing)
list(JOIN unexpected "\n  " unexpected)
message(FATAL_ERROR "the outputs differ from the manifest\nexpected:\n  ${missing}\nwritten:\n  ${unexpected}")
