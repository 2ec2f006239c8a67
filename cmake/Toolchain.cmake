# Compiler settings shared by every target.

# The compiler cache is configured by the build itself, whatever the user's own settings: paths
# below the source root are hashed relative to it and the working folder stays out of the hash, so
# a clone in another folder hits the same entries; a fresh clone's headers are all "recently
# modified".
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(SHOPDESK_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
      ${CCACHE_PROGRAM})
  # Unity batches include their sources by absolute path, so __FILE__ and the debug information
  # would name the clone's folder; written relative to the source root they hash alike anywhere.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
  set(CMAKE_C_COMPILER_LAUNCHER ${SHOPDESK_COMPILER_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${SHOPDESK_COMPILER_LAUNCHER})
endif()

# Sources of a target are compiled in batches: most of a translation unit's time goes to the
# same wx and cpprestsdk headers, so merging files pays for them once per batch.
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 54)

# Static libraries go into the shared ones, so libraries and programs alike use -fPIC (programs
# still link as position-independent executables, Debian's default).
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
add_compile_options(-fPIC)

# cpprestsdk's U() macro clashes with GoogleTest and wx templates; string_t is UTF-8 std::string here.
add_compile_definitions(_TURN_OFF_PLATFORM_STRING)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-deprecated-declarations)
# In a unity batch a test fixture in an anonymous namespace sits in an included file, where GCC
# warns that the generated test class derives from it; that holds in every batch and is harmless.
add_compile_options(-Wno-subobject-linkage)
# Debug information costs most of the link time on a small machine; line tables are enough
# for the backtraces that tests print.
set(CMAKE_CXX_FLAGS_DEBUG "-O0 -g1")

# The test build links some seventy programs against the same large libraries: GNU ld took about
# 16 processor-seconds for a GUI test program, mold (scripts/setup.sh installs it) a fifth of that.
# Without a fork of its own: the test command's processor time counts only the processes waited
# for, and mold's forked worker outlives the process the compiler waits for.
find_program(SHOPDESK_MOLD mold)
if(SHOPDESK_MOLD)
  add_link_options(-fuse-ld=mold LINKER:--no-fork)
endif()

if(SHOPDESK_SANITIZE)
  # cpprestsdk's stream buffers reinterpret a char buffer as unsigned char inside its own
  # headers; the vptr check reports that library idiom, not a fault of ours.
  set(SHOPDESK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize=vptr
      -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${SHOPDESK_SANITIZER_FLAGS})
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
