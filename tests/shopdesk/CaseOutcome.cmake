# Shared by the checks that run a tool once per case: each case is listed to "pass" or to be
# refused ("refuse"), and a refusal counts only when the tool's output shows the case's own
# reason for it. Include it, call check_case for every case, then report_failures.

# Adds to the caller's `failures` a case whose outcome went against `expected`. `rc` is the
# tool's exit code, `reason_at` where the reason of a refusal stands in `output` (-1: absent);
# `accepted` and `misplaced` describe the two wrong outcomes of a case listed to be refused.
function(check_case subject expected rc output reason_at accepted misplaced)
  if(expected STREQUAL "pass" AND NOT rc EQUAL 0)
    list(APPEND failures "${subject} was refused:\n${output}")
  elseif(expected STREQUAL "refuse" AND rc EQUAL 0)
    list(APPEND failures "${subject} ${accepted}")
  elseif(expected STREQUAL "refuse" AND reason_at EQUAL -1)
    list(APPEND failures "${subject} was refused ${misplaced}:\n${output}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Fails the check with every case that went wrong, one after the other.
function(report_failures)
  if(failures)
    list(JOIN failures "\n" report)
    message(FATAL_ERROR "${report}")
  endif()
endfunction()
