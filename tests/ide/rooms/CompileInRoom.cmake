# Compiles two sources with the include folders of the inspector's room
# (INCLUDES, separated by "|"): Allowed.cpp, which includes a room the
# inspector uses, must compile; Forbidden.cpp, which includes one it must
# not use, must fail for want of that header.
string(REPLACE "|" ";" dirs "${INCLUDES}")
set(flags -std=c++20 -fPIC -fsyntax-only)
foreach(dir IN LISTS dirs)
  list(APPEND flags "-I${dir}")
endforeach()

execute_process(COMMAND ${CXX} ${flags} ${SOURCES}/Allowed.cpp
  RESULT_VARIABLE allowed ERROR_VARIABLE allowed_err)
if(NOT allowed EQUAL 0)
  message(FATAL_ERROR "A room's allowed include did not compile:\n${allowed_err}")
endif()

execute_process(COMMAND ${CXX} ${flags} ${SOURCES}/Forbidden.cpp
  RESULT_VARIABLE forbidden ERROR_VARIABLE forbidden_err)
if(forbidden EQUAL 0)
  message(FATAL_ERROR "The inspector's room compiled an include of the surface")
endif()
if(NOT forbidden_err MATCHES "ide/surface/DesignSurface.h")
  message(FATAL_ERROR "Forbidden.cpp failed for another reason:\n${forbidden_err}")
endif()
