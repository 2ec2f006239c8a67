# shopdesk_add_test_folder(<name> <folder> LIBS <libs...> [LABELS <label>] [GUI])
# Builds one test program from every source of a test folder and registers each test case
# with CTest, so cases run in parallel, each in its own process and its own home folder.
include(GoogleTest)
function(shopdesk_add_test_folder name folder)
  cmake_parse_arguments(ARG "GUI" "" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set(support testsupport)
  if(ARG_GUI)
    set(support testsupport_gui)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${support} GTest::gmock)
  shopdesk_use_pch(${name} pch_tests)
  # One label per folder: a list would be split into separate properties on its way
  # through test discovery. GUI folders are labelled "gui" only, which also keeps them out
  # of the sanitizer pass.
  set(properties TIMEOUT 120)
  if(ARG_GUI)
    list(APPEND properties LABELS gui)
  elseif(ARG_LABELS)
    list(APPEND properties LABELS ${ARG_LABELS})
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
