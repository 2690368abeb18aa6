# The Windows program: the plain Win32 front end (frontends/win32/) over the Win32
# desktop (platform/win32/), around the core and the program shell. Statically linked: numquill.exe
# needs no DLL beside it, only dic.dat and help.htm, which dist/ holds with it.
include(${PROJECT_SOURCE_DIR}/cmake/ProductLinks.cmake)

file(GLOB win32_front_sources CONFIGURE_DEPENDS frontends/win32/*.cpp)
file(GLOB win32_front_headers CONFIGURE_DEPENDS frontends/win32/*.h)
numquill_check_frontend_layers(${CMAKE_CURRENT_SOURCE_DIR} ${win32_front_sources}
                               ${win32_front_headers})
list(FILTER win32_front_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(numquill_win32_front STATIC ${win32_front_sources})
target_link_libraries(numquill_win32_front PUBLIC numquill_shell numquill_win32_platform comctl32
                      comdlg32 winhttp shlwapi)
target_compile_definitions(numquill_win32_front PRIVATE
  "NUMQUILL_FEEDBACK_ADDRESS=\"${NUMQUILL_FEEDBACK_ADDRESS}\""
  "NUMQUILL_UPDATE_CHECK_URL=\"${NUMQUILL_UPDATE_CHECK_URL}\""
  "NUMQUILL_WEB_SITE_URL=\"${NUMQUILL_WEB_SITE_URL}\"")

# The icon is drawn at build time from the same picture as the Linux program's.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NUMQUILL_ICON ${CMAKE_CURRENT_BINARY_DIR}/numquill.ico)
set(NUMQUILL_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/frontends/win32/resources/numquill.manifest)
set(NUMQUILL_VERSION_TEXT
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.${PROJECT_VERSION_TWEAK}")
add_custom_command(
  OUTPUT ${NUMQUILL_ICON}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/make_windows_icon.py ${NUMQUILL_ICON}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_windows_icon.py
  VERBATIM)
configure_file(frontends/win32/resources/numquill.rc.in ${CMAKE_CURRENT_BINARY_DIR}/numquill.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/numquill.rc PROPERTIES
  OBJECT_DEPENDS "${NUMQUILL_ICON};${NUMQUILL_MANIFEST}")

set(NUMQUILL_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
add_executable(numquill WIN32 frontends/win32/main.cpp ${CMAKE_CURRENT_BINARY_DIR}/numquill.rc)
target_link_libraries(numquill PRIVATE numquill_win32_front)
set_target_properties(numquill PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NUMQUILL_DIST_DIR})

# The factory dictionary and the Windows help page beside the program.
include(${PROJECT_SOURCE_DIR}/cmake/HelpPage.cmake)
numquill_help_page(windows ${NUMQUILL_DIST_DIR}/help.htm)
add_custom_command(
  OUTPUT ${NUMQUILL_DIST_DIR}/dic.dat
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMQUILL_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${NUMQUILL_FACTORY_DICTIONARY} ${NUMQUILL_DIST_DIR}/dic.dat
  DEPENDS factory_dictionary ${NUMQUILL_FACTORY_DICTIONARY}
  VERBATIM)
# The keyboard guard (see platform/win32/win32_keyboard_guard.h), beside the program.
add_executable(numquill-keyboard-guard WIN32
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/win32/guard/keyboard_guard_main.cpp)
target_compile_definitions(numquill-keyboard-guard PRIVATE ${numquill_win32_definitions})
target_include_directories(numquill-keyboard-guard PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(numquill-keyboard-guard PRIVATE user32)
set_target_properties(numquill-keyboard-guard PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                         ${NUMQUILL_DIST_DIR})

add_custom_target(numquill_dist ALL DEPENDS numquill numquill-keyboard-guard ${NUMQUILL_DIST_DIR}/dic.dat
                                            ${NUMQUILL_DIST_DIR}/help.htm)

# The installer (NSIS): build-win/Numquill-<version>-setup.exe, from dist/.
find_program(NUMQUILL_MAKENSIS makensis)
if(NUMQUILL_MAKENSIS)
  set(NUMQUILL_SETUP ${CMAKE_BINARY_DIR}/Numquill-${NUMQUILL_VERSION_TEXT}-setup.exe)
  set(numquill_nsi ${PROJECT_SOURCE_DIR}/packaging/windows/numquill.nsi)
  add_custom_command(
    OUTPUT ${NUMQUILL_SETUP}
    COMMAND ${NUMQUILL_MAKENSIS} -V2 -DVERSION=${NUMQUILL_VERSION_TEXT} -DDIST=${NUMQUILL_DIST_DIR}
            -DICON=${NUMQUILL_ICON} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
            -DOUTFILE=${NUMQUILL_SETUP} ${numquill_nsi}
    DEPENDS numquill_dist numquill ${NUMQUILL_DIST_DIR}/dic.dat ${NUMQUILL_DIST_DIR}/help.htm
            ${NUMQUILL_ICON} ${numquill_nsi} ${PROJECT_SOURCE_DIR}/LICENSE
    VERBATIM)
  add_custom_target(numquill_setup ALL DEPENDS ${NUMQUILL_SETUP})
endif()
