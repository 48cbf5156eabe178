# The controller side of the build: the GNU ARM cross tools, the target flags
# and helpers that compile, archive, assemble and link controller code with
# them from inside the host build.
include_guard(DIRECTORY)

foreach(tool gcc as ld ar objcopy nm readelf)
  string(TOUPPER ${tool} upper)
  find_program(QZ_ARM_${upper} arm-none-eabi-${tool} REQUIRED)
endforeach()

execute_process(COMMAND ${QZ_ARM_GCC} -print-prog-name=cc1
  OUTPUT_VARIABLE QZ_ARM_CC1 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${QZ_ARM_GCC} -mthumb -mcpu=cortex-m3 -print-libgcc-file-name
  OUTPUT_VARIABLE QZ_ARM_LIBGCC OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# The library-objects folder: the start-up file, the runtime archive "qz.lib"
# and the support library "clib.lib", as a build of a controller program finds them.
set(QZ_LIBOBJ_DIR ${PROJECT_BINARY_DIR}/lib CACHE PATH "Library-objects folder of controller programs")
set(QZ_ARMRTL_LIB ${QZ_LIBOBJ_DIR}/qz.lib)
set(QZ_CLIB_LIB ${QZ_LIBOBJ_DIR}/clib.lib)
set(QZ_STARTUP_SOURCE ${QZ_LIBOBJ_DIR}/startup/startup.s02)

# Target flags. The small-page parameter lets C code read the firmware's table
# at its fixed low address without a bounds warning.
set(QZ_ARM_CFLAGS
  -mcpu=cortex-m3 -mthumb -mfloat-abi=soft -Os -ffreestanding -fno-builtin
  -ffunction-sections -fdata-sections -fno-tree-loop-distribute-patterns
  --param=min-pagesize=0 -Wall -Wextra)
if(QZ_WERROR)
  list(APPEND QZ_ARM_CFLAGS -Werror)
endif()

# The flags the IDE's build hands to the preprocessor and the assembler.
set(QZ_ARM_CC1_FLAGS -E -lang-asm -mfpu=vfp -mfloat-abi=soft -quiet -nostdinc
  -mcpu=cortex-m3 -mthumb -mlittle-endian -D__ARCH_ARM_CORTEXM3_v7m__=1)
set(QZ_ARM_AS_FLAGS -mcpu=cortex-m3 -mthumb -mlittle-endian -mfpu=vfp -mfloat-abi=soft)
# The IDE's link command before its inputs, its outputs and the link script.
set(QZ_ARM_LD_FLAGS --strip-all -X -nostdlib -e__reset --omagic -EL --gc-sections)

# Compiles C (.c) and preprocessed assembler (.S) sources for the target.
#   qz_arm_objects(<out-var> DIR <object folder> SOURCES ... [INCLUDES ...])
function(qz_arm_objects outvar)
  cmake_parse_arguments(ARG "" "DIR" "SOURCES;INCLUDES" ${ARGN})
  set(includes)
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND includes -I${dir})
  endforeach()
  set(objects)
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(path ${src} ABSOLUTE)
    get_filename_component(stem ${src} NAME_WE)
    set(obj ${ARG_DIR}/${stem}.o)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${QZ_ARM_GCC} ${QZ_ARM_CFLAGS} ${includes} -MD -MF ${obj}.d -c ${path} -o ${obj}
      DEPENDS ${path}
      DEPFILE ${obj}.d
      COMMENT "Compiling ${stem} for the controller"
      VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  set(${outvar} ${objects} PARENT_SCOPE)
endfunction()

# The tool runs of the IDE's build count every line a tool prints as an error.
set(QZ_ARM_QUIET ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_LIST_DIR}/QzArmQuiet.cmake)

