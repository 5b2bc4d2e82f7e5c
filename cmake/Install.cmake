# What `cmake --install` puts under the prefix, and the Debian package CPack makes of it.
# The program finds its data at ../share/hordeline from its own folder, so the layout is fixed
# rather than taken from GNUInstallDirs.
set(HORDELINE_APP_ID org.hordeline.Hordeline)
set(HORDELINE_DIST ${PROJECT_SOURCE_DIR}/dist)

# The changelog and the AppStream release name the version the package will carry.
file(STRINGS ${HORDELINE_DIST}/changelog _changelog_top LIMIT_COUNT 1)
file(READ ${HORDELINE_DIST}/${HORDELINE_APP_ID}.metainfo.xml _metainfo)
if(NOT _changelog_top MATCHES "^hordeline \\(${PROJECT_VERSION}\\) " OR
   NOT _metainfo MATCHES "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "dist/changelog and dist/${HORDELINE_APP_ID}.metainfo.xml must start with "
                      "a release of the project's version ${PROJECT_VERSION}")
endif()

find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
set(_manpage ${PROJECT_BINARY_DIR}/hordeline.6.gz)
set(_changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${_manpage}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/make-manpage.sh $<TARGET_FILE:hordeline> ${_manpage}
  DEPENDS hordeline ${PROJECT_SOURCE_DIR}/scripts/make-manpage.sh
  COMMENT "Writing the man page from hordeline --help")
add_custom_command(OUTPUT ${_changelog}
  COMMAND ${GZIP} -9nc ${HORDELINE_DIST}/changelog > ${_changelog}
  DEPENDS ${HORDELINE_DIST}/changelog)
add_custom_target(hordeline_install_docs ALL DEPENDS ${_manpage} ${_changelog})

install(TARGETS hordeline RUNTIME DESTINATION bin)
# Debian keeps games in /usr/games, which root's PATH lacks: the program stays in bin, named
# there too.
file(CREATE_LINK ../bin/hordeline ${PROJECT_BINARY_DIR}/games-hordeline SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/games-hordeline DESTINATION games RENAME hordeline)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION share/hordeline)
install(FILES ${HORDELINE_DIST}/${HORDELINE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${HORDELINE_DIST}/${HORDELINE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${HORDELINE_DIST}/icons/hordeline-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${HORDELINE_APP_ID}.png)
endforeach()
install(FILES ${_manpage} DESTINATION share/man/man6)
install(FILES ${HORDELINE_DIST}/copyright ${_changelog} DESTINATION share/doc/hordeline)

# `make package`: a .deb that depends on Debian's libraries instead of carrying them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hordeline)
set(CPACK_PACKAGE_VENDOR "The Hordeline developers")
set(CPACK_PACKAGE_CONTACT "The Hordeline developers <hordeline@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arcade game of a crowd of shooters against zombies")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A crowd of armed runners races along a track by itself; drag left and right\n"
  "to steer it through gates that multiply, divide or add to it, past weapon\n"
  "pickups and traps, while it shoots the zombie waves coming at it. Between\n"
  "levels the gold buys upgrades and weapons.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# SDL2 and its mixer, Bullet, Recast/Detour, SQLite and the rest come from the program's
# libraries; the fonts are opened by path at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
