# An option given an empty value (an unset variable in a script) is a bad command line, not an
# option left out: the run must not go on without its stop time or its CSV file.
#   cmake -DHX_RUN=... -DMODEL=... -P empty_options_test.cmake
foreach(option --stop --csv --plots --library --generate)
  execute_process(COMMAND ${HX_RUN} ${MODEL} ${option} "" --quiet
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT status EQUAL 2 OR NOT err MATCHES "^${option}: must not be empty\n")
    message(FATAL_ERROR "hx_run ${option} \"\": status ${status}, '${err}'")
  endif()
endforeach()
