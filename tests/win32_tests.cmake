# Tests of the Win32 desktop and keypad window, run under wine (on Xvfb for the
# windows, the hook and the clipboard).
file(GLOB win32_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/frontends/win32/*.cpp)
add_executable(win32_tests ${win32_test_sources})
target_link_libraries(win32_tests PRIVATE numquill_win32_front numquill_test_support ws2_32
                      GTest::gtest_main)
gtest_discover_tests(win32_tests DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
                     PROPERTIES LABELS win32 RUN_SERIAL TRUE)

# The end-to-end tests' helper on the Windows side (scripts/lib/windows_desktop.sh).
add_executable(win_probe ${CMAKE_CURRENT_SOURCE_DIR}/win32_probe/win_probe.cpp)
target_link_libraries(win_probe PRIVATE numquill_win32_platform psapi)

# numquill.exe end to end in wine's notepad, one case each; they need the display and
# the wine prefix that scripts/lib/windows_desktop.sh sets up.
foreach(case SingleTapPlusSentence MultiTapWithPunctuation NumLockCycleToNumbers
             ClipboardKept F12Exit ClickEndsTheWord TrayMenuKeepsTyping CommandLine)
  add_test(NAME WindowsEndToEnd.${case}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/windows_e2e.sh ${CMAKE_BINARY_DIR} ${case})
  set_tests_properties(WindowsEndToEnd.${case} PROPERTIES LABELS win32 RUN_SERIAL TRUE)
endforeach()

# The installer once through: silent install, the installed copy typing, silent uninstall.
add_test(NAME WindowsInstaller.InstallRunUninstall
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/windows_installer.sh ${CMAKE_BINARY_DIR})
set_tests_properties(WindowsInstaller.InstallRunUninstall PROPERTIES LABELS win32 RUN_SERIAL TRUE)
