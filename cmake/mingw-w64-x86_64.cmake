# Cross-builds the Qt-free core and its tests for 64-bit Windows with Debian's mingw-w64 (the
# POSIX thread model, which std::thread needs). Dependencies built for Windows (GoogleTest) and
# header-only ones staged for it live under YUT_WINDOWS_DEPS; nothing of the build machine's own
# /usr is searched.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${YUT_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs carry their runtime: a test run needs no DLLs copied next to them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests (and the build's own probes of them) run under Wine.
find_program(YUT_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(YUT_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${YUT_WINE64})
endif()
