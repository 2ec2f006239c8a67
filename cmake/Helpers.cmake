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
