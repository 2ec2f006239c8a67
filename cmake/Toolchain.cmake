# Compiler settings shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# cpprestsdk's U() macro clashes with GoogleTest and wx templates; string_t is UTF-8 std::string here.
add_compile_definitions(_TURN_OFF_PLATFORM_STRING)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-deprecated-declarations)
# Debug information costs most of the link time on a small machine; line tables are enough
# for the backtraces that tests print.
set(CMAKE_CXX_FLAGS_DEBUG "-O0 -g1")

if(SHOPDESK_SANITIZE)
    # cpprestsdk's stream buffers reinterpret a char buffer as unsigned char inside its own
  # headers; the vptr check reports that library idiom, not a fault of ours.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SHOPDESK_FUZZ)
  # Coverage for every target, so that libFuzzer is guided through the engine's own code;
  # the fuzz programs add libFuzzer's main when they link.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=vptr
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -gline-tables-only)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SHOPDESK_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=thread)
endif()
