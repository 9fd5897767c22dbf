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
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PD_DIST_NAME}.desktop
        DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PD_DIST_NAME}.svg
        DESTINATION share/icons/hicolor/scalable/apps)
