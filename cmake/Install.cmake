# What `cmake --install` puts where, in Debian's layout for games:
#   games/tidewell, games/tidewell-sim      the programs
#   share/games/tidewell/                   levels.json and art/, found from the programs' folder
#   share/applications/com.tidewell.pop.desktop, share/metainfo/com.tidewell.pop.metainfo.xml
#   share/icons/hicolor/{scalable,NxN}/apps/com.tidewell.pop.{svg,png}
#   share/man/man6/tidewell.6.gz, tidewell-sim.6.gz
#   share/doc/tidewell-pop/copyright, changelog.gz
# and the Debian package made from it (cmake/InstallPackage.cmake). docs/INSTALL.md tells how.
include(GNUInstallDirs)
set(TIDEWELL_INSTALL_BINDIR "games" CACHE STRING "Where the programs go, relative to the prefix")
set(TIDEWELL_INSTALL_DATADIR "${CMAKE_INSTALL_DATAROOTDIR}/games/tidewell"
    CACHE STRING "Where the game's data goes, relative to the prefix")
set(TIDEWELL_APP_ID "com.tidewell.pop")

# The installed programs look for their data relative to their own folder, so an
# install under any prefix (or an unpacked package) works without the source tree.
file(RELATIVE_PATH tw_data_from_programs "/${TIDEWELL_INSTALL_BINDIR}" "/${TIDEWELL_INSTALL_DATADIR}")
target_compile_definitions(tw_platform_headless PRIVATE TIDEWELL_INSTALLED_ASSETS="${tw_data_from_programs}")

install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${TIDEWELL_INSTALL_DATADIR}")

set(tw_packaging "${CMAKE_SOURCE_DIR}/packaging")
set(tw_staged "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${tw_staged}")

# The desktop entry names the program by its full installed path (/usr/games is not on
# every session's PATH); the prefix is only known when installing.
# A relative --prefix counts from where `cmake --install` runs, as it does for the files.
install(CODE "
  cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE OUTPUT_VARIABLE tw_prefix)
  set(TIDEWELL_GAME_PROGRAM \"\${tw_prefix}/${TIDEWELL_INSTALL_BINDIR}/tidewell\")
  configure_file(\"${tw_packaging}/${TIDEWELL_APP_ID}.desktop.in\" \"${tw_staged}/${TIDEWELL_APP_ID}.desktop\" @ONLY)
")
install(FILES "${tw_staged}/${TIDEWELL_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")

# The release date follows SOURCE_DATE_EPOCH when set, for reproducible packages.
string(TIMESTAMP TIDEWELL_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file("${tw_packaging}/${TIDEWELL_APP_ID}.metainfo.xml" "${tw_staged}/${TIDEWELL_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${tw_staged}/${TIDEWELL_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")

set(tw_icons "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor")
install(FILES "${tw_packaging}/${TIDEWELL_APP_ID}.svg" DESTINATION "${tw_icons}/scalable/apps")

# Fixed-size icons for menus that do not scale SVG, rendered with SDL_image like the art
# (by a program of this build, so not when cross-compiling).
include("${CMAKE_SOURCE_DIR}/platform/sdl/SdlDeps.cmake")
if(TIDEWELL_HAVE_SDL AND NOT CMAKE_CROSSCOMPILING)
  add_executable(tw_render_icon "${tw_packaging}/RenderIcon.cpp")
  target_link_libraries(tw_render_icon PRIVATE PkgConfig::TW_SDL)
  set(tw_icon_files)
  foreach(size 16 32 48 64 128 256)
    set(png "${tw_staged}/icons/${size}x${size}/${TIDEWELL_APP_ID}.png")
    add_custom_command(OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${tw_staged}/icons/${size}x${size}"
      COMMAND tw_render_icon "${tw_packaging}/${TIDEWELL_APP_ID}.svg" ${size} "${png}"
      DEPENDS tw_render_icon "${tw_packaging}/${TIDEWELL_APP_ID}.svg"
      COMMENT "Rendering the ${size} px icon")
    list(APPEND tw_icon_files "${png}")
    install(FILES "${png}" DESTINATION "${tw_icons}/${size}x${size}/apps")
  endforeach()
  add_custom_target(tw_icons ALL DEPENDS ${tw_icon_files})
endif()

# Manual pages and the changelog are kept compressed, as Debian does; without gzip they
# go in as they are. Sets <out_var> to the file to install.
find_program(TW_GZIP gzip)
function(tw_compressed source out_var)
  if(NOT TW_GZIP)
    set(${out_var} "${source}" PARENT_SCOPE)
    return()
  endif()
  get_filename_component(name "${source}" NAME)
  set(packed "${tw_staged}/${name}.gz")
  add_custom_command(OUTPUT "${packed}"
    COMMAND "${TW_GZIP}" -9 -n -c "${source}" > "${packed}"
    DEPENDS "${source}")
  set(${out_var} "${packed}" PARENT_SCOPE)
endfunction()

set(tw_man_files)
foreach(page tidewell.6 tidewell-sim.6)
  tw_compressed("${tw_packaging}/${page}" packed)
  list(APPEND tw_man_files "${packed}")
endforeach()
add_custom_target(tw_man_pages ALL DEPENDS ${tw_man_files})
install(FILES ${tw_man_files} DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

include("${CMAKE_CURRENT_LIST_DIR}/InstallPackage.cmake")
