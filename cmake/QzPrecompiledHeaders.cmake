# Precompiled headers shared by the test programs. A small host program compiles each
# header set once, and every test program of its kind reuses that header
# (target_precompile_headers REUSE_FROM): the standard library and GoogleTest for all,
# with Qt Widgets for the programs that link Qt Widgets.
#
# GCC takes a precompiled header only where each macro defined when it was made is
# defined alike, and rejects it otherwise (an error here, never a silent slow build);
# so the hosts define no macro that some reuser lacks. GCC does not check the
# optimisation and code options, so a reuser's own options must equal its host's:
# qz_reuse_test_pch fails the configuration when they differ.

set(QZ_TEST_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <functional> <map> <memory> <mutex> <optional> <random> <string>
  <string_view> <thread> <utility> <vector>
  <gtest/gtest.h>)
# No Qt test header: they read the folders Qt6::Test defines for each program.
set(QZ_QT_TEST_PCH_HEADERS
  <QApplication> <QWidget> <QPainter> <QImage> <QPushButton> <QLabel> <QLineEdit>
  <QComboBox> <QCheckBox> <QGroupBox> <QMouseEvent> <QKeyEvent> <QTimer> <QPointer>)

# The host of one header set: a program of one empty source, built with the options of
# the test programs.
#   qz_add_pch_host(name [HEADERS ...] LIBS ...)
function(qz_add_pch_host name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  set(source ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled header of ${name}.\n")
  add_executable(${name} EXCLUDE_FROM_ALL ${source})
  qz_test_program_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${QZ_TEST_PCH_HEADERS} ${ARG_HEADERS})
endfunction()

# The two hosts, made once by the top-level CMakeLists.txt.
function(qz_add_test_pch_hosts)
  if(NOT QZ_PRECOMPILED_HEADERS)
    return()
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  qz_add_pch_host(qz_test_pch LIBS GTest::gtest GTest::gtest_main)
  qz_add_pch_host(qz_qt_test_pch HEADERS ${QZ_QT_TEST_PCH_HEADERS}
    LIBS GTest::gtest GTest::gtest_main Qt6::Widgets)
endfunction()

# Whether target, or a library it links directly or through others, links Qt Widgets.
function(qz_links_qt_widgets target out)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" item "${item}")
    if(item STREQUAL "Qt6::Widgets")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(item IN_LIST seen OR NOT TARGET ${item} OR item MATCHES "^Qt6::")
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(type ${item} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(direct)
    else()
      get_target_property(direct ${item} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    foreach(list direct interface)
      if(${list})
        list(APPEND pending ${${list}})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The options of a target that decide the code GCC makes, whatever the warnings.
function(qz_code_options target out)
  get_target_property(options ${target} COMPILE_OPTIONS)
  list(FILTER options EXCLUDE REGEX "^-W")
  set(${out} "${options}" PARENT_SCOPE)
endfunction()

# Lets a test program reuse the precompiled header of its kind. Called once its folder
# is read, when every library it links is known (see qz_add_gtest).
function(qz_reuse_test_pch target)
  qz_links_qt_widgets(${target} widgets)
  set(host qz_test_pch)
  if(widgets)
    set(host qz_qt_test_pch)
  endif()
  qz_code_options(${target} mine)
  qz_code_options(${host} theirs)
  if(NOT mine STREQUAL theirs)
    message(FATAL_ERROR "${target} compiles with '${mine}', but the precompiled header it "
      "reuses from ${host} with '${theirs}'; give both the same options.")
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
  target_compile_options(${target} PRIVATE -Werror=invalid-pch)
endfunction()

# Compiler-cache settings a precompiled header needs for cache hits: ccache cannot
# see which macros the header's users define, nor whether it expands __DATE__.
function(qz_pch_compiler_launcher out ccache)
  if(QZ_PRECOMPILED_HEADERS)
    set(${out} env CCACHE_SLOPPINESS=pch_defines,time_macros ${ccache} PARENT_SCOPE)
  else()
    set(${out} ${ccache} PARENT_SCOPE)
  endif()
endfunction()
