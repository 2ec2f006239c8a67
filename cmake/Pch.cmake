# Precompiled headers: one per set of compile flags, built once in a small anchor target and
# reused by every target with the same flags (a header per target cost about 25 s each).
# The anchors link what their users link, so the macros the headers test are defined alike.
function(shopdesk_add_pch name header)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/PchAnchor.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${header})
endfunction()

# The engine and everything built on cpprestsdk: Core, the test platform, the benchmarks.
shopdesk_add_pch(pch_engine ${PROJECT_SOURCE_DIR}/cmake/pch/CorePch.h
  LIBS ${wxWidgets_LIBRARIES} cpprestsdk::cpprest Boost::system OpenSSL::SSL OpenSSL::Crypto)
# Every test program: the engine's header set plus GoogleTest.
shopdesk_add_pch(pch_tests ${PROJECT_SOURCE_DIR}/cmake/pch/TestPch.h
  LIBS ${wxWidgets_LIBRARIES} cpprestsdk::cpprest Boost::system OpenSSL::SSL OpenSSL::Crypto
       GTest::gmock)

# The controls library and everything that sees only the toolkit: no engine or network headers.
shopdesk_add_pch(pch_widgetry ${PROJECT_SOURCE_DIR}/cmake/pch/WidgetryPch.h
  LIBS ${wxWidgets_LIBRARIES})
shopdesk_add_pch(pch_widgetry_tests ${PROJECT_SOURCE_DIR}/cmake/pch/WidgetryTestPch.h
  LIBS ${wxWidgets_LIBRARIES} GTest::gmock)

# shopdesk_use_pch(<target> <pch>)
function(shopdesk_use_pch target pch)
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()
