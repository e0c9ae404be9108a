# Runs as `cmake -P`: see tests/install/CMakeLists.txt for the variables passed in.
cmake_minimum_required(VERSION 3.25)

function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "${message}")
endfunction()

# Runs a program with TIDEWELL_ASSETS unset, from the scratch folder; sets <prefix>_rc,
# <prefix>_out and <prefix>_err in the caller.
function(run prefix)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=TIDEWELL_ASSETS --unset=TIDEWELL_FONT
            SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ${ARGN}
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  set(${prefix}_rc "${rc}" PARENT_SCOPE)
  set(${prefix}_out "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_contains what text fragment)
  string(FIND "${text}" "${fragment}" at)
  if(at EQUAL -1)
    fail("${what}: expected \"${fragment}\" in:\n${text}")
  endif()
endfunction()

# The programs in <root><prefix> must run on the data under the same prefix.
function(check_installed label root prefix)
  set(programs "${root}${prefix}/${BINDIR}")
  set(data "${root}${prefix}/${DATADIR}")
  set(game "${programs}/tidewell")
  set(sim "${programs}/tidewell-sim")

  run(version "${game}" --version)
  if(NOT version_rc EQUAL 0 OR NOT version_out STREQUAL "tidewell ${VERSION}\n")
    fail("${label}: tidewell --version gave ${version_rc}, \"${version_out}\" ${version_err}")
  endif()
  run(help "${game}" --help)
  expect_contains("${label}: tidewell --help" "${help_out}" "Data folder: ${data}\n")
  run(bad "${game}" --no-such-option)
  if(NOT bad_rc EQUAL 2 OR NOT bad_out STREQUAL "")
    fail("${label}: a bad option gave status ${bad_rc} and output \"${bad_out}\"")
  endif()
  expect_contains("${label}: a bad option" "${bad_err}" "tidewell --help")

  run(simversion "${sim}" --version)
  if(NOT simversion_out STREQUAL "tidewell-sim ${VERSION}\n")
    fail("${label}: tidewell-sim --version gave \"${simversion_out}\" ${simversion_err}")
  endif()
  run(validate "${sim}" validate)
  if(NOT validate_rc EQUAL 0)
    fail("${label}: tidewell-sim validate failed (${validate_rc}):\n${validate_out}${validate_err}")
  endif()
  expect_contains("${label}: tidewell-sim validate" "${validate_out}" "${data}/levels.json: ")
  expect_contains("${label}: tidewell-sim validate" "${validate_out}" " levels valid")

  # The game draws a frame with the installed art: a missing picture is logged by name.
  run(shot "${game}" --data-dir "${WORK}/${label}-settings" --seed 3 --screenshot "${WORK}/${label}.png" --after 0.3)
  if(NOT shot_rc EQUAL 0 OR NOT EXISTS "${WORK}/${label}.png")
    fail("${label}: the installed game did not take its screenshot (${shot_rc}):\n${shot_err}")
  endif()
  string(FIND "${shot_err}" "cannot draw" missing_art)
  if(NOT missing_art EQUAL -1)
    fail("${label}: the installed game lacks art:\n${shot_err}")
  endif()

  # Without its installed catalogue the program must fail, naming it: no quiet fallback
  # to the source tree the build was made from.
  file(RENAME "${data}/levels.json" "${data}/levels.json.aside")
  run(orphan "${sim}" validate)
  file(RENAME "${data}/levels.json.aside" "${data}/levels.json")
  if(orphan_rc EQUAL 0)
    fail("${label}: tidewell-sim validate passed without the installed levels.json:\n${orphan_out}")
  endif()
  expect_contains("${label}: validate without levels.json" "${orphan_out}${orphan_err}" "${data}/levels.json")

  set(share "${root}${prefix}/share")
  foreach(file
      "applications/${APP_ID}.desktop" "metainfo/${APP_ID}.metainfo.xml"
      "icons/hicolor/scalable/apps/${APP_ID}.svg" "man/man6/tidewell.6.gz" "man/man6/tidewell-sim.6.gz"
      "doc/tidewell-pop/copyright" "doc/tidewell-pop/changelog.gz")
    if(NOT EXISTS "${share}/${file}")
      fail("${label}: ${share}/${file} is not installed")
    endif()
  endforeach()
  if(ICONS)
    foreach(size 16 32 48 64 128 256)
      if(NOT EXISTS "${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
        fail("${label}: no ${size} px icon")
      endif()
    endforeach()
  endif()
  file(READ "${share}/applications/${APP_ID}.desktop" entry)
  expect_contains("${label}: the desktop entry" "${entry}" "\nExec=${prefix}/${BINDIR}/tidewell\n")
  expect_contains("${label}: the desktop entry" "${entry}" "\nCategories=Game;LogicGame;\n")
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# 1. The Debian package, unpacked as dpkg would lay it out.
if(DPKG_DEB)
  execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK}/package"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB packages "${WORK}/package/tidewell-pop_${VERSION}_*.deb")
  list(LENGTH packages count)
  if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
    fail("cpack made ${count} packages (status ${rc}):\n${out}${err}")
  endif()
  execute_process(COMMAND "${DPKG_DEB}" -f "${packages}" Package Section Depends
                  OUTPUT_VARIABLE control RESULT_VARIABLE rc)
  expect_contains("the package's control fields" "${control}" "Package: tidewell-pop\n")
  expect_contains("the package's control fields" "${control}" "Section: games\n")
  foreach(dependency libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libstdc++6
                     fonts-dejavu-core)
    expect_contains("the package's dependencies" "${control}" "${dependency}")
  endforeach()
  execute_process(COMMAND "${DPKG_DEB}" -x "${packages}" "${WORK}/root" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    fail("dpkg-deb -x ${packages} failed")
  endif()
  check_installed(package "${WORK}/root" /usr)
endif()

# 2. `cmake --install` under an unusual prefix: the data is found relative to the programs.
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed:\n${out}${err}")
endif()
check_installed(prefix "" "${WORK}/prefix")

# 3. The same install moved elsewhere as a whole still finds its own data.
file(RENAME "${WORK}/prefix" "${WORK}/moved")
run(moved "${WORK}/moved/${BINDIR}/tidewell-sim" validate)
if(NOT moved_rc EQUAL 0)
  fail("the moved install: tidewell-sim validate failed (${moved_rc}):\n${moved_out}${moved_err}")
endif()
expect_contains("the moved install" "${moved_out}" "${WORK}/moved/${DATADIR}/levels.json: ")
message(STATUS "the package, the prefix install and the moved prefix all run on their own data")
