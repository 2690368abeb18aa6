if(NOT TARGET numquill_fcitx5)
  return()
endif()

# The addon in a fcitx5 instance inside the test, with a model text field: no display.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FCITX5_TEST REQUIRED IMPORTED_TARGET Fcitx5Core)
add_executable(fcitx5_addon_tests ${CMAKE_CURRENT_SOURCE_DIR}/ime/e2e/fcitx5_addon_test.cpp)
target_link_libraries(fcitx5_addon_tests PRIVATE numquill_test_support numquill_xdg
                      PkgConfig::FCITX5_TEST GTest::gtest_main)
target_compile_definitions(fcitx5_addon_tests PRIVATE
  NUMQUILL_FCITX5_ADDONDIR="${NUMQUILL_FCITX5_BUILD_ADDONDIR}"
  NUMQUILL_FCITX5_DATADIR="${NUMQUILL_FCITX5_BUILD_DATADIR}"
  NUMQUILL_FCITX5_SYSTEM_ADDONDIR="${NUMQUILL_FCITX5_SYSTEM_ADDONDIR}")
add_dependencies(fcitx5_addon_tests numquill_fcitx5)
gtest_discover_tests(fcitx5_addon_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ime)

# End to end through fcitx5 on a headless sway: the addon in a real fcitx5, a GTK text
# field as a native Wayland client, keys by wtype. Registered where all of it is there.
find_program(FCITX5_PROGRAM fcitx5)
find_program(SWAY_PROGRAM sway)
find_program(WTYPE_PROGRAM wtype)
find_program(DBUS_RUN_SESSION_PROGRAM dbus-run-session)
if(NOT FCITX5_PROGRAM OR NOT SWAY_PROGRAM OR NOT WTYPE_PROGRAM OR NOT DBUS_RUN_SESSION_PROGRAM)
  message(STATUS "fcitx5, sway, wtype or dbus-run-session missing: no fcitx5 end-to-end tests")
  return()
endif()

add_executable(fcitx5_test_home ${CMAKE_CURRENT_SOURCE_DIR}/ime/e2e/fcitx5_test_home.cpp)
target_link_libraries(fcitx5_test_home PRIVATE numquill_core numquill_xdg)

# The same field in Qt, through fcitx5's Qt input-method module.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(fcitx5_qt_probe ${CMAKE_CURRENT_SOURCE_DIR}/ime/e2e/fcitx5_qt_probe.cpp)
target_link_libraries(fcitx5_qt_probe PRIVATE Qt6::Widgets)

add_test(NAME fcitx5_e2e
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ime/e2e/fcitx5_e2e.sh
                 $<TARGET_FILE:fcitx5_test_home> ${CMAKE_BINARY_DIR}/dic.dat
                 ${NUMQUILL_FCITX5_BUILD_ADDONDIR} ${NUMQUILL_FCITX5_BUILD_DATADIR}
                 ${NUMQUILL_FCITX5_SYSTEM_ADDONDIR} ${CMAKE_CURRENT_SOURCE_DIR}/ime/e2e/probe_window.py
                 $<TARGET_FILE:fcitx5_qt_probe>)
set_tests_properties(fcitx5_e2e PROPERTIES LABELS ime TIMEOUT 240)
