# Widget tests of the desktop program on Qt's offscreen platform: no display needed.
file(GLOB ui_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/frontends/qt/*.cpp)
add_executable(ui_tests ${ui_test_sources})
set_target_properties(ui_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_tests PRIVATE numquill_qt numquill_test_support GTest::gtest)
# The program itself, for the tests that start it as a user would.
target_compile_definitions(ui_tests PRIVATE NUMQUILL_PROGRAM="$<TARGET_FILE:numquill>"
  NUMQUILL_HELP_SOURCE="${CMAKE_BINARY_DIR}/help.htm")
add_dependencies(ui_tests numquill)
gtest_discover_tests(ui_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS ui ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
