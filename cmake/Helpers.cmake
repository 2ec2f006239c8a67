# shopdesk_add_test_folder(<name> <folder> LIBS <libs...> [LABELS <label>] [GUI] [OWN_DISPLAY] [CLIPBOARD] [E2E])
# Builds one test program from every source of a test folder and registers each test case
# with CTest, so cases run in parallel, each in its own process and its own home folder.
# OWN_DISPLAY (implies GUI): each case gets an X server of its own (scripts/own-display.sh),
# for tests that read the screen or change it for others (grabs, the real pointer).
# CLIPBOARD: the cases own the shared display's one clipboard, so they run alone.
# E2E (implies OWN_DISPLAY): end-to-end cases (support/EndToEnd.h), labelled "e2e": each
# starts the real programs and moves the real pointer and keyboard of its own display.
# ONE_PROCESS: the whole program is one CTest entry, for programs whose cases leave nothing
# behind for each other; a process start under the sanitizers costs more than most such cases,
# and a GUI program's start (the toolkit on the display, fonts, theme) more still.
# OWN_PROCESS <suites...> (with ONE_PROCESS): the cases of these test suites keep a process each,
# for cases that build a process-wide singleton first or assemble the bus themselves; the rest
# of the program runs whole without them.
# SHARDS <n> (with ONE_PROCESS): the program runs whole in n CTest entries, each a process with
# its share of the cases (GoogleTest's sharding), for programs too long for one process.
include(GoogleTest)
function(shopdesk_add_test_folder name folder)
  cmake_parse_arguments(ARG "GUI;OWN_DISPLAY;CLIPBOARD;ONE_PROCESS;E2E" "SHARDS" "LIBS;LABELS;OWN_PROCESS" ${ARGN})
  if(ARG_E2E)
    set(ARG_OWN_DISPLAY TRUE)
  elseif(ARG_OWN_DISPLAY)
    set(ARG_GUI TRUE)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set(support testsupport)
  if(ARG_E2E)
    # The test process drives other programs; it shows no window of its own.
    set(support testsupport_e2e)
  elseif(ARG_GUI)
    set(support testsupport_gui)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${support} GTest::gmock)
  # Every case starts the program again: as a position-independent executable a GUI test
  # program had 1.7 million relocations for the loader to apply first (the sanitizers' tables of
  # globals and types among them), 0.5-1 of a start's 3-4 processor-seconds; at a fixed address
  # the linker applies them once.
  target_link_options(${name} PRIVATE -no-pie)
  if(ARG_OWN_DISPLAY)
    # Test discovery and every case run through the wrapper.
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/own-display.sh)
  endif()
  # One label per folder: a list would be split into separate properties on its way
  # through test discovery. GUI folders are labelled "gui" only.
  # Generous: the one sanitized build runs every case, on CI machines with two cores.
  set(properties TIMEOUT 300)
  if(ARG_CLIPBOARD)
    # The shared display has one clipboard: a case that reads back what it put there would get
    # another case's data, or wait for that case's main loop to answer, so cases that use it
    # run one at a time.
    list(APPEND properties RESOURCE_LOCK clipboard)
  endif()
  # CTest starts the costliest entries first; a fresh build has no times of an earlier run, so
  # the long ones say so themselves, or one of them, started last, would run on alone.
  if(ARG_E2E)
    list(APPEND properties COST 20 LABELS e2e
         ENVIRONMENT FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/resources/fonts/fonts.conf)
  elseif(ARG_GUI)
    # Pinned fonts, so that measured widths do not depend on what else is installed.
    list(APPEND properties LABELS gui
         ENVIRONMENT FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/resources/fonts/fonts.conf)
  elseif(ARG_LABELS)
    list(APPEND properties LABELS ${ARG_LABELS})
  endif()
  if(ARG_ONE_PROCESS)
    set(shared_filter)
    if(ARG_OWN_PROCESS)
      list(TRANSFORM ARG_OWN_PROCESS APPEND ".*" OUTPUT_VARIABLE own_patterns)
      list(JOIN own_patterns ":" own_patterns)
      set(shared_filter --gtest_filter=-${own_patterns})
      gtest_discover_tests(${name}
        TEST_FILTER ${own_patterns}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
    endif()
    # A whole program (or its share) runs many cases: among the longest entries.
    list(APPEND properties COST 100)
    if(NOT ARG_SHARDS)
      add_test(NAME ${name} COMMAND ${name} ${shared_filter})
      set_tests_properties(${name} PROPERTIES ${properties})
      return()
    endif()
    math(EXPR last_shard "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last_shard})
      add_test(NAME ${name}_${shard} COMMAND ${name} ${shared_filter})
      set_tests_properties(${name}_${shard} PROPERTIES ${properties})
      # Appended, not set: the GUI programs' font setting stays.
      set_property(TEST ${name}_${shard} APPEND PROPERTY ENVIRONMENT
                   GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${shard})
    endforeach()
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# shopdesk_without_sanitizers(<target>)
# Removes the sanitizer flags that the top level adds to every target and switches them off
# explicitly, for code that must take its own signals (the crash client and the crashing test
# helper): ASan would take SIGSEGV first and UBSan's null check would end the helper early.
function(shopdesk_without_sanitizers target)
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options ${target} ${property})
    if(options)
      list(FILTER options EXCLUDE REGEX "^-f(no-)?sanitize")
      set_target_properties(${target} PROPERTIES ${property} "${options}")
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE -fno-sanitize=all)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY")
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()
