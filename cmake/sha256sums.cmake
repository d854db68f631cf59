# Writes SHA256SUMS beside the artifacts a user downloads, in sha256sum's
# own format, so that `sha256sum -c SHA256SUMS` in that folder checks them.
#   cmake -DDIR=folder "-DFILES=a.zip;b.exe" -P sha256sums.cmake
set(sums "")
foreach(name IN LISTS FILES)
  file(SHA256 "${DIR}/${name}" sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE "${DIR}/SHA256SUMS" "${sums}")
