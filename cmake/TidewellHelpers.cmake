# Every library gets its own include root: a folder in the build tree that holds only a
# link to the library's source folder. `#include "board/Grid.h"` therefore resolves only
# for code that links the board library, and an include that points the wrong way fails.
function(tw_include_root name dir)
  set(root "${CMAKE_BINARY_DIR}/include_roots/${name}")
  get_filename_component(parent "${root}/${dir}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${root}/${dir}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${dir}" "${root}/${dir}" SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC "${root}")
endfunction()

# A static library from every .cpp in the given folders, each folder its include root.
function(tw_library name)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB dir_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    file(WRITE "${CMAKE_BINARY_DIR}/${name}_empty.cpp" "// no sources yet\n")
    set(sources "${CMAKE_BINARY_DIR}/${name}_empty.cpp")
  endif()
  add_library(${name} STATIC ${sources})
  foreach(dir ${ARGN})
    tw_include_root(${name} ${dir})
  endforeach()
endfunction()

# One game folder as one library. PUBLIC lists the folders its headers include (so a
# user of the library sees them too); PRIVATE the ones only its sources include.
function(tw_game_folder name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PUBLIC;PRIVATE")
  tw_library(${name} ${dir})
  target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# One GoogleTest program per test folder, every test registered with ctest.
function(tw_test_folder name dir)
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/support")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;TIDEWELL_ASSETS=${CMAKE_SOURCE_DIR}/assets")
endfunction()
