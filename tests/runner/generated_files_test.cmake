# A model's generated files are the same from one process to the next: nothing in them may
# depend on where a run put its blocks in memory.
#   cmake -DHX_RUN=... -DMODEL=... -DWORK=... -P generated_files_test.cmake
foreach(run first second)
  file(REMOVE_RECURSE ${WORK}/${run})
  execute_process(COMMAND ${HX_RUN} ${MODEL} --generate ${WORK}/${run} --quiet RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "hx_run --generate failed with status ${status}")
  endif()
endforeach()
file(GLOB files RELATIVE ${WORK}/first ${WORK}/first/*)
file(GLOB second_files RELATIVE ${WORK}/second ${WORK}/second/*)
if(NOT files STREQUAL second_files OR files STREQUAL "")
  message(FATAL_ERROR "the two runs wrote different files: '${files}' and '${second_files}'")
endif()
foreach(name ${files})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first/${name} ${WORK}/second/${name}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} differs between two runs")
  endif()
endforeach()
