# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix threads, for
# std::thread and std::mutex), linked statically so that the programs need no
# libstdc++ or winpthread DLL beside them. Built programs (the dictionary maker, the
# tests) run under wine. scripts/lib/windows.sh builds the dependencies into
# NUMQUILL_WIN_PREFIX and uses this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

set(NUMQUILL_WIN_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build-win-deps/prefix"
    CACHE PATH "Where the cross-built dependencies (SQLite, GoogleTest) are installed")
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${NUMQUILL_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
