# Run by CPack on the staged files before packing: strips the programs and the
# input-method addon the way Debian does (dh_strip), debug symbols, comment and note
# sections alike. Each package's files are staged in a folder of their own.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(programs "")
set(libraries "")
foreach(file IN LISTS staged)
  if(file MATCHES "/usr/bin/[^/]+$" OR file MATCHES "/usr/libexec/numquill/[^/]+$")
    list(APPEND programs ${file})
  elseif(file MATCHES "/fcitx5/[^/]+\\.so$")
    list(APPEND libraries ${file})
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "No program found to strip in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# A shared library keeps the symbols it exports.
foreach(library IN LISTS libraries)
  execute_process(COMMAND strip --strip-unneeded --remove-section=.comment
                          --remove-section=.note ${library}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
