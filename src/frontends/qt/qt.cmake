# The desktop program: Qt 6 Widgets around the core. Nothing here is part of the
# core target, which builds and tests without Qt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Network)
include(GNUInstallDirs)

# The Qt front end: the keypad window, the tray, the dialogs and the pictures, the Qt
# clock, the choice of desktop backend and the user's files: all of the program but
# main(), so that the tests can start and end it.
file(GLOB qt_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/frontends/qt/*.cpp)
file(GLOB qt_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/frontends/qt/*.h)
list(FILTER qt_sources EXCLUDE REGEX "/main\\.cpp$")
numquill_check_frontend_layers(${CMAKE_CURRENT_SOURCE_DIR} ${qt_sources} ${qt_headers}
                               ${CMAKE_CURRENT_SOURCE_DIR}/frontends/qt/main.cpp)
add_library(numquill_qt STATIC ${qt_sources} ${qt_headers})
set_target_properties(numquill_qt PROPERTIES AUTOMOC ON)
target_link_libraries(numquill_qt PUBLIC numquill_core numquill_shell numquill_sim numquill_x11
                      Qt6::Widgets Qt6::Network)
if(TARGET numquill_xdg)
  target_link_libraries(numquill_qt PUBLIC numquill_xdg)
endif()
include(${CMAKE_CURRENT_SOURCE_DIR}/frontends/qt/dialogs.cmake)

add_executable(numquill ${CMAKE_CURRENT_SOURCE_DIR}/frontends/qt/main.cpp)
target_link_libraries(numquill PRIVATE numquill_qt)
add_dependencies(numquill factory_dictionary numquill_help)
set_target_properties(numquill PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

install(TARGETS numquill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/frontends/qt/resources/numquill.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/frontends/qt/resources/numquill.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/help.htm DESTINATION ${CMAKE_INSTALL_DATADIR}/numquill)
