# Helpers shared by every folder.

# An installed tree keeps the libraries in a folder of the project's own, which
# the designer finds through a relative RPATH, and the design-time packages in
# a "packages" folder below it, which the designer loads by default. The build
# tree has the same shape: lib/ and lib/packages/.
set(PD_INSTALL_LIBDIR lib/${PD_DIST_NAME})
set(PD_PACKAGES_DIR packages)

function(pd_shared_library name)
  add_library(${name} SHARED ${ARGN})
  add_library(pd::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES PREFIX "")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/platform)
  # A reference inside the library to something it defines itself (a call,
  # and a vtable, type information or variable it holds) is bound at link
  # time instead of through a symbol the loader looks up at every start.
  # Nothing replaces our functions or data from outside. Where two libraries
  # each keep a copy of the same vtable or type information (a class whose
  # virtual members are all inline), each uses its own: type information is
  # compared by name, so a dynamic_cast or catch still sees one type.
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic)
  # Each library exports only what carries its export macro, so a symbol
  # another library needs and the macro lacks shows here, at link time, not
  # when the package is loaded. The sanitizers' run-time is the program's,
  # so their builds leave it out.
  if(NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
    target_link_options(${name} PRIVATE LINKER:-z,defs)
  endif()
  # Inline members stay inside the library that uses them: each library
  # exports only what it defines, so loading it looks up fewer symbols.
  target_compile_options(${name} PRIVATE -fvisibility-inlines-hidden)
  # The build tree has the installed shape, so a library is linked with its
  # installed search path at once. Rewriting the path at install time would
  # need it padded with empty entries, and the loader reads an empty entry as
  # the current folder: it would look for every library there first.
  set_target_properties(${name} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
endfunction()

# pd_add_package(NAME SOURCES...): one shared library named after the platform
# package it stands for (rtl230.so, vcl230.so, ...), with no "lib" prefix, so
# that a package's list of required packages names real files.
function(pd_add_package name)
  pd_shared_library(${name} ${ARGN})
  # Only what the library marks with its export macro (PD_RTL_API, ...) is
  # exported: the loader has fewer symbols to look through, and a reference
  # inside the library to its own hidden symbols binds at link time.
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${name} LIBRARY DESTINATION ${PD_INSTALL_LIBDIR})
endfunction()

# pd_add_design_package(NAME SOURCES...): a design-time package the designer
# loads from its packages folder. In the build tree it stays in lib/, where the
# tests find it, and the packages folder links to it.
function(pd_add_design_package name)
  pd_shared_library(${name} ${ARGN})
  # Its units come from package/, planner/ and color/.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Its folder's parent holds the packages it requires; in the build tree it
  # is also loaded from beside them.
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN/..:$ORIGIN")
  install(TARGETS ${name} LIBRARY DESTINATION ${PD_INSTALL_LIBDIR}/${PD_PACKAGES_DIR})
  set(dir ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${PD_PACKAGES_DIR})
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E create_symlink ../$<TARGET_FILE_NAME:${name}>
            ${dir}/$<TARGET_FILE_NAME:${name}>
    VERBATIM)
endfunction()

# pd_add_form_resource(TARGET FILE NAME): links a text form file into TARGET
# under resource NAME (the form class name in upper case).
function(pd_add_form_resource target file name)
  get_filename_component(abs ${file} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_resource.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DNAME=${name}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    DEPENDS ${abs} ${PROJECT_SOURCE_DIR}/cmake/EmbedResource.cmake
    COMMENT "Linking form resource ${name}")
  target_sources(${target} PRIVATE ${out})
endfunction()

# pd_add_test(NAME [PLAIN] SOURCES... LIBS libs...): one GoogleTest executable
# under CTest. Its main (tests/support) gives the program folders of its own
# and makes the one QApplication; a PLAIN program uses no Qt and gets a main
# without it. Every test runs on Qt's offscreen platform, so no display is
# needed.
function(pd_add_test name)
  cmake_parse_arguments(T "PLAIN" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  if(T_PLAIN)
    set(main pd_test_main)
  else()
    set(main pd_gui_test_main)
    # tests/CMakeLists.txt runs every GUI program once more with a home
    # folder that must stay as it was.
    set_property(GLOBAL APPEND PROPERTY PD_GUI_TESTS ${name})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${main})
  # Tests reach what they test and tests/support from the top of the tree.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name})
  pd_test_environment(${name})
endfunction()

# The environment every test runs in.
function(pd_test_environment name)
  set(env "QT_QPA_PLATFORM=offscreen;PD_LIB_DIR=${CMAKE_BINARY_DIR}/lib;PD_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
    # Leaks inside system libraries (fontconfig, the Qt platform plugin) are
    # not ours; everything else still fails the test.
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# pd_add_bench(NAME SOURCES... LIBS libs...): one Google Benchmark program.
# Each compares against a reference measured in the same run and prints
# "ratio NAME VALUE (target <= T)" as its last line.
function(pd_add_bench name)
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} pd_bench_support)
endfunction()

# pd_add_fuzz(NAME SOURCES... LIBS libs...): one libFuzzer target (fuzz preset).
function(pd_add_fuzz name)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  add_executable(${name} ${F_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
