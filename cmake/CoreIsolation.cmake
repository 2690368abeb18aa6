# The core must build without Qt and without X11, and on Linux and Windows alike. The
# core target links neither toolkit, and this check stops the configure step when a core
# file includes a toolkit's header or one of an operating system (POSIX or Win32): what
# the core needs of the system it asks of src/platform.
function(numquill_check_core_isolation)
  set(offenders "")
  foreach(file IN LISTS ARGN)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      if(line MATCHES "[<\"](Q[A-Za-z]+|qt[A-Za-z0-9]*/|Qt[A-Za-z]+/|X11/|xcb/)")
        list(APPEND offenders "${file}: ${line}")
      elseif(line MATCHES "[<\"](unistd|fcntl|pwd|grp|dirent|windows)\\.h[>\"]|[<\"]sys/")
        list(APPEND offenders "${file}: ${line}")
      endif()
    endforeach()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR
      "The core may not include Qt, X11 or operating-system headers (use src/platform):\n  ${text}")
  endif()
endfunction()
