# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, for
# std::thread and std::mutex). Libraries are looked up in the sysroot and in the folders
# given by CMAKE_PREFIX_PATH or CMAKE_FIND_ROOT_PATH (scripts/windows-deps.sh's cache).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PELOMIR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PELOMIR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELOMIR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PELOMIR_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${PELOMIR_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${PELOMIR_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${PELOMIR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the .pc files of those folders only, never the build machine's.
set(pelomir_pc_dirs "")
foreach(root_dir IN LISTS CMAKE_FIND_ROOT_PATH)
  list(APPEND pelomir_pc_dirs ${root_dir}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" pelomir_pc_dirs "${pelomir_pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pelomir_pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# Test programs run under wine (ctest and gtest_discover_tests call it).
find_program(PELOMIR_WINE wine)
if(PELOMIR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PELOMIR_WINE})
endif()

# The C and C++ runtimes and winpthread linked into every program, so that none needs a
# DLL of the compiler's; the codec DLLs are the only ones beside pelomir-convert.exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