# Preprocesses and assembles one assembler source the way the IDE's build does
# (cc1 with -lang-asm, then as), leaving the object, the ".tmp" text and the listing.
#   qz_arm_assemble(<object> <source>)
function(qz_arm_assemble obj src)
  get_filename_component(path ${src} ABSOLUTE)
  string(REGEX REPLACE "\\.[^.]*$" "" base ${obj})
  add_custom_command(OUTPUT ${obj}
    COMMAND ${QZ_ARM_QUIET} ${QZ_ARM_CC1} ${QZ_ARM_CC1_FLAGS} ${path} -o ${base}.tmp
    COMMAND ${QZ_ARM_QUIET} ${QZ_ARM_AS} ${QZ_ARM_AS_FLAGS} ${base}.tmp -adhlns=${base}.lst -o ${obj}
    DEPENDS ${path}
    COMMENT "Assembling ${src} for the controller"
    VERBATIM)
endfunction()

# Builds an ARM archive from objects and, optionally, chosen members of another archive.
#   qz_arm_archive(<output> OBJECTS ... [FROM <archive> MEMBERS ...])
function(qz_arm_archive output)
  cmake_parse_arguments(ARG "" "FROM" "OBJECTS;MEMBERS" ${ARGN})
  get_filename_component(name ${output} NAME)
  set(script "CREATE ${output}\n")
  if(ARG_FROM)
    list(JOIN ARG_MEMBERS ", " members)
    string(APPEND script "ADDLIB ${ARG_FROM} (${members})\n")
  endif()
  foreach(obj IN LISTS ARG_OBJECTS)
    string(APPEND script "ADDMOD ${obj}\n")
  endforeach()
  string(APPEND script "SAVE\nEND\n")
  set(mri ${CMAKE_CURRENT_BINARY_DIR}/${name}.mri)
  file(GENERATE OUTPUT ${mri} CONTENT "${script}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${output}
    COMMAND ${QZ_ARM_AR} -M < ${mri}
    DEPENDS ${ARG_OBJECTS} ${ARG_FROM} ${mri}
    COMMENT "Archiving ${name}"
    VERBATIM)
endfunction()

# Writes a link script from the link template with a memory map (code start and
# end, data start and end, inclusive) into <output>, lines ended by CR LF.
#   qz_arm_link_script(<output> <code start> <code end> <data start> <data end>)
function(qz_arm_link_script output codeStart codeEnd dataStart dataEnd)
  math(EXPR codeSize "${codeEnd} - ${codeStart} + 1")
  math(EXPR dataSize "${dataEnd} - ${dataStart} + 1")
  foreach(field codeStart codeSize dataStart dataSize)
    math(EXPR value "${${field}}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING ${value} 2 -1 digits)
    string(TOUPPER ${digits} digits)
    string(LENGTH ${digits} length)
    while(length LESS 8)
      string(PREPEND digits 0)
      math(EXPR length "${length} + 1")
    endwhile()
    set(QZ_${field} ${digits})
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/link.cmd.in ${output} @ONLY NEWLINE_STYLE CRLF)
endfunction()

# Links a controller program with the IDE's link command (with the group closed)
# and converts it to Intel HEX.
#   qz_arm_link_program(<hex> SCRIPT <link.cmd> OBJECTS ... LIBRARIES ... [DEPENDS ...])
# Writes <hex> and, beside it, the image (".out") and the map (".map").
function(qz_arm_link_program hex)
  cmake_parse_arguments(ARG "" "SCRIPT" "OBJECTS;LIBRARIES;DEPENDS" ${ARGN})
  string(REGEX REPLACE "\\.[^.]*$" "" base ${hex})
  add_custom_command(OUTPUT ${hex} ${base}.out ${base}.map
    COMMAND ${QZ_ARM_QUIET} ${QZ_ARM_LD} ${QZ_ARM_LD_FLAGS}
      --start-group --gc-sections ${ARG_OBJECTS} --gc-sections -L${QZ_LIBOBJ_DIR}
      --gc-sections ${ARG_LIBRARIES} --end-group
      --output=${base}.out -Map=${base}.map --cref -T${ARG_SCRIPT}
    COMMAND ${QZ_ARM_QUIET} ${QZ_ARM_OBJCOPY} -O ihex ${base}.out ${hex}
    DEPENDS ${ARG_OBJECTS} ${ARG_LIBRARIES} ${ARG_SCRIPT} ${ARG_DEPENDS}
    COMMENT "Linking controller program ${base}.out"
    VERBATIM)
endfunction()
