# Runs as `cmake -P`: the desktop game replays a recorded session in a real window under
# xvfb-run, saves a screenshot and quits. It must exit 0 with nothing reported at shutdown
# (in the sanitizer build: no leak, no address or undefined-behaviour error), and the
# replay must have reached the level screen it was recorded on.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy TIDEWELL_ASSETS=${ASSETS} --unset=SDL_VIDEODRIVER
          ${XVFB_RUN} -a -s "-screen 0 800x1100x24 -nolisten tcp"
          ${GAME} --replay ${SESSION} --screenshot ${WORK}/end.png --after ${AFTER} --ui-report ${WORK}/ui.jsonl
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
set(output "${out}${err}")

if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}:\n${output}")
endif()
foreach(finding "ERROR: AddressSanitizer" "ERROR: LeakSanitizer" "runtime error:" "error: " "warning: ")
  string(FIND "${output}" "${finding}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "\"${finding}\" at shutdown:\n${output}")
  endif()
endforeach()
if(NOT EXISTS "${WORK}/end.png")
  message(FATAL_ERROR "no screenshot was saved:\n${output}")
endif()
file(STRINGS "${WORK}/ui.jsonl" reports)
list(GET reports -1 last)
string(JSON scene GET "${last}" scene)
if(NOT scene STREQUAL "LevelScreen")
  message(FATAL_ERROR "the replay ended on ${scene}, not on the level screen it was recorded on")
endif()
