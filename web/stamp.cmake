# Names the offline cache after the site's files: every file in SITE but
# sw.js itself, by its path and its SHA-256, hashed together. Any change to
# any file gives sw.js a new name, so browsers install a new worker and
# fill a new cache; each cached file's own sum goes into sw.js too, for
# the worker to know a copy of it. Runs at build time, after core.js and
# core.wasm exist, and on any copy of the site:
#
#   cmake -DSITE=DIR [-DTEMPLATE=FILE] -P stamp.cmake
#
# TEMPLATE is the worker to stamp, SITE/sw.js unless given; the result is
# written to SITE/sw.js.
if(NOT SITE)
  message(FATAL_ERROR "stamp.cmake: SITE is not set")
endif()
if(NOT TEMPLATE)
  set(TEMPLATE ${SITE}/sw.js)
endif()

file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(sums "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} sum)
  string(APPEND sums "${file} ${sum}\n")
endforeach()
string(SHA256 site "${sums}")
string(SUBSTRING ${site} 0 16 site)

file(READ ${TEMPLATE} worker)
string(REGEX REPLACE "(const RELEASE = 'kelvane-[^']*-)[0-9a-z]+';" "\\1${site}';" stamped "${worker}")
if(stamped STREQUAL worker AND NOT worker MATCHES "-${site}';")
  message(FATAL_ERROR "stamp.cmake: no release to stamp in ${TEMPLATE}")
endif()

# The worker caches a copy of a file, from the browser's HTTP cache or the
# server, only when it has the file's sum: the first 16 hex digits of its
# SHA-256, of each file it caches (the page itself as "./").
if(NOT worker MATCHES "const FILES = \\[([^]]*)\\];")
  message(FATAL_ERROR "stamp.cmake: no list of files in ${TEMPLATE}")
endif()
set(cached "${CMAKE_MATCH_1}")
set(table "")
foreach(file IN LISTS files)
  set(name ${file})
  if(file STREQUAL "index.html")
    set(name "./")
  endif()
  string(FIND "${cached}" "'${name}'" at)
  if(at GREATER -1)
    file(SHA256 ${SITE}/${file} sum)
    string(SUBSTRING ${sum} 0 16 sum)
    if(table)
      string(APPEND table ", ")
    endif()
    string(APPEND table "'${name}': '${sum}'")
  endif()
endforeach()
string(REGEX REPLACE "const SUMS = {[^}]*};" "const SUMS = {${table}};" stamped "${stamped}")
string(FIND "${stamped}" "const SUMS = {${table}};" at)
if(at EQUAL -1)
  message(FATAL_ERROR "stamp.cmake: no table of sums to stamp in ${TEMPLATE}")
endif()
file(WRITE ${SITE}/sw.js.new "${stamped}")
file(RENAME ${SITE}/sw.js.new ${SITE}/sw.js)
