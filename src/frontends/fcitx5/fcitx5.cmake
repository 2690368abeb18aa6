# The fcitx5 input method: an addon library over the input-method engine core, with
# its addon and input-method files. Built where fcitx5's development files are.
find_package(PkgConfig QUIET)
if(NOT PKG_CONFIG_FOUND)
  return()
endif()
pkg_check_modules(FCITX5_CORE QUIET IMPORTED_TARGET Fcitx5Core Fcitx5Module wayland-client)
if(NOT FCITX5_CORE_FOUND)
  message(STATUS "fcitx5 or Wayland development files not found: the fcitx5 addon is not built")
  return()
endif()

set(fcitx5_dir ${CMAKE_CURRENT_SOURCE_DIR}/frontends/fcitx5)
file(GLOB fcitx5_sources CONFIGURE_DEPENDS ${fcitx5_dir}/*.cpp)
file(GLOB fcitx5_headers CONFIGURE_DEPENDS ${fcitx5_dir}/*.h)
numquill_check_frontend_layers(${CMAKE_CURRENT_SOURCE_DIR} ${fcitx5_sources} ${fcitx5_headers})

# The addon is a shared library: what it links in must be position-independent.
set_target_properties(numquill_os numquill_core numquill_shell numquill_ime numquill_xdg
                      PROPERTIES POSITION_INDEPENDENT_CODE ON)

# In the build tree fcitx5 finds the addon through FCITX_ADDON_DIRS and its two files
# under a data folder of XDG_DATA_DIRS (the end-to-end tests set both, with the
# system's addon folder for fcitx5's own).
pkg_get_variable(fcitx5_prefix Fcitx5Core prefix)
pkg_get_variable(fcitx5_libdir Fcitx5Core libdir)
set(NUMQUILL_FCITX5_BUILD_ADDONDIR ${CMAKE_BINARY_DIR}/fcitx5/addon CACHE INTERNAL "")
set(NUMQUILL_FCITX5_BUILD_DATADIR ${CMAKE_BINARY_DIR}/fcitx5/share CACHE INTERNAL "")
set(NUMQUILL_FCITX5_SYSTEM_ADDONDIR ${fcitx5_libdir}/fcitx5 CACHE INTERNAL "")

add_library(numquill_fcitx5 MODULE ${fcitx5_sources} ${fcitx5_headers})
target_link_libraries(numquill_fcitx5 PRIVATE numquill_ime numquill_xdg PkgConfig::FCITX5_CORE)
# Only the factory fcitx5 asks for is exported; the engine, the core and SQLite's
# symbols stay inside, so that nothing clashes with another addon in the same process.
set_target_properties(numquill_fcitx5 PROPERTIES
  OUTPUT_NAME numquill
  PREFIX lib
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LIBRARY_OUTPUT_DIRECTORY ${NUMQUILL_FCITX5_BUILD_ADDONDIR})
target_link_options(numquill_fcitx5 PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
configure_file(${fcitx5_dir}/numquill-addon.conf
               ${NUMQUILL_FCITX5_BUILD_DATADIR}/fcitx5/addon/numquill.conf COPYONLY)
configure_file(${fcitx5_dir}/numquill.conf
               ${NUMQUILL_FCITX5_BUILD_DATADIR}/fcitx5/inputmethod/numquill.conf COPYONLY)

# Installed where this system's fcitx5 loads its addons from, unless the install goes
# to a prefix of its own; -DNUMQUILL_FCITX5_ADDONDIR=... says otherwise.
if(NUMQUILL_FCITX5_ADDONDIR)
  set(fcitx5_addondir ${NUMQUILL_FCITX5_ADDONDIR})
elseif(CMAKE_INSTALL_PREFIX STREQUAL fcitx5_prefix)
  set(fcitx5_addondir ${NUMQUILL_FCITX5_SYSTEM_ADDONDIR})
else()
  set(fcitx5_addondir ${CMAKE_INSTALL_FULL_LIBDIR}/fcitx5)
endif()
install(TARGETS numquill_fcitx5 LIBRARY DESTINATION ${fcitx5_addondir} COMPONENT fcitx5)
install(FILES ${fcitx5_dir}/numquill-addon.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/fcitx5/addon
        RENAME numquill.conf COMPONENT fcitx5)
install(FILES ${fcitx5_dir}/numquill.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/fcitx5/inputmethod
        COMPONENT fcitx5)
