# What `cmake --install` puts where. The designer finds its libraries through a
# relative RPATH, so an installed tree works wherever it is put.
install(TARGETS designer RUNTIME DESTINATION bin)
# The second folder is the build tree's; linking the designer with both paths
# at once spares it a path padded with empty entries for the install to
# rewrite, which the loader would read as the current folder.
set_target_properties(designer PROPERTIES INSTALL_RPATH "$ORIGIN/../${PD_INSTALL_LIBDIR}:$ORIGIN/../lib"
                                          BUILD_WITH_INSTALL_RPATH ON)

# The example form beside its database, so that the data set's relative
# database name finds it.
install(FILES ${PROJECT_SOURCE_DIR}/examples/schedule.dfm ${PROJECT_BINARY_DIR}/examples/schedule.db
        DESTINATION share/${PD_DIST_NAME}/examples)

# The desktop entry, the form files' MIME types and the icon: the SVG for
# every size, and the PNGs the program is built with (ide/) for the desktops
# that want fixed sizes.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PD_DIST_NAME}.desktop
        DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PD_DIST_NAME}.xml DESTINATION share/mime/packages)
set(svg ${PROJECT_SOURCE_DIR}/packaging/${PD_DIST_NAME}.svg)
install(FILES ${svg} DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${PD_ICON_SIZES})
  install(FILES ${PROJECT_BINARY_DIR}/icons/${size}/${PD_DIST_NAME}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page is made from the program's own usage text, so the two never
# disagree. --help and --version need no display.
find_program(HELP2MAN help2man REQUIRED)
set(man ${PROJECT_BINARY_DIR}/man/${PD_DIST_NAME}.1)
add_custom_command(OUTPUT ${man}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DPROGRAM=$<TARGET_FILE:designer> -DOUT=${man}
          "-DNAME=form designer with the web planner's design-time editors"
          -DBUILT=${PROJECT_BINARY_DIR}/lib/${PD_PACKAGES_DIR}
          -DINSTALLED=${CMAKE_INSTALL_PREFIX}/${PD_INSTALL_LIBDIR}/${PD_PACKAGES_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/ManualPage.cmake
  DEPENDS designer ${PROJECT_SOURCE_DIR}/cmake/ManualPage.cmake VERBATIM)
add_custom_target(manual ALL DEPENDS ${man})
install(FILES ${man} DESTINATION share/man/man1)

# The licence and the history, where Debian keeps them for every package.
set(doc share/doc/${PD_DIST_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${doc})
