# The IBus engine's press-to-text time beside IBus's own round trip: an empty
# engine for the reference, and its component file beside the engine's in the build.
if(NOT TARGET numquill-ibus-engine)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(IBUS REQUIRED IMPORTED_TARGET ibus-1.0)
add_executable(ibus_empty_engine ${CMAKE_CURRENT_SOURCE_DIR}/ibus_empty_engine.cpp)
target_link_libraries(ibus_empty_engine PRIVATE PkgConfig::IBUS)
set_target_properties(ibus_empty_engine PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(NUMQUILL_BENCH_EMPTY_EXEC ${CMAKE_BINARY_DIR}/ibus_empty_engine)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/ibus_bench_empty.xml.in
               ${CMAKE_BINARY_DIR}/ibus/bench-component/numquill-bench-empty.xml @ONLY)
