# The Debian package: `cpack -G DEB` in a build tree makes
# volutrix_<version>-<release>_<arch>.deb with everything `cmake --install`
# installs, its dependencies worked out from the binaries (dpkg-shlibdeps),
# and the copyright and changelog Debian keeps in /usr/share/doc/volutrix.
include(GNUInstallDirs)

set(VOLUTRIX_MAINTAINER "The Volutrix developers <volutrix@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME volutrix)
set(CPACK_PACKAGE_VENDOR "The Volutrix developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VOLUTRIX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "space curves from their curvature and torsion, as tumbling ribbons")
set(CPACK_PACKAGE_DESCRIPTION [=[Volutrix draws a curve in space from two functions, its curvature and its
torsion. It follows the Frenet-Serret frame along the curve in small steps,
widens the curve into a ribbon and shows the ribbon as shaded, outlined
quadrilaterals in a perspective view that tumbles slowly.

It is made for students and teachers of the geometry of curves. Six curve
families and five parameters, changed from the menus or the keyboard, show
what curvature and torsion do; or type a curvature and a torsion of your own
as formulas in the arc length, with three parameters on sliders, and watch
the ribbon follow. A curve and its view are kept in a small curve file that
opens as the same picture again, and a gallery of classic curves (the circle,
the clothoid, the logarithmic spiral, closed curves and knots of constant
torsion) comes with the program. The view can be saved as a picture, as an
animation of one full turn (GIF, MP4 or WebM) or as a mesh (OBJ, STL for 3D
printing, glTF).

volutrix-render draws the same pictures and animations without a display,
reads and writes curve files, and writes the ribbon as CSV or as a mesh.]=])

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VOLUTRIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VOLUTRIX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plug-ins are loaded, not linked, so dpkg-shlibdeps cannot see them: Qt's
# SVG support draws the icon; its Wayland platform opens the window there.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# /usr/share/doc/volutrix: the copyright notice and the package's changelog,
# compressed as Debian keeps it.
set(vx_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/volutrix)
string(TIMESTAMP VX_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog.Debian
               @ONLY)
find_program(VX_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND ${VX_GZIP} -9nkf changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/debian
  VERBATIM)
add_custom_target(volutrix_package_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${vx_doc_dir})

include(CPack)
