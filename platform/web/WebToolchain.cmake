# Settings for every target of the web build, set before any library is defined.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "TIDEWELL_WEB needs the emscripten toolchain: emcmake cmake -DTIDEWELL_WEB=ON ...")
endif()
# The toolchain's C++ library has coroutines only as <experimental/coroutine>.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/platform/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A sequence that awaits a child hands over control by a tail call.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Header-only nlohmann-json from the host, without the host's include folder.
set(nlohmann_json_DIR "${CMAKE_SOURCE_DIR}/cmake/web/nlohmann_json" CACHE PATH "" FORCE)
set(TIDEWELL_TESTS OFF CACHE BOOL "" FORCE)
set(TIDEWELL_BENCH OFF CACHE BOOL "" FORCE)
# emcc's optimiser runs under node and needs acorn; a node that is not the system's own
# does not look in the folders where Debian installs node modules.
find_path(TIDEWELL_NODE_MODULES acorn PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TIDEWELL_NODE_MODULES)
  message(FATAL_ERROR "node's acorn module was not found (Debian: apt-get install node-acorn)")
endif()
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=${TIDEWELL_NODE_MODULES}")
