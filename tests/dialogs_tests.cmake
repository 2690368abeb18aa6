# Tests of the dialogs on Qt's offscreen platform: no display needed.
file(GLOB dialogs_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/dialogs_*.cpp)
add_executable(dialogs_tests ${dialogs_test_sources})
set_target_properties(dialogs_tests PROPERTIES AUTOMOC ON)
target_include_directories(dialogs_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(dialogs_tests PRIVATE numquill_ui GTest::gtest)
# The settings dialog is tested with the real autostart entry in XDG folders.
if(TARGET numquill_xdg)
  target_link_libraries(dialogs_tests PRIVATE numquill_xdg numquill_core)
endif()
target_compile_definitions(dialogs_tests PRIVATE
  NUMQUILL_HELP_SOURCE="${PROJECT_SOURCE_DIR}/data/help.htm")
gtest_discover_tests(dialogs_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS ui ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
