# The bus's commands share one number space (see UiCommand.h): a number given to two commands,
# even of two modules, would reach a module as the wrong command.
#
# cmake -DBUS_DIR=<bus folder> -P CommandNumbers.cmake fails naming every number given twice.
cmake_minimum_required(VERSION 3.25)

file(GLOB command_headers ${BUS_DIR}/*Command.h)
set(owners)
foreach(header ${command_headers})
  get_filename_component(header_name ${header} NAME)
  file(STRINGS ${header} lines REGEX "^[ \t]*[A-Z][A-Z0-9_]*[ \t]*=[ \t]*[0-9]+")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*([A-Z][A-Z0-9_]*)[ \t]*=[ \t]*([0-9]+).*" "\\1;\\2" fields "${line}")
    list(GET fields 0 command)
    list(GET fields 1 number)
    math(EXPR number "${number}")
    list(APPEND owners_${number} "${header_name}: ${command}")
    list(APPEND owners ${number})
  endforeach()
endforeach()

list(REMOVE_DUPLICATES owners)
set(clashes)
foreach(number ${owners})
  list(LENGTH owners_${number} count)
  if(count GREATER 1)
    list(JOIN owners_${number} ", " named)
    list(APPEND clashes "  ${number} is given to ${named}")
  endif()
endforeach()
if(clashes)
  list(JOIN clashes "\n" report)
  message(FATAL_ERROR "Bus command numbers given twice:\n${report}")
endif()
