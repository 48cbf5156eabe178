# Runs one tool the way the IDE's build judges it: every line the tool prints
# counts as an error, as does a non-zero exit code.
#   cmake -P QzArmQuiet.cmake <tool> <arguments...>
set(command)
set(take OFF)
foreach(i RANGE 1 ${CMAKE_ARGC})
  if(i EQUAL CMAKE_ARGC)
    break()
  endif()
  if(take)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} MATCHES "QzArmQuiet\\.cmake$")
    set(take ON)
  endif()
endforeach()
execute_process(COMMAND ${command} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "${command}\nexit code ${rc}; every line counts as an error:\n${out}${err}")
endif()
