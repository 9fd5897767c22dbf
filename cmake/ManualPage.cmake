# Makes the manual page OUT from PROGRAM's --help and --version with
# help2man. The usage names the packages folder the program loads, which
# for the page is the installed one (INSTALLED), not the build tree's
# (BUILT); help2man writes each hyphen of it as "\-".
execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1 "--name=${NAME}"
          --output=${OUT} ${PROGRAM}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${PROGRAM}")
endif()
file(READ ${OUT} page)
string(REPLACE "-" "\\-" built "${BUILT}")
string(REPLACE "-" "\\-" installed "${INSTALLED}")
string(REPLACE "${built}" "${installed}" page "${page}")
string(FIND "${page}" "${built}" left)
if(NOT left EQUAL -1)
  message(FATAL_ERROR "the manual page still names the build tree's ${BUILT}")
endif()
file(WRITE ${OUT} "${page}")
