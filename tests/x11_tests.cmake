# The X11 backend against a real X server: each test starts a private Xvfb with
# openbox and featherpad, and skips itself when they are not installed.
if(TARGET numquill_x11)
  file(GLOB x11_support_sources CONFIGURE_DEPENDS x11/support/*.cpp)
  add_library(numquill_x11_test_support STATIC ${x11_support_sources})
  target_include_directories(numquill_x11_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/x11)
  target_link_libraries(numquill_x11_test_support PUBLIC numquill_x11 numquill_core GTest::gtest)
  # Where the tests keep what is slow to make and safe to share (an application's
  # profile made by its first start).
  target_compile_definitions(numquill_x11_test_support
                             PRIVATE NUMQUILL_TEST_CACHE="${CMAKE_CURRENT_BINARY_DIR}/test-cache")

  file(GLOB x11_test_sources CONFIGURE_DEPENDS x11/*_test.cpp)
  add_executable(x11_tests x11/main.cpp ${x11_test_sources})
  target_link_libraries(x11_tests PRIVATE numquill_x11_test_support)
  target_compile_definitions(x11_tests PRIVATE
    NUMQUILL_KEYBOARD_GUARD="$<TARGET_FILE:numquill-keyboard-guard>")
  gtest_discover_tests(x11_tests DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS x11 TIMEOUT 60)
endif()

# The whole program against a real editor, once the program is part of the build.
if(TARGET numquill AND TARGET numquill_x11_test_support)
  file(GLOB e2e_sources CONFIGURE_DEPENDS x11/e2e/*.cpp)
  add_executable(x11_e2e_tests ${e2e_sources})
  target_link_libraries(x11_e2e_tests PRIVATE numquill_x11_test_support GTest::gtest_main)
  target_compile_definitions(x11_e2e_tests PRIVATE NUMQUILL_PROGRAM="$<TARGET_FILE:numquill>")
  add_dependencies(x11_e2e_tests numquill)
  # A first start of LibreOffice with a new profile takes half a minute.
  gtest_discover_tests(x11_e2e_tests DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS e2e TIMEOUT 180)
endif()
