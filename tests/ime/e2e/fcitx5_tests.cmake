# End to end through fcitx5 on a headless sway: the addon in a real fcitx5, a GTK text
# field as a native Wayland client, keys by wtype. Registered where all of it is there.
if(NOT TARGET numquill_fcitx5)
  return()
endif()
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

add_test(NAME fcitx5_e2e
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ime/e2e/fcitx5_e2e.sh
                 $<TARGET_FILE:fcitx5_test_home> ${CMAKE_BINARY_DIR}/dic.dat
                 ${NUMQUILL_FCITX5_BUILD_ADDONDIR} ${NUMQUILL_FCITX5_BUILD_DATADIR}
                 ${NUMQUILL_FCITX5_SYSTEM_ADDONDIR} ${CMAKE_CURRENT_SOURCE_DIR}/ime/e2e/probe_window.py)
set_tests_properties(fcitx5_e2e PROPERTIES LABELS ime TIMEOUT 180)
