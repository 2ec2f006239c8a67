# cmake -DCOMPILER=<c++ compiler> -DFLAGS=<its flags, separated by |> -DSOURCE=<shopdesk folder>
#       -DWORK=<scratch folder> -P BusAddressTest.cmake
# A bus message names its module and command only in named commands: a module's own command
# knows its module; a general or a phrase host's command comes with a module id. Compiles a
# small file with one address at a time: each must compile, or be refused on its own line, as
# listed (the allowed ones show the refusals are not the file's fault).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CaseOutcome.cmake)

# address | "pass" or "refuse"
set(cases
  "CHAT_CMD_SHOW|pass"
  "SETTINGS_CMD_SHOW|pass"
  "{UI_SETTINGS, UI_CMD_CLOSE}|pass"
  "{UI_SETTINGS, UI_CMD_PHRASE_QUERY_ANSWER}|pass"
  # another module's command
  "{UI_SETTINGS, CHAT_CMD_SHOW}|refuse"
  "{UI_CHAT_WINDOW, SETTINGS_CMD_SHOW}|refuse"
  "{UI_CHAT_WINDOW, CHAT_CMD_SHOW}|refuse"
  # bare numbers
  "{UI_CHAT_WINDOW, 24}|refuse"
  "{1, 9}|refuse"
  "24|refuse"
  # a general command without its module
  "UI_CMD_CLOSE|refuse"
  "UI_CMD_PHRASE_INSERT|refuse")

string(REPLACE "|" ";" flags "${FLAGS}")
file(MAKE_DIRECTORY ${WORK})
set(snippet ${WORK}/BusAddress.cpp)
set(case_line 7)
set(failures)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 address)
  list(GET fields 1 expected)
  file(WRITE ${snippet} "#include \"bus/ChatCommand.h\"
#include \"bus/SettingsCommand.h\"
#include \"bus/UiParam.h\"

void Addressed()
{
    UiParam param(${address});
}
")
  execute_process(COMMAND ${COMPILER} -std=c++17 -fsyntax-only ${flags} -I${SOURCE} ${snippet}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}${err}" "BusAddress.cpp:${case_line}:" on_its_line)
  check_case("${address}" "${expected}" "${rc}" "${out}${err}" "${on_its_line}"
    "compiled" "elsewhere than on its line")
endforeach()

report_failures()
