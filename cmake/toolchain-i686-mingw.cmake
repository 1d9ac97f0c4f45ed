# Cross build for 32-bit Windows with the i686 MinGW-w64 compilers; the
# results run under Wine through toolchain-i686-mingw-wine.sh.
#
# The C runtime, libgcc, libstdc++ and winpthread are linked statically, so
# TRAVOLEN.dll, PELKARIN.dll and the executables need only Windows' own DLLs
# and each other.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(mingw_triplet i686-w64-mingw32)
# The posix thread model gives the full C++ thread library; its winpthread is
# linked statically below.
find_program(CMAKE_C_COMPILER NAMES ${mingw_triplet}-gcc-posix ${mingw_triplet}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${mingw_triplet}-g++-posix ${mingw_triplet}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${mingw_triplet}-windres)
find_program(CMAKE_OBJDUMP NAMES ${mingw_triplet}-objdump)
find_program(CMAKE_DLLTOOL NAMES ${mingw_triplet}-dlltool)

# Libraries for the target come from the cross compiler's tree and from the
# project's own prefix of packages built for it (GoogleTest: see
# scripts/install-deps.sh --windows); the host's are never seen.
get_filename_component(project_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet} ${project_root}/build/deps/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(static_runtime "-static-libgcc -static-libstdc++ -static")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${static_runtime}")

# Test programs run under Wine, quietly and with a prefix of their own in the
# build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/toolchain-i686-mingw-wine.sh
    --prefix ${CMAKE_BINARY_DIR}/wineprefix)
