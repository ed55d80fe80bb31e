# The Debian package: `cpack` in the build folder writes tessarin_<version>_<arch>.deb from
# the install rules.

# The installed program's identity, shared by the menu entry, the metainfo and the package.
set(TESSARIN_RELEASE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
# The project has no home page yet, so the package and the metainfo name none. The address
# is a placeholder under the reserved .example domain.
set(TESSARIN_MAINTAINER "Tessarin-Team <team@tessarin.example>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarin)
set(CPACK_PACKAGE_VENDOR Tessarin-Team)
set(CPACK_PACKAGE_VERSION ${TESSARIN_RELEASE_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draws recursive figures line by line")
# Debian shows the description on 80-column terminals.
set(CPACK_PACKAGE_DESCRIPTION
    "Tessarin draws four classic recursive figures into its window, line by
line: a binary tree, Sierpinski triangles, superimposed Hilbert curves and
the Koch snowflake. The window answers while a figure grows, and a figure
can be stopped at any moment. The user interface is in German.

The package also holds tessarin-trace, which draws any of the figures
without a window and writes it as a trace of drawing operations, an SVG
picture or a PNG image.")
set(CPACK_PACKAGE_CONTACT ${TESSARIN_MAINTAINER})
set(CPACK_STRIP_FILES ON)
# Directories made while installing get the usual modes whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TESSARIN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from dpkg-shlibdeps; the window's font and Qt's German translations are
# loaded by name, which no library dependency can see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
