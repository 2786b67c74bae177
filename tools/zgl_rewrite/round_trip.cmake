# zgl_rewrite run as a user runs it: a small document written as the exporter writes it comes back
# byte for byte; a file that cannot be read or does not parse ends with 1 and names the file and
# the reason on standard error, and writes nothing.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${PROGRAM} ${SOURCE}/small.zgl ${WORK}/small.zgl RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "small.zgl: exit ${status}, ${err}")
endif()
file(READ ${SOURCE}/small.zgl expected)
file(READ ${WORK}/small.zgl written)
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "small.zgl came back as:\n${written}")
endif()

file(WRITE ${WORK}/broken.zgl "zgraph broken: IBIS {\n\tedge a -> b\n}\n")
# Each case: the input, then what standard error must say.
set(cases
  "${WORK}/missing.zgl" "zgl_rewrite: ${WORK}/missing.zgl: No such file or directory\n"
  "${WORK}/broken.zgl" "zgl_rewrite: ${WORK}/broken.zgl: Parsing error: Undefined node: 'a' must be defined before use in an edge\n")
while(cases)
  list(POP_FRONT cases input message)
  execute_process(COMMAND ${PROGRAM} ${input} ${WORK}/out.zgl RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 1 OR NOT err STREQUAL message OR EXISTS ${WORK}/out.zgl)
    message(FATAL_ERROR "${input}: exit ${status}, standard error:\n${err}")
  endif()
endwhile()
