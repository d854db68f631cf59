# Fails unless the newest entry of debian/changelog is for VERSION, the
# project's version: the version is written once, in CMakeLists.txt, and
# the changelog must follow it. The package is native (its debian/ lives
# here), so its version is the project's, with no Debian revision.
#   cmake -DCHANGELOG=debian/changelog -DVERSION=1.2 -P check_changelog.cmake
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
kelvane_read_changelog("${CHANGELOG}")
if(NOT KELVANE_CHANGELOG_VERSION STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG} is for ${KELVANE_CHANGELOG_VERSION}, the project is ${VERSION}")
endif()
