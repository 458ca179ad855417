# Helpers shared by every component: where the installation tree lives, how a
# program lands in it, how data files are copied into it, and how tests are added.

# The installation tree the programs run from; tests point MALLOWSCRIPT_HOME here.
set(MALLOW_HOME ${CMAKE_BINARY_DIR}/install)
file(MAKE_DIRECTORY ${MALLOW_HOME}/compilers ${MALLOW_HOME}/libraries
     ${MALLOW_HOME}/residents ${MALLOW_HOME}/catalogs)

find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)

# Relative relocations packed: the IDE's 9,500 of them took 230 KB of its file,
# all of it read at every start.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" MALLOW_PACKED_RELOCATIONS)

# mallow_program(target): the program is written into install/compilers/.
function(mallow_program target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${MALLOW_HOME}/compilers)
  if(MALLOW_PACKED_RELOCATIONS)
    target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
endfunction()

# mallow_install_files(DESTINATION subdir [BASE dir] FILES f1 f2 ...): copies repo
# files into install/<subdir>/, keeping their paths relative to BASE (default: the
# current source folder). Editing a file re-runs the configuration, so the copy
# never goes stale.
function(mallow_install_files)
  cmake_parse_arguments(ARG "" "DESTINATION;BASE" "FILES" ${ARGN})
  if(NOT ARG_BASE)
    set(ARG_BASE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  foreach(file ${ARG_FILES})
    get_filename_component(absolute ${file} ABSOLUTE)
    file(RELATIVE_PATH relative ${ARG_BASE} ${absolute})
    configure_file(${absolute} ${MALLOW_HOME}/${ARG_DESTINATION}/${relative} COPYONLY)
  endforeach()
endfunction()

# mallow_gtest(name SOURCES ... [LIBS ...]): a GoogleTest unit test; its cases are
# listed by CTest one by one. MALLOWSCRIPT_HOME names the built installation.
function(mallow_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "MALLOWSCRIPT_HOME=${MALLOW_HOME}/")
endfunction()

# mallow_script_test(name script [args...]): a black-box test written in Python 3
# (standard library only) that drives the built programs.
# The programs and GUI tests run with XDG_RUNTIME_DIR empty: IDEs that parallel tests
# start, each with a HOME of its own, then never take each other for the running one.
function(mallow_script_test name script)
  add_test(NAME ${name} COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "MALLOWSCRIPT_HOME=${MALLOW_HOME}/;MALLOW_SOURCE_DIR=${CMAKE_SOURCE_DIR};XDG_RUNTIME_DIR=")
endfunction()

# mallow_gui_test(name SOURCES ... [LIBS ...]): a GoogleTest program that needs a
# display. It runs as one CTest test under its own Xvfb server with openbox
# (scripts/run-with-display.sh), so GUI tests can run in parallel.
function(mallow_gui_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-with-display.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "MALLOWSCRIPT_HOME=${MALLOW_HOME}/;MALLOW_SOURCE_DIR=${CMAKE_SOURCE_DIR};XDG_RUNTIME_DIR="
    TIMEOUT 300)
endfunction()

# mallow_gui_script_test(name script [args...]): a Python 3 black-box test that
# needs a display, run like mallow_gui_test.
function(mallow_gui_script_test name script)
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/run-with-display.sh
           python3 ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "MALLOWSCRIPT_HOME=${MALLOW_HOME}/;MALLOW_SOURCE_DIR=${CMAKE_SOURCE_DIR};XDG_RUNTIME_DIR="
    TIMEOUT 300)
endfunction()
