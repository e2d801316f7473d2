# The toolchain file a main program's MinGW build has: 32-bit Windows programs made by
# MinGW-w64's GCC.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc)
