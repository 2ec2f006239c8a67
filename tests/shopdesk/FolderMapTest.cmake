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
  "platform/LoginLock.cpp|chat/window/ChatDialog.h|refuse"
  "protocol/ReplyJson.cpp|bus/UiParam.h|refuse"
  "dialogs/UserTipDialog.cpp|widgets/HtmlPanel.h|refuse"
  "mainbar/MainBarDialog.cpp|chat/window/ChatDialog.h|refuse"
  "login/LoginDialog.cpp|app/ProgramAssembly.h|refuse"
  "chat/window/ChatDialog.cpp|app/updater/UpdateLauncher.h|refuse"
  "login/LoginDialog.cpp|app/updater/UpdateLauncher.h|pass"
  "chat/window/ChatDialog.cpp|phrases/ShortcutPhrasePanel.h|pass"
  "chat/model/IncomingMessagePolicy.cpp|chat/window/ChatDialog.h|refuse"
  "chat/model/IncomingMessagePolicy.cpp|delegates/MainUi.h|refuse"
  "chat/flows/ChatIncomingMessages.cpp|chat/model/SenderNaming.h|pass"
  "app/TessaroUiApp.cpp|chat/window/ChatDialog.h|pass"
  # A window uses no other window but the phrases.
  "chat/window/ChatDialog.cpp|login/LoginDialog.h|refuse"
  "chat/conversation/ChatPanel.cpp|mainbar/MainBarDialog.h|refuse"
  "settings/SettingsDialog.cpp|mainbar/MainBarDialog.h|refuse"
  "settings/SettingsDialog.cpp|phrases/ShortcutPhrasePanel.h|pass"
  # Other spellings of one include reach the same folder.
  "login/LoginDialog.cpp|<chat/window/ChatDialog.h>|refuse"
  "login/LoginDialog.cpp|../chat/window/ChatDialog.h|refuse"
  "chat/model/IncomingMessagePolicy.cpp|../window/ChatDialog.h|refuse"
  "chat/model/IncomingMessagePolicy.cpp|./../../delegates/MainUi.h|refuse"
  "chat/window/ChatDialog.cpp|../model/SenderNaming.h|pass"
  "chat/window/ChatDialog.cpp|../../app/updater/UpdateLauncher.h|refuse"
  # The chat window's parts stand on its rules and interfaces and never on the window, the
  # flows never on a view.
  "chat/flows/ChatHttpAnswers.cpp|chat/model/IInfoColumn.h|pass"
  "chat/flows/ChatHttpAnswers.cpp|chat/info/ChatInfoColumn.h|refuse"
  "chat/flows/ChatIncomingMessages.cpp|<chat/conversation/ChatPanel.h>|refuse"
  "chat/model/ConversationDirectory.cpp|../navigation/ChatNavigationPanel.h|refuse"
  "chat/model/SenderNaming.cpp|<chat/conversation/ChatPanel.h>|refuse"
  "chat/info/ChatHistory.cpp|../conversation/ChatPictures.h|pass"
  "chat/conversation/ChatPictures.cpp|../info/ChatHistory.h|refuse"
  "chat/conversation/ChatCards.cpp|chat/window/ChatDialog.h|refuse"
  "chat/conversation/ChatPanel.cpp|chat/window/ChatConversations.h|refuse"
  "chat/conversation/ChatPanel.cpp|../window/ChatDialog.h|refuse"
  "chat/conversation/ChatPanelToolbar.cpp|chat/window/ChatDialog.h|refuse"
  "chat/navigation/ChatNavigationPanel.cpp|chat/window/ChatDialog.h|refuse"
  "chat/navigation/NavigationOrder.cpp|<chat/window/ChatDialog.h>|refuse"
  "chat/navigation/ChatNavigationPanel.cpp|chat/conversation/ChatPanel.h|refuse"
  "app/ModuleCatalogue.cpp|chat/conversation/ChatPanel.h|refuse")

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

# An include taken away: the check must refuse a permission no include uses any more, so the
# table cannot outlive the program's shape.
# file | header whose include goes | what the refusal names
set(removals
  "login/LoginDialogUpdate.cpp|app/updater/UpdateLauncher.h|login may use app/updater, but includes nothing of it")
foreach(removal ${removals})
  string(REPLACE "|" ";" fields "${removal}")
  list(GET fields 0 file)
  list(GET fields 1 header)
  list(SUBLIST fields 2 -1 reason)
  list(JOIN reason "|" reason)
  file(READ ${WORK}/${file} original)
  string(REPLACE "#include \"${header}\"\n" "" stripped "${original}")
  file(WRITE ${WORK}/${file} "${stripped}")
  run_check(rc output)
  file(WRITE ${WORK}/${file} "${original}")
  string(FIND "${output}" "${reason}" named)
  check_case("${file} without its include of ${header}" refuse "${rc}" "${output}" "${named}"
    "passed" "without naming why")
endforeach()

report_failures()
