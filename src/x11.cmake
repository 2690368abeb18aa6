# The X11 desktop backend: Xlib, XTEST, XInput2, XFIXES and XKB, run on the Qt
# event loop (QtCore only).
find_package(X11 REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core)

if(NOT X11_Xtst_FOUND OR NOT X11_Xi_FOUND OR NOT X11_Xfixes_FOUND OR NOT X11_Xkb_FOUND)
  message(FATAL_ERROR "The X11 backend needs XTEST, XInput2, XFIXES and XKB "
                      "(Debian: libxtst-dev libxi-dev libxfixes-dev libx11-dev).")
endif()

file(GLOB x11_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/x11/*.cpp)
add_library(numquill_x11 STATIC ${x11_sources})
target_include_directories(numquill_x11 PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(numquill_x11 PUBLIC Qt6::Core X11::X11 X11::Xtst X11::Xi X11::Xfixes)
# What the process behind a window is doing (/proc), for the waits of slow windows.
target_link_libraries(numquill_x11 PUBLIC numquill_xdg)

# The keyboard guard: a small program of its own (Xlib only) that undoes what the
# program left on the keyboard when it ends without doing so itself (see
# x11_keyboard_guard.h). Built beside the program, installed in libexec.
include(GNUInstallDirs)
target_compile_definitions(numquill_x11 PRIVATE
  NUMQUILL_INSTALL_LIBEXECDIR="${CMAKE_INSTALL_FULL_LIBEXECDIR}")
add_executable(numquill-keyboard-guard
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/x11/guard/keyboard_guard_main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/x11/guard/keyboard_guardian.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/x11/x11_keymap_write.cpp)
target_include_directories(numquill-keyboard-guard PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(numquill-keyboard-guard PRIVATE X11::X11 X11::Xtst)
set_target_properties(numquill-keyboard-guard PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(numquill_x11 numquill-keyboard-guard)
install(TARGETS numquill-keyboard-guard RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/numquill)
