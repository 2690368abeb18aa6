# The Windows program: the Win32 desktop (platform/win32/) and the plain Win32 front end
# (win32/) around the core and the program shell. Statically linked: numquill.exe
# needs no DLL beside it, only dic.dat and help.htm, which dist/ holds with it.
include(${PROJECT_SOURCE_DIR}/cmake/ProductLinks.cmake)

set(numquill_win32_definitions UNICODE _UNICODE NOMINMAX WINVER=0x0A00 _WIN32_WINNT=0x0A00)

file(GLOB win32_platform_sources CONFIGURE_DEPENDS platform/win32/*.cpp)
add_library(numquill_win32_platform STATIC ${win32_platform_sources})
target_compile_definitions(numquill_win32_platform PUBLIC ${numquill_win32_definitions})
target_link_libraries(numquill_win32_platform PUBLIC numquill_core user32 gdi32 shell32 advapi32
                      ole32)

file(GLOB win32_front_sources CONFIGURE_DEPENDS win32/*.cpp)
list(FILTER win32_front_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(numquill_win32_front STATIC ${win32_front_sources})
target_link_libraries(numquill_win32_front PUBLIC numquill_shell numquill_win32_platform comctl32
                      comdlg32 winhttp)
target_compile_definitions(numquill_win32_front PRIVATE
  "NUMQUILL_FEEDBACK_ADDRESS=\"${NUMQUILL_FEEDBACK_ADDRESS}\""
  "NUMQUILL_UPDATE_CHECK_URL=\"${NUMQUILL_UPDATE_CHECK_URL}\""
  "NUMQUILL_WEB_SITE_URL=\"${NUMQUILL_WEB_SITE_URL}\"")

set(NUMQUILL_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
add_executable(numquill WIN32 win32/main.cpp)
target_link_libraries(numquill PRIVATE numquill_win32_front)
set_target_properties(numquill PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NUMQUILL_DIST_DIR})

# The factory dictionary and the help page beside the program.
add_custom_command(
  OUTPUT ${NUMQUILL_DIST_DIR}/dic.dat ${NUMQUILL_DIST_DIR}/help.htm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NUMQUILL_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${NUMQUILL_FACTORY_DICTIONARY} ${NUMQUILL_DIST_DIR}/dic.dat
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/help.htm ${NUMQUILL_DIST_DIR}/help.htm
  DEPENDS factory_dictionary ${NUMQUILL_FACTORY_DICTIONARY} ${PROJECT_SOURCE_DIR}/data/help.htm
  VERBATIM)
add_custom_target(numquill_dist ALL DEPENDS numquill ${NUMQUILL_DIST_DIR}/dic.dat
                                            ${NUMQUILL_DIST_DIR}/help.htm)
