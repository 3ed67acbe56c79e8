# Helpers so each folder's CMakeLists stays a few lines long.

# kestrune_library(NAME DIR <folder> [DEPS libs...]): a static library of every .cpp in the folder.
function(kestrune_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources) # a module of headers only
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# kestrune_test(NAME [DIR <folder>] DEPS libs...): one GoogleTest binary of every .cpp in the folder; its
# content folder is the source tree's (tests/support/source_content.cpp), as kestrune_bench's is.
function(kestrune_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/source_content.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} engine_core GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE KESTRUNE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             KESTRUNE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Test files themselves are compiled lightly (a quarter less build time); the code under test keeps the
  # release build's optimisation, since it is linked from the same libraries as the game.
  target_compile_options(${name} PRIVATE -O1)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# kestrune_bench(NAME SOURCES files... DEPS libs...): a Google Benchmark binary, run by `make bench` only.
function(kestrune_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/source_content.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} engine_core benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE KESTRUNE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# kestrune_static_archive(<var> <name>): lib<name>.a where the system ships it, else -l<name>. Linked into the
# binary, a library costs no mapping and no relocation of its own at start.
function(kestrune_static_archive var name)
  find_library(KESTRUNE_ARCHIVE_${name} NAMES lib${name}.a)
  if(KESTRUNE_ARCHIVE_${name})
    set(${var} ${KESTRUNE_ARCHIVE_${name}} PARENT_SCOPE)
  else()
    set(${var} ${name} PARENT_SCOPE)
  endif()
endfunction()
