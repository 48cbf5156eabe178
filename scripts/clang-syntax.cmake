# Writes a Ninja file that checks the compile commands of a CMake tree with
# -fsyntax-only: one build statement a unit, each leaving a stamp once the unit is
# parsed without an error or a warning. Units that include Qt are left out.
#   cmake -DTREE=<build tree> -P scripts/clang-syntax.cmake
# writes <TREE>/syntax/build.ninja.
if(NOT TREE)
  message(FATAL_ERROR "TREE names the build tree whose compile_commands.json is checked")
endif()
file(READ "${TREE}/compile_commands.json" units)
string(JSON count LENGTH "${units}")
math(EXPR last "${count} - 1")
set(ninja "rule syntax\n  command = cd ${TREE} && $cmd && touch ${TREE}/syntax/$out\n  description = syntax $in\n")
set(checked 0)
foreach(i RANGE ${last})
  string(JSON unit GET "${units}" ${i})
  string(JSON command GET "${unit}" command)
  string(JSON source GET "${unit}" file)
  if(command MATCHES "[Qq]t6")
    continue()
  endif()
  # The object file gives way to the check; Ninja reads '$' as its own mark.
  string(REGEX REPLACE " -o [^ ]+ " " -fsyntax-only " command "${command}")
  string(REPLACE "$" "$$" command "${command}")
  string(APPEND ninja "build ${i}.ok: syntax ${source}\n  cmd = ${command}\n")
  math(EXPR checked "${checked} + 1")
endforeach()
file(WRITE "${TREE}/syntax/build.ninja" "${ninja}")
message(STATUS "${checked} units to check")
