# The releases read from a changelog are the expected AppStream text, byte
# for byte, and the newest entry's version and date are the expected ones.
#   cmake -DCHANGELOG=... -DEXPECTED=... -DVERSION=1.1 -DDATE=2026-10-05 -P releases_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/changelog.cmake)
kelvane_read_changelog("${CHANGELOG}")
file(READ "${EXPECTED}" expected)
if(NOT KELVANE_RELEASES_XML STREQUAL expected)
  message(FATAL_ERROR "releases read from ${CHANGELOG}:\n${KELVANE_RELEASES_XML}\nexpected:\n${expected}")
endif()
if(NOT KELVANE_CHANGELOG_VERSION STREQUAL VERSION OR NOT KELVANE_RELEASE_DATE STREQUAL DATE)
  message(FATAL_ERROR "newest entry: ${KELVANE_CHANGELOG_VERSION} of ${KELVANE_RELEASE_DATE}, expected ${VERSION} of ${DATE}")
endif()
message(STATUS "${KELVANE_CHANGELOG_VERSION} of ${KELVANE_RELEASE_DATE}; releases as expected")
