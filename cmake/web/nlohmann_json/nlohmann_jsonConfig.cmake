# The web build uses the host's header-only nlohmann-json without putting the host's
# whole include folder on the cross compiler's path: only a link to its own folder.
set(nlohmann_json_VERSION 3.11.2)
set(_tw_json_include "${CMAKE_BINARY_DIR}/host-json-include")
if(NOT EXISTS "${_tw_json_include}/nlohmann")
  file(MAKE_DIRECTORY "${_tw_json_include}")
  file(CREATE_LINK /usr/include/nlohmann "${_tw_json_include}/nlohmann" SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_tw_json_include}")
endif()
set(nlohmann_json_FOUND TRUE)
