# cmake -DSOURCE=<shopdesk folder> -DWORK=<scratch folder> -P FolderMapTest.cmake
# Runs the folder-map check of the build on a copy of the program's sources, as it is and with
# one include added at a time: the check must pass the copy as it is and allowed edges, and
# refuse each forbidden include, naming the file and the include.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/CaseOutcome.cmake)

file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/ DESTINATION ${WORK}
  FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp" PATTERN "FolderMap.cmake")

# file | header named by the include added to it (quoted, unless written in angle brackets) |
# "pass" or "refuse"
set(cases
  "bus/UiParam.h|app/TessaroUiApp.h|refuse"
  "bus/UiParam.h|delegates/MainUi.h|refuse"
  "platform/LoginLock.cpp|chat/ChatDialog.h|refuse"
  "protocol/ReplyJson.cpp|bus/UiParam.h|refuse"
  "dialogs/UserTipDialog.cpp|widgets/HtmlPanel.h|refuse"
  "mainbar/MainBarDialog.cpp|chat/ChatDialog.h|refuse"
  "login/LoginDialog.cpp|app/ProgramAssembly.h|refuse"
  "chat/ChatDialog.cpp|app/updater/UpdateLauncher.h|refuse"
  "login/LoginDialog.cpp|app/updater/UpdateLauncher.h|pass"
  "chat/ChatDialog.cpp|phrases/ShortcutPhrasePanel.h|pass"
  "chat/model/IncomingMessagePolicy.cpp|chat/ChatDialog.h|refuse"
  "chat/model/IncomingMessagePolicy.cpp|delegates/MainUi.h|refuse"
  "chat/ChatIncomingMessages.cpp|chat/model/SenderNaming.h|pass"
  "app/TessaroUiApp.cpp|chat/ChatDialog.h|pass"
  # A window uses no other window but the phrases.
  "chat/ChatDialog.cpp|login/LoginDialog.h|refuse"
  "chat/ChatPanel.cpp|mainbar/MainBarDialog.h|refuse"
  "settings/SettingsDialog.cpp|mainbar/MainBarDialog.h|refuse"
  "settings/SettingsDialog.cpp|phrases/ShortcutPhrasePanel.h|pass"
  # Other spellings of one include reach the same folder.
  "login/LoginDialog.cpp|<chat/ChatDialog.h>|refuse"
  "login/LoginDialog.cpp|../chat/ChatDialog.h|refuse"
  "chat/model/IncomingMessagePolicy.cpp|../ChatDialog.h|refuse"
  "chat/model/IncomingMessagePolicy.cpp|./../../delegates/MainUi.h|refuse"
  "chat/ChatDialog.cpp|model/SenderNaming.h|pass"
  "chat/ChatDialog.cpp|../app/updater/UpdateLauncher.h|refuse")

set(failures)
function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSHOPDESK_DIR=${WORK} -P ${WORK}/FolderMap.cmake
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(rc output)
if(NOT rc EQUAL 0)
  list(APPEND failures "the sources as they are were refused:\n${output}")
endif()

foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 included)
  list(GET fields 2 expected)
  if(NOT included MATCHES "^<")
    set(included "\"${included}\"")
  endif()
  file(READ ${WORK}/${file} original)
  # Spaces inside the directive are still an include.
  file(APPEND ${WORK}/${file} "\n#  include ${included}\n")
  run_check(rc output)
  file(WRITE ${WORK}/${file} "${original}")
  string(FIND "${output}" "${file} includes ${included}" named)
  check_case("${file} including ${included}" "${expected}" "${rc}" "${output}" "${named}"
    "passed" "without naming it")
endforeach()

report_failures()
