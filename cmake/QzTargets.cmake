# Build conventions shared by every target of the project.
include(GenerateExportHeader)

# Warnings and include paths of our own code.
function(qz_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # A unity batch includes its sources, so GCC takes each source's anonymous namespace
  # for a header's and would warn about every test fixture declared in one.
  if(QZ_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(QZ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/exports>)
endfunction()

# The test programs' own code: GoogleTest and the test sources. Light optimisation
# (-Og: it keeps the passes the flow warnings need and compiles in about four fifths of
# the time of -O1) compiles it in much less time and runs the tests about as fast (the
# libraries under test keep the build's flags). A sanitizer build leaves it
# uninstrumented, for the same reason, and checks only the libraries under test.
# Optimised, GCC 12 takes a std::string built by operator+ for a write out of bounds
# (-Warray-bounds, -Wstringop-overflow, its bug 105329): the test programs go
# without those two warnings.
function(qz_test_program_defaults target)
  qz_target_defaults(${target})
  # The standard library checks its indexes in the tests' own code in every tree, so that
  # a sanitizer tree may link the plain tree's test objects (qz_link_plain_test_objects).
  target_compile_options(${target} PRIVATE -Og -D_GLIBCXX_ASSERTIONS)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  if(QZ_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()

# A static, position-independent library compiled into the deliverables that use it.
#   qz_add_static(name SOURCES ... [LIBS ...])
function(qz_add_static name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  qz_target_defaults(${name})
  # Test equipment, which holds no reader under test.
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/(tests|testsupport)$")
    set_property(GLOBAL APPEND PROPERTY QZ_TEST_TARGETS ${name})
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# A shared deliverable with hidden symbols and one export macro, <NAME>_API, from
# the generated header "<name>/<name>_api.h".
#   qz_add_shared(name SOURCES ... [LIBS ...])
function(qz_add_shared name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  qz_target_defaults(${name})
  string(TOUPPER ${name} upper)
  generate_export_header(${name}
    EXPORT_MACRO_NAME ${upper}_API
    EXPORT_FILE_NAME ${PROJECT_BINARY_DIR}/exports/${name}/${name}_api.h)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# Every test program gets, before its main, a home folder and XDG base folders of its
# own and the font set every test draws with, whatever fonts the machine has
# (testsupport/TestHome.cpp; cmake/fonts.conf.in, written into the build tree with the
# font cache the tests share).
if(QZ_BUILD_TESTS)
  set(QZ_FONT_CACHE ${PROJECT_BINARY_DIR}/fontconfig-cache)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in ${PROJECT_BINARY_DIR}/fonts.conf @ONLY)
  add_library(qz_test_home OBJECT ${PROJECT_SOURCE_DIR}/testsupport/TestHome.cpp)
  target_compile_definitions(qz_test_home PRIVATE QZ_TEST_FONTS="${PROJECT_BINARY_DIR}/fonts.conf")
  qz_test_program_defaults(qz_test_home)
endif()

# One GoogleTest executable registered with CTest, one CTest test per case.
#   qz_add_gtest(name [XVFB] SOURCES ... [LIBS ...])
# XVFB: a program that shows real windows; each of its cases runs under a virtual X
# server of its own (xvfb-run) with the X platform, and it is skipped where xvfb-run
# is not installed.
function(qz_add_gtest name)
  if(NOT QZ_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "XVFB" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  qz_test_program_defaults(${name})
  target_link_libraries(${name} PRIVATE qz_test_home ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_property(GLOBAL APPEND PROPERTY QZ_TEST_TARGETS ${name})
  set(data "QZ_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(ARG_XVFB)
    find_program(QZ_XVFB_RUN xvfb-run)
    if(NOT QZ_XVFB_RUN)
      add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "xvfb-run is not installed")
      set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "xvfb-run is not installed" LABELS ${name})
      return()
    endif()
    qz_xvfb_launcher(${name})
  endif()
  # Each test carries its program's name as a label, so a run can pick programs. A
  # parameterised test is named by its name generator, never by its value's bytes. The
  # list of cases is asked for at the run, with a bound a busy machine meets.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT ${data} LABELS ${name})
endfunction()

# Runs the real-window program `name`, for its list of cases and for each case, under
# cmake/xvfb-test.sh (see qz_add_gtest).
function(qz_xvfb_launcher name)
  set(launcher sh ${PROJECT_SOURCE_DIR}/cmake/xvfb-test.sh ${QZ_XVFB_RUN})
  # The X platform's system libraries (xkbcommon, D-Bus) read past their strings' ends
  # and keep allocations to the end: a sanitizer build checks these programs without
  # those two checks.
  if(QZ_SANITIZE)
    list(PREPEND launcher ${CMAKE_COMMAND} -E env "ASAN_OPTIONS=detect_leaks=0:strict_string_checks=0")
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
endfunction()

# A sanitizer tree checks the libraries under test; the test programs' own code is never
# instrumented, nor need the test equipment be (the static libraries of the tests/ and
# testsupport/ folders), which holds no reader under test. Given the plain tree, built
# with Ninja before it (QZ_PLAIN_TREE), a sanitizer tree links their objects from there
# instead of compiling them again; not those whose code names a program or file of the
# tree (a $<TARGET_FILE:...> definition or one naming the build folder), which must be
# the sanitizer tree's own. Called once every target is defined.
set(QZ_PLAIN_TREE "" CACHE PATH "A plain build tree whose test objects a sanitizer tree links")
function(qz_link_plain_test_objects)
  if(NOT QZ_PLAIN_TREE OR NOT QZ_SANITIZE)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY QZ_TEST_TARGETS)
  set(outputs)
  foreach(target IN LISTS targets)
    get_target_property(definitions ${target} COMPILE_DEFINITIONS)
    string(FIND "${definitions}" "${PROJECT_BINARY_DIR}" names_tree)
    if(definitions MATCHES "TARGET_FILE" OR NOT names_tree EQUAL -1)
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(folder ${target} BINARY_DIR)
    file(RELATIVE_PATH folder ${PROJECT_BINARY_DIR} ${folder})
    if(type STREQUAL "EXECUTABLE")
      set(output ${folder}/${target})
    else()
      set(output ${folder}/lib${target}.a)
    endif()
    list(APPEND outputs ${output})
    set(target_of_${output} ${target})
  endforeach()
  execute_process(COMMAND ${CMAKE_MAKE_PROGRAM} -C ${QZ_PLAIN_TREE} -t query ${outputs}
    OUTPUT_VARIABLE query RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(STATUS "The plain tree ${QZ_PLAIN_TREE} does not answer: the test programs are compiled here")
    return()
  endif()
  # "<output>:" then "  input: <rule>" and its explicit inputs, one a line.
  string(REPLACE "\n" ";" lines "${query}")
  set(target "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ].*):$")
      set(target "${target_of_${CMAKE_MATCH_1}}")
      set(objects_of_${target} "")
    elseif(target AND line MATCHES "^    ([^|].*/CMakeFiles/${target}\\.dir/.*\\.o)$")
      list(APPEND objects_of_${target} ${QZ_PLAIN_TREE}/${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(linked 0)
  foreach(output IN LISTS outputs)
    set(target "${target_of_${output}}")
    if(objects_of_${target})
      set_property(TARGET ${target} PROPERTY SOURCES ${objects_of_${target}})
      set_property(TARGET ${target} PROPERTY LINKER_LANGUAGE CXX)
      math(EXPR linked "${linked} + 1")
    endif()
  endforeach()
  message(STATUS "${linked} test programs and libraries link the objects of ${QZ_PLAIN_TREE}")
endfunction()

# A Google Benchmark program for speed and memory figures, run by hand and never by
# CTest. Built only on request: `cmake --build build --target benchmarks` builds them
# all, or name one program; the default build leaves them out.
#   qz_add_benchmark(name SOURCES ... [LIBS ...])
# A program with its own main() keeps it: the library's main is then left unused.
function(qz_add_benchmark name)
  if(NOT QZ_BUILD_TESTS)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  qz_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks ${name})
endfunction()
