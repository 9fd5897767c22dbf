# The host's texts through Qt's translation tools. `cmake --build <dir>
# --target lupdate` writes the template of every text the host shows
# (translations/planner-designer.ts in the build tree, for a translator to
# start a language from) and brings each translation in translations/ up to
# date with the sources. Each translation is built into a .qm file in
# share/planner-designer/translations beside bin/, where the designer looks
# for it (ide/app/Translations.h), and installed there.
find_program(PD_LUPDATE lupdate HINTS /usr/lib/qt6/bin REQUIRED)
find_program(PD_LRELEASE lrelease HINTS /usr/lib/qt6/bin REQUIRED)
file(GLOB_RECURSE PD_HOST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/ide/*.cpp
     ${PROJECT_SOURCE_DIR}/ide/*.h)
file(GLOB PD_TRANSLATIONS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/${PD_DIST_NAME}_*.ts)

add_custom_target(lupdate
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/translations
  COMMAND ${PD_LUPDATE} -silent -no-obsolete -locations relative -I ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/ide
          -ts ${PROJECT_BINARY_DIR}/translations/${PD_DIST_NAME}.ts ${PD_TRANSLATIONS}
  VERBATIM)

set(PD_TRANSLATIONS_DIR ${PROJECT_BINARY_DIR}/share/${PD_DIST_NAME}/translations)
set(qms)
foreach(ts ${PD_TRANSLATIONS})
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${PD_TRANSLATIONS_DIR}/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PD_TRANSLATIONS_DIR}
    COMMAND ${PD_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} VERBATIM)
  list(APPEND qms ${qm})
endforeach()
add_custom_target(translations ALL DEPENDS ${qms})
if(qms)
  install(FILES ${qms} DESTINATION share/${PD_DIST_NAME}/translations)
endif()
