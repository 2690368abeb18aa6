# Inside the core, folders depend one way: each may include the folders named for it
# below (and itself), nothing else. The table has no cycle, so the check stops any
# include that would close one, at configure time.
set(NUMQUILL_LAYER_EDGES
    "platform:"
    "keys: platform"
    "output: keys platform"
    "settings: platform"
    "engines: output keys settings platform"
    "dictionary: engines output keys settings platform"
    "capture: engines output keys settings platform"
    "learning: dictionary keys platform"
    "core: capture dictionary engines learning output keys settings platform"
    "shell: core capture dictionary engines learning output keys settings platform"
    "ime: shell core capture engines output keys settings platform")

# numquill_check_core_layers(SOURCE_DIR FILES...): every quoted include of a core file
# (or of an interface in platform/) names its own folder or one the table allows for it.
function(numquill_check_core_layers source_dir)
  set(offenders "")
  foreach(file IN LISTS ARGN)
    file(RELATIVE_PATH relative "${source_dir}" "${file}")
    string(REGEX REPLACE "/.*" "" from "${relative}")
    set(allowed "")
    foreach(edge IN LISTS NUMQUILL_LAYER_EDGES)
      if(edge MATCHES "^${from}:(.*)$")
        string(STRIP "${CMAKE_MATCH_1}" allowed)
        string(REPLACE " " ";" allowed "${allowed}")
      endif()
    endforeach()
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_0-9]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_0-9]+)/.*" "\\1" to "${line}")
      if(NOT to STREQUAL from AND NOT to IN_LIST allowed)
        list(APPEND offenders "${relative}: ${from} -> ${to}")
      endif()
    endforeach()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "A core folder includes one it may not (cmake/CoreLayers.cmake lists "
                        "the allowed ones; dependencies run one way):\n  ${text}")
  endif()
endfunction()

# numquill_check_frontend_layers(SOURCE_DIR FILES...): a front end (frontends/NAME/) draws
# and forwards over the program layer; it never includes another front end, and reaches
# the words and learning only through the program layer (shell/), never dictionary/ or
# learning/ themselves.
function(numquill_check_frontend_layers source_dir)
  set(offenders "")
  foreach(file IN LISTS ARGN)
    file(RELATIVE_PATH relative "${source_dir}" "${file}")
    if(NOT relative MATCHES "^frontends/([a-z_0-9]+)/")
      message(FATAL_ERROR "${relative} is not a front-end file")
    endif()
    set(own "${CMAKE_MATCH_1}")
    file(STRINGS "${file}" words REGEX "^[ \t]*#[ \t]*include[ \t]*\"(dictionary|learning)/")
    foreach(line IN LISTS words)
      list(APPEND offenders "${relative}: ${line}")
    endforeach()
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"frontends/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"frontends/([a-z_0-9]+)/.*" "\\1" to
                           "${line}")
      if(NOT to STREQUAL own)
        list(APPEND offenders "${relative}: frontends/${own} -> frontends/${to}")
      endif()
    endforeach()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "A front end includes another one, or the words or learning directly "
                        "(each draws over the program layer alone):\n  ${text}")
  endif()
endfunction()
