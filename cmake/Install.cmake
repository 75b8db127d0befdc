# Install rules and the Debian package.
#
# `cmake --install` puts the program under bin/, its manual page under
# man/man1/ and the example batch files with their reports under the
# documentation directory; `cpack -G DEB` packs the same tree into a .deb.
# The companion command varnoke-plan and its manual page are installed too
# when the tree has them, so this file does not depend on which parts of the
# program are merged.

include(GNUInstallDirs)

# The manual pages are installed with the version of project() in their
# title lines, so that the version is set in one place.
function(varnoke_install_manual_page name)
  file(READ ${PROJECT_SOURCE_DIR}/docs/${name} text)
  string(REGEX REPLACE "\"varnoke [0-9][0-9.]*\"" "\"varnoke ${PROJECT_VERSION}\"" text "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/man/${name} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/${name})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${name} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

install(TARGETS varnoke RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
varnoke_install_manual_page(varnoke.1)

if(TARGET varnoke-plan)
  install(TARGETS varnoke-plan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/varnoke-plan.1)
  varnoke_install_manual_page(varnoke-plan.1)
endif()

# Each example batch file travels with the report it produces, so a trainee
# can run one and compare.
file(GLOB varnoke_examples CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/examples/*.inp
     ${PROJECT_SOURCE_DIR}/examples/*.out)
if(varnoke_examples)
  install(FILES ${varnoke_examples} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

# The Debian package: same files, installed under /usr.
set(VARNOKE_PACKAGE_CONTACT "varnoke maintainers <maintainers@varnoke.invalid>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnoke)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "A training tool for quality assurance in acceptance sampling. varnoke: for a
single-stage binomial sampling plan (sample size and accept number) and a yield
fraction it reports the Acceptable, Indifference and Unacceptable Quality
Levels, from the keyboard or from a batch input file, with a copy of the
results in a report file. varnoke-plan, its companion: OC curves, exact levels,
plans of several stages, finite lots and Poisson, plan design, rectifying
inspection, the standard sampling tables and a classroom page in the browser.")
set(CPACK_PACKAGE_CONTACT "${VARNOKE_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VARNOKE_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps reads the shared libraries that the installed binaries link
# and writes the matching Depends line.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
