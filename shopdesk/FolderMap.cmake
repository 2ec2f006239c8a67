# The folders of the GUI program and the folders each one may include from, bottom to top: the
# bus and the platform stand-ins need nothing of the program; the windows stand on the dialog
# kit and the shared widgets; `app` puts the program together. A folder always includes from
# itself; an include of a header in another folder that the table does not allow fails the
# configure, however the include names it ("<folder>/<header>", <folder/header>, "../folder/header").
#
# Also a script: cmake -DSHOPDESK_DIR=<shopdesk folder> -P shopdesk/FolderMap.cmake checks that
# folder's includes against the table below and fails the same way.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(SHOPDESK_FOLDERS bus platform protocol delegates dialogs widgets app/updater
  chat/model phrases chat/conversation chat/navigation chat/info chat/flows chat/window login
  mainbar settings app)

# Each folder lists what it uses: a permission nobody uses fails the check too, so that the
# table shows the program's real shape.
# The bus: typed messages, the module base and the module factory.
set(SHOPDESK_MAY_INCLUDE_bus)
# Stand-ins for the desktop interfaces the program needs.
set(SHOPDESK_MAY_INCLUDE_platform)
# Request numbers, the client's version, the parsers of the servers' replies and the addresses of
# the platform's pages.
set(SHOPDESK_MAY_INCLUDE_protocol)
# The hub and the delegates that carry the engine's work onto the UI thread.
set(SHOPDESK_MAY_INCLUDE_delegates bus protocol)
# The dialog kit: tips, questions, progress, web pages and what their pages report.
set(SHOPDESK_MAY_INCLUDE_dialogs bus platform protocol delegates)
# Widgets and windows more than one window shows.
set(SHOPDESK_MAY_INCLUDE_widgets dialogs)
# Checking, fetching and starting an update; the login window drives it.
set(SHOPDESK_MAY_INCLUDE_app/updater)
# The chat window's rules and the interfaces through which its parts talk, free of windows: what
# an arriving message sets off, how a sender is named, what the conversations count, who may
# take a buyer over.
set(SHOPDESK_MAY_INCLUDE_chat/model)
# The windows: none includes another window but the phrases, which the chat window and the
# settings show.
set(below_windows bus platform protocol delegates dialogs)
set(SHOPDESK_MAY_INCLUDE_phrases ${below_windows})
# The chat window, bottom first: a conversation's panel and its helpers; the navigation column;
# the information column (its history tab draws messages and pictures as the conversation
# does); the flows that carry arriving messages, HTTP answers, transfers and phrase files to the
# parts through the interfaces of chat/model; the window, which puts them together.
set(SHOPDESK_MAY_INCLUDE_chat/conversation bus protocol delegates dialogs widgets phrases chat/model)
set(SHOPDESK_MAY_INCLUDE_chat/navigation bus platform delegates dialogs chat/model)
set(SHOPDESK_MAY_INCLUDE_chat/info bus protocol delegates dialogs chat/model chat/conversation)
set(SHOPDESK_MAY_INCLUDE_chat/flows ${below_windows} phrases chat/model)
set(SHOPDESK_MAY_INCLUDE_chat/window ${below_windows} widgets phrases chat/model chat/conversation
  chat/navigation chat/info chat/flows)
set(SHOPDESK_MAY_INCLUDE_login ${below_windows} widgets app/updater)
set(SHOPDESK_MAY_INCLUDE_mainbar ${below_windows})
set(SHOPDESK_MAY_INCLUDE_settings ${below_windows} widgets phrases)
# The program: start-up, the session, the module catalogue, the instance hand-over.
set(SHOPDESK_MAY_INCLUDE_app ${below_windows} widgets login mainbar chat/window settings)

# The folder of the map that holds the header an include names, or empty. A quoted name is
# looked up beside the including file first, as the compiler does, so "../chat/X.h" and
# "model/X.h" count for the folder they reach; a name in angle brackets only from the root.
function(shopdesk_folder_of root including_folder included quoted result)
  set(${result} "" PARENT_SCOPE)
  set(candidates ${root}/${included})
  if(quoted)
    list(PREPEND candidates ${root}/${including_folder}/${included})
  endif()
  foreach(candidate ${candidates})
    if(EXISTS ${candidate})
      cmake_path(NORMAL_PATH candidate)
      file(RELATIVE_PATH header ${root} ${candidate})
      get_filename_component(folder "${header}" DIRECTORY)
      if(folder IN_LIST SHOPDESK_FOLDERS)
        set(${result} ${folder} PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
endfunction()

# The sources the check reads.
function(shopdesk_folder_map_sources root result)
  set(sources)
  foreach(folder ${SHOPDESK_FOLDERS})
    file(GLOB folder_sources ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(shopdesk_check_folder_map root)
  set(forbidden)
  set(permissions_used)
  shopdesk_folder_map_sources(${root} sources)
  foreach(source ${sources})
    file(RELATIVE_PATH name ${root} ${source})
    get_filename_component(folder ${name} DIRECTORY)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<][^\">]*[\">]).*" "\\1" written "${line}")
      string(SUBSTRING "${written}" 1 -1 included)
      string(REGEX REPLACE "[\">]$" "" included "${included}")
      string(REGEX MATCH "^\"" quoted "${written}")
      shopdesk_folder_of(${root} "${folder}" "${included}" "${quoted}" target)
      if(NOT target OR target STREQUAL folder)
        continue()
      endif()
      if(target IN_LIST SHOPDESK_MAY_INCLUDE_${folder})
        list(APPEND permissions_used "${folder}|${target}")
        continue()
      endif()
      list(APPEND forbidden "  ${name} includes ${written}: ${folder} may not use ${target}")
    endforeach()
  endforeach()
  foreach(folder ${SHOPDESK_FOLDERS})
    foreach(permitted ${SHOPDESK_MAY_INCLUDE_${folder}})
      if(NOT "${folder}|${permitted}" IN_LIST permissions_used)
        list(APPEND forbidden "  ${folder} may use ${permitted}, but includes nothing of it")
      endif()
    endforeach()
  endforeach()
  if(forbidden)
    list(JOIN forbidden "\n" report)
    message(FATAL_ERROR "Includes against the folder map (shopdesk/FolderMap.cmake):\n${report}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT SHOPDESK_DIR)
    message(FATAL_ERROR "usage: cmake -DSHOPDESK_DIR=<shopdesk folder> -P FolderMap.cmake")
  endif()
  shopdesk_check_folder_map(${SHOPDESK_DIR})
endif()
