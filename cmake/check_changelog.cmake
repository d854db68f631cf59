# Fails unless the newest entry of debian/changelog is for VERSION, the
# project's version: the version is written once, in CMakeLists.txt, and
# the changelog must follow it. The package is native (its debian/ lives
# here), so its version is the project's, with no Debian revision.
#   cmake -DCHANGELOG=debian/changelog -DVERSION=1.2 -P check_changelog.cmake
file(STRINGS "${CHANGELOG}" first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^kelvane \\(([^)]+)\\) ")
  message(FATAL_ERROR "${CHANGELOG}: cannot read the version from \"${first_line}\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG} is for ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
