# The Win32 desktop behind the platform interfaces (key source and sink, clipboard,
# timers, autostart in the registry).
set(numquill_win32_definitions UNICODE _UNICODE NOMINMAX WINVER=0x0A00 _WIN32_WINNT=0x0A00)

file(GLOB win32_platform_sources CONFIGURE_DEPENDS platform/win32/*.cpp)
add_library(numquill_win32_platform STATIC ${win32_platform_sources})
target_compile_definitions(numquill_win32_platform PUBLIC ${numquill_win32_definitions})
target_link_libraries(numquill_win32_platform PUBLIC numquill_core user32 gdi32 shell32 advapi32
                      ole32)

