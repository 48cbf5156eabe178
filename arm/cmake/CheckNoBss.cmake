# Build check of controller objects: the link script places ".bss" in ROM and
# gives RAM no load image, so target code may keep variables only in common
# data or in a ".data" section that holds nothing but zero bytes.
#
#   cmake -DREADELF=<arm-none-eabi-readelf> -DINPUT=<object or archive> -P CheckNoBss.cmake
#
# Fails, naming each offending object and section, when a writable section
# other than ".data" has a size, or ".data" holds a non-zero byte or a relocation.

if(NOT READELF OR NOT INPUT)
  message(FATAL_ERROR "CheckNoBss: READELF and INPUT are required")
endif()

function(run_readelf outvar)
  execute_process(COMMAND ${READELF} ${ARGN} ${INPUT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "CheckNoBss: ${READELF} failed on ${INPUT}: ${err}")
  endif()
  string(REPLACE ";" "," out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  set(${outvar} "${lines}" PARENT_SCOPE)
endfunction()

# The object a "File:" line names (archives list each member), else the input.
function(member_of line outvar)
  if(line MATCHES "^File: (.+)$")
    set(${outvar} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endif()
endfunction()

set(faults)
set(member ${INPUT})

run_readelf(sections -S -W)
foreach(line IN LISTS sections)
  member_of("${line}" member)
  if(NOT line MATCHES "^ *\\[ *[0-9]+\\] ([^ ]+) +([A-Z_]+) +[0-9a-f]+ [0-9a-f]+ ([0-9a-f]+) [0-9a-f]+ +([A-Za-z]*) ")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  set(size ${CMAKE_MATCH_3})
  set(flags ${CMAKE_MATCH_4})
  if(name MATCHES "^\\.rela?\\.data")
    list(APPEND faults "${member}: ${name}: an initial value that needs a load image")
  elseif(flags MATCHES "W" AND NOT name STREQUAL ".data" AND NOT size MATCHES "^0+$")
    list(APPEND faults "${member}: ${name} holds 0x${size} bytes")
  endif()
endforeach()

set(member ${INPUT})
run_readelf(dump -x .data)
foreach(line IN LISTS dump)
  member_of("${line}" member)
  if(line MATCHES "^  0x[0-9a-f]+ ((([0-9a-f]+) )+)")
    if(CMAKE_MATCH_1 MATCHES "[1-9a-f]")
      list(APPEND faults "${member}: .data holds a non-zero initial value")
    endif()
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Controller objects keep data that needs a load image or lies in ROM (allowed: common data, zero .data):\n  ${text}")
endif()
