# Flags every target of ours is built with. Pixel arithmetic must come out the
# same on every target, so floating-point contraction is off and the 32-bit
# build uses SSE instead of the x87's wider registers.
add_compile_options(-Wall -Wextra -Werror -ffp-contract=off)
# The same commit gives the same bytes from any folder: no path of the
# checkout or the build folder goes into the objects (debug information,
# __FILE__), and the DLL carries no link time.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp)
endif()
# The module, the host and the tools say which release they are.
add_compile_definitions(VORN_VERSION="${PROJECT_VERSION}")
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    add_compile_options(-msse2 -mfpmath=sse)
endif()
if(VORN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(VORN_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(WIN32)
    # The DLL and the test programs carry their own C and C++ runtimes so
    # that they load into a process with nothing else installed.
    add_link_options(-static -static-libgcc -static-libstdc++)
endif()
