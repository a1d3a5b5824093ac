# Helpers shared by every library, test and tool of the suite.
include(GoogleTest)

# One precompiled header set per kind, compiled once and reused by every target.
add_library(amb_pch_core STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_dummy.cpp)
target_link_libraries(amb_pch_core PUBLIC Qt6::Core)
target_precompile_headers(amb_pch_core PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch_core.h)
set_target_properties(amb_pch_core PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)

add_library(amb_pch_widgets STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_dummy.cpp)
target_link_libraries(amb_pch_widgets PUBLIC Qt6::Widgets)
target_precompile_headers(amb_pch_widgets PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch_widgets.h)
set_target_properties(amb_pch_widgets PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)

function(amb_use_pch target kind)
  target_precompile_headers(${target} REUSE_FROM amb_pch_${kind})
endfunction()

# amb_library(name [PCH kind] [DEPS ...]) : a shared library of one folder, sources found by glob
# so that adding a unit needs no edit here. Shared, so that each test program and program does not
# carry its own copy of the framework with its debug information; the build tree's RPATH finds
# them, nothing is installed.
function(amb_library name)
  cmake_parse_arguments(A "" "PCH" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  if(NOT A_PCH)
    set(A_PCH core)
  endif()
  amb_use_pch(${name} ${A_PCH})
endfunction()

# amb_tests(name [GUI] [PCH kind] DEPS ...) : one test executable from tests/*.cpp of the current
# folder. Every test runs inside the throw-away cluster fixture and sees its connection-info file;
# GUI tests get a QApplication on the offscreen platform.
function(amb_tests name)
  cmake_parse_arguments(A "GUI" "PCH" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  add_executable(${name} ${srcs})
  if(A_GUI)
    target_link_libraries(${name} PRIVATE ${A_DEPS} amb_testsupport_gui amb_testsupport GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${A_DEPS} amb_testmain amb_testsupport GTest::gmock)
  endif()
  if(NOT A_PCH)
    set(A_PCH core)
  endif()
  amb_use_pch(${name} ${A_PCH})
  # One variable only: gtest_discover_tests splits a list-valued ENVIRONMENT. The test main
  # selects the offscreen platform itself; the source folder is compiled in.
  target_compile_definitions(${name} PRIVATE AMB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # A program's menu walk opens every window and print it has: some 250 s on a busy machine, so
  # a test program that walks has room beyond the others' limit. A box nobody answers fails any
  # case within seconds, whatever the limit.
  set(limit 300)
  if("amb_testsupport_walk" IN_LIST A_DEPS)
    set(limit 450)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES
      FIXTURES_REQUIRED amb_cluster
      LABELS ${name}
      ENVIRONMENT "AMB_TEST_CONNINFO_FILE=${AMB_TEST_CONNINFO_FILE}"
      TIMEOUT ${limit})
  # The same program once more with all its cases in one process: a case that leans on what an
  # earlier one left (a cache, a table, a window) fails here though it passes alone. Started
  # first (the cost), as it is the longest of the program's tests. The slowest takes some 260 s on
  # a loaded machine: its limit leaves room for that, not for a case that hangs.
  if(AMB_WHOLE_RUNS)
    add_test(NAME ${name}.whole COMMAND ${name})
    set_tests_properties(${name}.whole PROPERTIES
      FIXTURES_REQUIRED amb_cluster
      LABELS "${name};whole"
      ENVIRONMENT "AMB_TEST_CONNINFO_FILE=${AMB_TEST_CONNINFO_FILE}"
      COST 10000
      TIMEOUT 600)
  endif()
endfunction()
