# The layering of the program, checked from CTest (label layering):
#   cmake -DCONFIG=<file> -DCHECK=includes -P checklayering.cmake
#     Runs the preprocessor over every source of one library (LIBRARY: the core, the
#     render library, the glyph data, best fit, the banners or the pictures) with that library's own flags and fails
#     when one of them reaches, directly or through other headers, a header of a Qt module
#     the library may not use (QT_MODULES) or a header of src/ that is neither the
#     library's nor one of the libraries below it (ALLOWED_FILES).
#   cmake -DSOURCE_DIR=<src> -DCHECK=windows -P checklayering.cmake
#     Fails when a file includes a header of a layer of the windows above its own: the main
#     window's room (app/, but for the core's palette) from outside it, the commands or the
#     glyph map from a subsystem's folder, or a subsystem's header from the shared widgets.
#   cmake -DCONFIG=<file> -DCHECK=links -P checklayering.cmake
#     Reads the shared libraries that a program linking only glyphsmith_core needs, and
#     fails when one of them is a Qt library other than Qt Core or a library that is not
#     part of the C and C++ runtime.
# CONFIG is written at configure time: the compiler, the flags, the file lists, the probe.

cmake_minimum_required(VERSION 3.21)
if(CONFIG)
  include(${CONFIG})
endif()

if(CHECK STREQUAL "includes")
  file(REAL_PATH "${QT_HEADERS}" qt_root)
  file(REAL_PATH "${SOURCE_DIR}" src_root)
  set(allowed)
  foreach(file IN LISTS ALLOWED_FILES)
    file(REAL_PATH "${file}" real BASE_DIRECTORY "${SOURCE_DIR}")
    list(APPEND allowed "${real}")
  endforeach()
  set(failures 0)
  foreach(source IN LISTS SOURCES)
    execute_process(COMMAND ${COMPILER} ${FLAGS} -E -H -o /dev/null ${source}
                    WORKING_DIRECTORY ${SOURCE_DIR}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE tree)
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${source} does not go through the preprocessor with the include folders of ${LIBRARY}:\n${tree}")
      math(EXPR failures "${failures} + 1")
      continue()
    endif()
    # -H prints each header opened, one per line, behind as many dots as it is deep.
    string(REPLACE "\n" ";" lines "${tree}")
    set(chain)
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^(\\.+) (.+)$")
        continue()
      endif()
      string(LENGTH "${CMAKE_MATCH_1}" depth)
      file(REAL_PATH "${CMAKE_MATCH_2}" header BASE_DIRECTORY "${SOURCE_DIR}")
      math(EXPR keep "${depth} - 1")
      list(SUBLIST chain 0 ${keep} chain)
      list(APPEND chain "${header}")
      set(reason "")
      cmake_path(IS_PREFIX qt_root "${header}" NORMALIZE in_qt)
      cmake_path(IS_PREFIX src_root "${header}" NORMALIZE in_src)
      if(in_qt)
        file(RELATIVE_PATH relative "${qt_root}" "${header}")
        if(NOT relative MATCHES "^(${QT_MODULES})/")
          set(reason "<${relative}>, a header of a Qt module that ${LIBRARY} may not use")
        endif()
      elseif(in_src AND NOT header IN_LIST allowed)
        file(RELATIVE_PATH relative "${src_root}" "${header}")
        set(reason "${relative}, which is not a file of ${LIBRARY} or of a library below it")
      endif()
      if(reason)
        list(JOIN chain "\n    includes " through)
        message(SEND_ERROR "${source} reaches ${reason}:\n    ${source}\n    includes ${through}")
        math(EXPR failures "${failures} + 1")
        break()
      endif()
    endforeach()
  endforeach()
  list(LENGTH SOURCES count)
  if(failures GREATER 0)
    message(FATAL_ERROR "${failures} of the ${count} sources of ${LIBRARY} reach headers above it.")
  endif()
  message(STATUS "The ${count} sources of ${LIBRARY} include their own Qt modules and the headers of their layer and below only.")

elseif(CHECK STREQUAL "windows")
  # The main window's room is above everything, the commands and the glyph map above the
  # subsystems' windows, and the shared widgets below those.
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
  set(failures 0)
  foreach(file IN LISTS files)
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
      set(binds "")
      if(NOT file MATCHES "^app/" AND header MATCHES "^app/" AND NOT header STREQUAL "app/palette.h")
        set(binds "the main window's room (app/) is above every other folder")
      elseif(NOT file MATCHES "^(app|commands|glyphmap)/" AND header MATCHES "^(commands|glyphmap)/")
        set(binds "the commands and the glyph map are above the subsystems' windows")
      elseif(file MATCHES "^widgets/" AND header MATCHES "^(documents|effects|compression|projects|help|banner|picture)/")
        set(binds "the shared widgets are below the subsystems' windows")
      endif()
      if(binds)
        message(SEND_ERROR "${file} includes \"${header}\": ${binds}")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
  if(failures GREATER 0)
    message(FATAL_ERROR "${failures} includes go up the layers of the windows.")
  endif()
  message(STATUS "The windows' folders include their own layer and below only.")

elseif(CHECK STREQUAL "links")
  execute_process(COMMAND ${READELF} --dynamic ${PROBE}
                  RESULT_VARIABLE result OUTPUT_VARIABLE dynamic ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot read the libraries of ${PROBE}: ${error}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[([^]]+)\\]" entries "${dynamic}")
  set(needed)
  set(wrong)
  set(has_core FALSE)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" library "${entry}")
    list(APPEND needed ${library})
    if(library MATCHES "^libQt6Core\\.so")
      set(has_core TRUE)
    endif()
    # Qt Core, and the C and C++ runtime (with the sanitizers' when they are built in).
    if(NOT library MATCHES "^(libQt6Core|libstdc\\+\\+|libc\\+\\+|libc\\+\\+abi|libm|libgcc_s|libc|libpthread|libdl|librt|libasan|libubsan|ld-linux.*)\\.so")
      list(APPEND wrong ${library})
    endif()
  endforeach()
  if(NOT has_core)
    message(FATAL_ERROR "A program linking only glyphsmith_core does not need Qt Core; the probe "
                        "links nothing and this check sees nothing: ${needed}")
  endif()
  if(wrong)
    list(JOIN wrong ", " wrong)
    message(FATAL_ERROR "glyphsmith_core links more than Qt Core: a program linking only the core needs ${wrong}.")
  endif()
  list(JOIN needed ", " needed)
  message(STATUS "A program linking only glyphsmith_core needs ${needed}.")
else()
  message(FATAL_ERROR "CHECK must be includes, links or windows, not \"${CHECK}\".")
endif()
