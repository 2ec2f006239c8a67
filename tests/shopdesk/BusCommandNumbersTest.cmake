# cmake -DSOURCE=<bus folder> -DWORK=<scratch folder> -P BusCommandNumbersTest.cmake
# Runs the bus's number check on the commands as they are, and on copies where one command takes
# a number another module's command already has: the first passes, each clash is refused by name.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CaseOutcome.cmake)

# header | line added inside its enum | "pass" or "refuse" | what the refusal names
set(cases
  "LoginCommand.h|    LOGIN_CMD_CLASH = 24,|refuse|24 is given to ChatCommand.h: CHAT_CMD_SHOW, LoginCommand.h: LOGIN_CMD_CLASH"
  "UiCommand.h|    UI_CMD_CLASH = 13,|refuse|13 is given to UiCommand.h: UI_CMD_SERVER_NOTICE, UiCommand.h: UI_CMD_CLASH"
  "TrayCommand.h|    TRAY_CMD_FREE = 999,|pass|")

set(failures)
function(run_check folder result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUS_DIR=${folder} -P ${SOURCE}/CommandNumbers.cmake
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(${SOURCE} rc output)
check_case("the commands as they are" pass "${rc}" "${output}" -1 "" "")

foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 header)
  list(GET fields 1 added)
  list(GET fields 2 expected)
  list(GET fields 3 reason)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${SOURCE}/ DESTINATION ${WORK} FILES_MATCHING PATTERN "*Command.h")
  file(READ ${WORK}/${header} text)
  # Only the enum's end: the header's other braces close the module's template.
  string(FIND "${text}" "\n};" enum_end)
  string(SUBSTRING "${text}" 0 ${enum_end} head)
  string(SUBSTRING "${text}" ${enum_end} -1 tail)
  set(text "${head}\n${added}${tail}")
  file(WRITE ${WORK}/${header} "${text}")
  run_check(${WORK} rc output)
  string(FIND "${output}" "${reason}" reason_at)
  check_case("${header} with \"${added}\"" "${expected}" "${rc}" "${output}" "${reason_at}"
    "passed" "without naming the clash")
endforeach()

report_failures()
