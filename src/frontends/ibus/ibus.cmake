# The IBus engine: a small program ibus-daemon starts, built where libibus's
# development files are installed.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(IBUS IMPORTED_TARGET ibus-1.0)
endif()
if(NOT IBUS_FOUND OR NOT TARGET numquill_xdg)
  message(STATUS "IBus engine: not built (Debian: libibus-1.0-dev)")
  return()
endif()
include(GNUInstallDirs)

set(ibus_dir ${CMAKE_CURRENT_SOURCE_DIR}/frontends/ibus)
file(GLOB ibus_files CONFIGURE_DEPENDS ${ibus_dir}/*.cpp ${ibus_dir}/*.h)
numquill_check_frontend_layers(${CMAKE_CURRENT_SOURCE_DIR} ${ibus_files})

file(GLOB ibus_sources CONFIGURE_DEPENDS ${ibus_dir}/*.cpp)
add_executable(numquill-ibus-engine ${ibus_sources})
target_include_directories(numquill-ibus-engine PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(numquill-ibus-engine PRIVATE numquill_ime numquill_xdg PkgConfig::IBUS)
# Beside the factory dictionary of the build, which the engine finds there.
set_target_properties(numquill-ibus-engine PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(numquill-ibus-engine factory_dictionary)

# The component file: the installed one names the installed program; the build's own
# (build/ibus/component/) names the one in the build, for ibus-daemon started with
# IBUS_COMPONENT_PATH pointing there.
set(NUMQUILL_IBUS_EXEC ${CMAKE_INSTALL_FULL_LIBEXECDIR}/numquill/numquill-ibus-engine)
configure_file(${ibus_dir}/numquill.xml.in ${CMAKE_BINARY_DIR}/ibus/install/numquill.xml @ONLY)
set(NUMQUILL_IBUS_EXEC ${CMAKE_BINARY_DIR}/numquill-ibus-engine)
configure_file(${ibus_dir}/numquill.xml.in ${CMAKE_BINARY_DIR}/ibus/component/numquill.xml @ONLY)

install(TARGETS numquill-ibus-engine RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/numquill
        COMPONENT ibus)
install(FILES ${CMAKE_BINARY_DIR}/ibus/install/numquill.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ibus/component COMPONENT ibus)
