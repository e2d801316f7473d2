# A Visual C++ build without Visual C++: clang-cl compiles for the MSVC ABI (32-bit x86) and
# lld-link links, CMake treating them as it treats cl and link. The Windows SDK and the C
# runtime are stand-ins: the headers in include/ (on top of tests/msvc/include) and the
# import libraries and start-up object the build makes from the .def files and crt_start.c
# here, in the folder QEL_MSVC_STANDIN_LIBS names.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
find_program(CMAKE_C_COMPILER NAMES clang-cl clang-cl-14 REQUIRED)
find_program(CMAKE_LINKER NAMES lld-link lld-link-14 REQUIRED)
find_program(CMAKE_AR NAMES llvm-lib llvm-lib-14 REQUIRED)
find_program(CMAKE_MT NAMES llvm-mt llvm-mt-14 REQUIRED)
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)

# The compiler checks make static libraries, which need nothing of the SDK.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QEL_MSVC_STANDIN_LIBS)

# The SDK's headers, where a compiler finds them without being told.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${CMAKE_CURRENT_LIST_DIR}/include ${CMAKE_CURRENT_LIST_DIR}/../../msvc/include)
# No stack cookies: their check lives in the C runtime's static part, which is not here.
set(CMAKE_C_FLAGS_INIT "/GS-")
# The libraries the objects ask for by default (the static C runtime) do not exist here.
set(CMAKE_EXE_LINKER_FLAGS_INIT "/nodefaultlib /libpath:${QEL_MSVC_STANDIN_LIBS}")
set(CMAKE_C_STANDARD_LIBRARIES "crt_start.obj msvcrt.lib kernel32.lib user32.lib" CACHE STRING "")
