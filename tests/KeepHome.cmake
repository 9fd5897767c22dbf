# Runs each of PROGRAMS ("|" between them) with HOME set to an empty folder
# of its own and no XDG folder in the environment, as on a user's machine
# where nothing says where a test's files should go. Each program's main
# gives it folders of its own; if anything it runs (the designer it starts
# included) wrote the user's settings, state or caches, they would appear in
# HOME, and the test fails naming them.
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR})
set(ENV{HOME} ${HOME_DIR})
foreach(variable XDG_CONFIG_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_RUNTIME_DIR)
  unset(ENV{${variable}})
endforeach()
string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
foreach(program ${PROGRAMS})
  execute_process(COMMAND ${program} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} failed (${status}):\n${out}")
  endif()
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${HOME_DIR} ${HOME_DIR}/*)
  if(left)
    message(FATAL_ERROR "${program} wrote into the home folder: ${left}")
  endif()
endforeach()
list(LENGTH PROGRAMS count)
message(STATUS "${count} programs ran and left the home folder as it was")
