# Runs the data check on INPUT and succeeds only when the check refuses it
# with a message that matches EXPECT.
#   cmake -DREADELF=... -DCHECK=<CheckNoBss.cmake> -DINPUT=<object> -DEXPECT=<regex> -P ExpectRefused.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DREADELF=${READELF} -DINPUT=${INPUT} -P ${CHECK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the data check passed ${INPUT}")
endif()
if(NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "the data check refused ${INPUT} without naming ${EXPECT}:\n${err}")
endif()
message(STATUS "refused as expected:\n${err}")
