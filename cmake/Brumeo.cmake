# Shared build settings and the helpers every folder uses.

add_library(brumeo_options INTERFACE)
target_include_directories(brumeo_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(brumeo_options INTERFACE -Wall -Wextra)
if(BRUMEO_WERROR)
  target_compile_options(brumeo_options INTERFACE -Werror)
endif()
if(BRUMEO_SANITIZE)
  # Address (with leak checks) and undefined-behaviour sanitizers; float-cast
  # overflow is not part of "undefined" and is named on its own. Any report
  # ends the program, so a finding fails its test.
  set(BRUMEO_SANITIZERS -fsanitize=address,undefined,float-cast-overflow)
  target_compile_options(brumeo_options INTERFACE ${BRUMEO_SANITIZERS}
    -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  target_link_options(brumeo_options INTERFACE ${BRUMEO_SANITIZERS})
endif()
if(BRUMEO_FUZZ)
  target_compile_options(brumeo_options INTERFACE -fsanitize=fuzzer-no-link,address -g)
  target_link_options(brumeo_options INTERFACE -fsanitize=address)
  # Every libFuzzer target and what it needs, and nothing else: what
  # `make fuzz` builds.
  add_custom_target(fuzz_targets)
endif()

# Precompiled headers: the Qt and standard headers nearly every file
# includes are parsed once per target instead of once per file. How much of
# Qt a target may include follows from what it links: 3 for Qt Print
# Support, 2 for Qt Widgets, 1 for any other Qt module, 0 for none (its own
# or through our libraries).
function(brumeo_qt_level out)
  set(level 0)
  foreach(dep ${ARGN})
    set(l 0)
    if(dep STREQUAL "Qt6::PrintSupport")
      set(l 3)
    elseif(dep STREQUAL "Qt6::Widgets")
      set(l 2)
    elseif(dep MATCHES "^Qt6::")
      set(l 1)
    elseif(TARGET ${dep} AND NOT dep MATCHES "::")
      get_property(l TARGET ${dep} PROPERTY BRUMEO_QT_LEVEL)
    endif()
    if(l AND l GREATER level)
      set(level ${l})
    endif()
  endforeach()
  set(${out} ${level} PARENT_SCOPE)
endfunction()

set(BRUMEO_PCH_1 ${CMAKE_SOURCE_DIR}/cmake/pch/qtcore.h)
set(BRUMEO_PCH_2 ${CMAKE_SOURCE_DIR}/cmake/pch/qtwidgets.h)
set(BRUMEO_PCH_3 ${BRUMEO_PCH_2})

# Each level's header is compiled once, by a small host library, and every
# library of that level reuses it: they compile with the same options, and a
# header of well over a hundred megabytes for each library filled a build
# folder with several gigabytes of copies. The compiler refuses a header
# built with other module definitions, so printing (level 3) has a host of
# its own with the widget level's header.
foreach(level 1 2 3)
  set(host brumeo_pch_${level})
  set(host_src ${CMAKE_BINARY_DIR}/pch_hosts/${host}.cpp)
  file(CONFIGURE OUTPUT ${host_src} CONTENT "// Compiles the shared precompiled header.\n")
  add_library(${host} STATIC ${host_src})
  set_target_properties(${host} PROPERTIES AUTOMOC OFF)
  if(level EQUAL 1)
    target_link_libraries(${host} PRIVATE brumeo_options Qt6::Core)
  elseif(level EQUAL 2)
    target_link_libraries(${host} PRIVATE brumeo_options Qt6::Widgets)
  else()
    target_link_libraries(${host} PRIVATE brumeo_options Qt6::PrintSupport)
  endif()
  target_precompile_headers(${host} PRIVATE ${BRUMEO_PCH_${level}})
endforeach()

# Sources compiled in groups: each group of a target's .cpp files is one
# translation unit that includes its files, so the Qt, standard and test
# headers that nearly every file includes are parsed once per group instead
# of once per file (most of a file's compile time). The group files name
# their sources relative to the source folder, so they read the same in
# every checkout. Off, every file compiles on its own.
option(BRUMEO_UNITY "Compile each target's sources in groups" ON)
set(BRUMEO_UNITY_GROUP 10 CACHE STRING "Source files per group of a unity build")
if(BRUMEO_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A type of a file's anonymous namespace used in a class of that file is
  # reported as if the class stood in a header once the file is included
  # in a group.
  target_compile_options(brumeo_options INTERFACE -Wno-subobject-linkage)
endif()

# brumeo_unity(<out-var> <name> <sources>...)
# The sources to compile for target <name>: <sources> unchanged when unity
# builds are off or there is one file; otherwise the group files.
function(brumeo_unity out name)
  set(srcs ${ARGN})
  list(LENGTH srcs count)
  if(NOT BRUMEO_UNITY OR count LESS 2)
    set(${out} ${srcs} PARENT_SCOPE)
    return()
  endif()
  list(SORT srcs)
  set(groups)
  set(content "")
  set(in_group 0)
  set(index 0)
  foreach(src ${srcs} "")
    if(in_group EQUAL BRUMEO_UNITY_GROUP OR (src STREQUAL "" AND in_group GREATER 0))
      set(group ${CMAKE_CURRENT_BINARY_DIR}/${name}_unity/group${index}.cpp)
      file(CONFIGURE OUTPUT ${group} CONTENT "${content}" @ONLY)
      list(APPEND groups ${group})
      math(EXPR index "${index} + 1")
      set(content "")
      set(in_group 0)
    endif()
    if(NOT src STREQUAL "")
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
      string(APPEND content "#include \"${rel}\"\n")
      math(EXPR in_group "${in_group} + 1")
    endif()
  endforeach()
  set(${out} ${groups} PARENT_SCOPE)
endfunction()

# brumeo_library(<target> [SUBDIRS <folders>...] [DEPS <targets>...])
# One static library per source folder, made of the folder's own .cpp and .h
# files and those of the topic folders named in SUBDIRS (a subfolder with a
# library of its own is not named there). A folder without sources yet
# becomes an interface target, so that the dependency graph stays the same
# while the folder fills up.
function(brumeo_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS" ${ARGN})
  set(srcs)
  set(hdrs)
  foreach(dir . ${ARG_SUBDIRS})
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    file(GLOB dir_hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND srcs ${dir_srcs})
    list(APPEND hdrs ${dir_hdrs})
  endforeach()
  brumeo_qt_level(level ${ARG_DEPS})
  if(srcs)
    brumeo_unity(srcs ${target} ${srcs})
    add_library(${target} STATIC ${srcs} ${hdrs})
    target_link_libraries(${target} PUBLIC brumeo_options ${ARG_DEPS})
    if(level GREATER 0)
      target_precompile_headers(${target} REUSE_FROM brumeo_pch_${level})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE brumeo_options ${ARG_DEPS})
  endif()
  set_property(TARGET ${target} PROPERTY BRUMEO_QT_LEVEL ${level})
endfunction()

# Test code (the test programs and their fixtures in tests/support/) may be
# compiled at another optimisation than the program's libraries, which keep
# the build type's: CI compiles it with -Og, which takes about half the time
# of -O2 and keeps the warnings that need the compiler's flow analysis. The
# benchmarks link the fixtures and time what they call, so they are built
# only where the fixtures keep the build type's.
set(BRUMEO_TEST_OPTIMIZE "" CACHE STRING
  "Optimisation option of the test programs and their fixtures (empty: the build type's)")
if(BRUMEO_TEST_OPTIMIZE AND BRUMEO_BENCH)
  message(FATAL_ERROR "BRUMEO_TEST_OPTIMIZE changes what the benchmarks time: "
    "configure it with -DBRUMEO_BENCH=OFF")
endif()

# brumeo_tests(<name> [DEPS <targets>...] [FUZZ_DEPS <targets>...]
#              [SHARDS <n>] [COST <seconds>])
# In a folder under tests/: the folder's *.cpp files make one GoogleTest
# executable registered with CTest; bench/*.cpp make one Google Benchmark
# program (built, never run by CTest); fuzz/*.cpp make one program each: a
# libFuzzer target when BRUMEO_FUZZ is on, otherwise a test registered with
# CTest that replays the target's seeds (fuzz/seeds/<target>/) and a few
# hostile inputs, so that a target cannot stop compiling or start crashing
# unseen. The fuzz targets link FUZZ_DEPS (the readers they feed; DEPS when
# not given), so that the fuzz build compiles only that much of the program.
# SHARDS: the test program runs as <n> CTest entries <name>/1 ... <name>/<n>,
# each a GoogleTest shard of its tests in a working folder of its own, so
# that a long program runs side by side with the others on a machine of few
# cores. COST: about the seconds the program's tests take on one core; CTest
# starts the costliest entries first.
function(brumeo_tests name)
  cmake_parse_arguments(ARG "" "SHARDS;COST" "DEPS;FUZZ_DEPS" ${ARGN})
  if(NOT ARG_FUZZ_DEPS)
    set(ARG_FUZZ_DEPS ${ARG_DEPS})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs AND NOT BRUMEO_FUZZ)
    brumeo_unity(srcs test_${name} ${srcs})
    add_executable(test_${name} ${srcs})
    # No test code declares Qt meta-objects: nothing for moc to do.
    set_target_properties(test_${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(test_${name} PRIVATE brumeo_test_support ${ARG_DEPS}
      GTest::gtest GTest::gmock)
    target_compile_options(test_${name} PRIVATE ${BRUMEO_TEST_OPTIMIZE})
    # Every test program is compiled with the same definitions and options
    # as the support library, so they share its precompiled header instead
    # of writing one of a few hundred megabytes each.
    target_precompile_headers(test_${name} REUSE_FROM brumeo_test_support)
    if(NOT ARG_COST)
      set(ARG_COST 0)
    endif()
    if(NOT ARG_SHARDS OR ARG_SHARDS EQUAL 1)
      add_test(NAME ${name} COMMAND test_${name})
      set_tests_properties(${name} PROPERTIES COST ${ARG_COST}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    else()
      math(EXPR cost "${ARG_COST} / ${ARG_SHARDS}")
      foreach(shard RANGE 1 ${ARG_SHARDS})
        math(EXPR index "${shard} - 1")
        set(folder ${CMAKE_CURRENT_BINARY_DIR}/shard${shard})
        file(MAKE_DIRECTORY ${folder})
        add_test(NAME ${name}/${shard} COMMAND test_${name})
        set_tests_properties(${name}/${shard} PROPERTIES COST ${cost}
          ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
          WORKING_DIRECTORY ${folder})
      endforeach()
    endif()
  endif()

  file(GLOB bench_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(bench_srcs AND BRUMEO_BENCH AND NOT BRUMEO_FUZZ)
    add_executable(bench_${name} ${bench_srcs})
    set_target_properties(bench_${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(bench_${name} PRIVATE brumeo_bench_support ${ARG_DEPS}
      benchmark::benchmark)
  endif()

  file(GLOB fuzz_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
  brumeo_qt_level(level ${ARG_FUZZ_DEPS})
  foreach(src ${fuzz_srcs})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(fuzz_${stem} ${src})
    set_target_properties(fuzz_${stem} PROPERTIES AUTOMOC OFF)
    target_link_libraries(fuzz_${stem} PRIVATE ${ARG_FUZZ_DEPS})
    if(level GREATER 0)
      target_precompile_headers(fuzz_${stem} REUSE_FROM brumeo_pch_${level})
    endif()
    if(BRUMEO_FUZZ)
      target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address)
      add_dependencies(fuzz_targets fuzz_${stem})
    else()
      target_link_libraries(fuzz_${stem} PRIVATE brumeo_fuzz_replay)
      set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/${stem})
      if(NOT IS_DIRECTORY ${seeds})
        set(seeds)
      endif()
      add_test(NAME fuzz_${stem} COMMAND fuzz_${stem} ${seeds})
      set_tests_properties(fuzz_${stem} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
  endforeach()
endfunction()
