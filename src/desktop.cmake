# The desktop program: Qt 6 Widgets around the core. Nothing here is part of the
# core target, which builds and tests without Qt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Network)
include(GNUInstallDirs)

# The keypad window, the tray, the pictures and the Qt clock.
file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
file(GLOB ui_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
add_library(numquill_ui STATIC ${ui_sources} ${ui_headers})
set_target_properties(numquill_ui PROPERTIES AUTOMOC ON)
target_link_libraries(numquill_ui PUBLIC numquill_core numquill_shell Qt6::Widgets Qt6::Network)
include(${CMAKE_CURRENT_SOURCE_DIR}/dialogs.cmake)

# Startup and shutdown, the choice of desktop backend and the user's files: all
# of the program but main(), so that the tests can start and end it.
file(GLOB app_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/*.cpp)
file(GLOB app_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/*.h)
list(FILTER app_sources EXCLUDE REGEX "/(main|demo_main)\\.cpp$")
add_library(numquill_app STATIC ${app_sources} ${app_headers})
set_target_properties(numquill_app PROPERTIES AUTOMOC ON)
target_link_libraries(numquill_app PUBLIC numquill_ui numquill_sim numquill_x11)
if(TARGET numquill_xdg)
  target_link_libraries(numquill_app PUBLIC numquill_xdg)
endif()

add_executable(numquill ${CMAKE_CURRENT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(numquill PRIVATE numquill_app)
target_compile_definitions(numquill PRIVATE
  NUMQUILL_INSTALL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}")
add_dependencies(numquill factory_dictionary)
set_target_properties(numquill PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

install(TARGETS numquill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/app/resources/numquill.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/app/resources/numquill.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/help.htm DESTINATION ${CMAKE_INSTALL_DATADIR}/numquill)
