# End-to-end tests of the IBus engine, each set-up in its own D-Bus session, where
# what they need is installed (scripts/lib/common.sh: IME_TEST_PACKAGES).
if(NOT TARGET numquill-ibus-engine)
  return()
endif()
# The IBus front end's own logic, without a daemon.
add_executable(ibus_frontend_tests ${CMAKE_CURRENT_SOURCE_DIR}/ime/e2e/ibus_doubled_commit_test.cpp
                                   ${PROJECT_SOURCE_DIR}/src/frontends/ibus/doubled_commit_watch.cpp)
target_include_directories(ibus_frontend_tests PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ibus_frontend_tests PRIVATE GTest::gtest_main)
gtest_discover_tests(ibus_frontend_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ime)

find_program(NQ_IBUS_DAEMON ibus-daemon)
find_program(NQ_DBUS_RUN_SESSION dbus-run-session)
if(NOT NQ_IBUS_DAEMON OR NOT NQ_DBUS_RUN_SESSION)
  message(STATUS "IBus end-to-end tests: not set up (ibus-daemon and dbus-run-session needed)")
  return()
endif()

find_program(NQ_XVFB Xvfb)
find_program(NQ_XDOTOOL xdotool)
if(NQ_XVFB AND NQ_XDOTOOL)
  # With the desktop program built, it runs beside the engine in the first cases.
  set(with_desktop "")
  if(TARGET numquill)
    set(with_desktop --with-desktop)
  endif()
  # A Qt text field beside the GTK one.
  find_package(Qt6 QUIET COMPONENTS Widgets)
  set(qt_probe "")
  if(TARGET Qt6::Widgets)
    add_executable(ibus_qt_probe ${CMAKE_CURRENT_SOURCE_DIR}/ime/e2e/ibus_qt_probe.cpp)
    target_link_libraries(ibus_qt_probe PRIVATE Qt6::Widgets)
    set(qt_probe --qt-probe $<TARGET_FILE:ibus_qt_probe>)
  endif()
  add_test(NAME ibus_x11
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ime/e2e/ibus_x11_test.sh ${CMAKE_BINARY_DIR}
                   ${with_desktop} ${qt_probe})
  set_tests_properties(ibus_x11 PROPERTIES LABELS ime TIMEOUT 180 RUN_SERIAL TRUE)
endif()

find_program(NQ_GNOME_SHELL gnome-shell)
find_program(NQ_GSETTINGS gsettings)
if(NQ_GNOME_SHELL AND NQ_GSETTINGS)
  add_test(NAME ibus_gnome_shell
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ime/e2e/ibus_gnome_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(ibus_gnome_shell PROPERTIES LABELS ime TIMEOUT 240 RUN_SERIAL TRUE)
endif()
