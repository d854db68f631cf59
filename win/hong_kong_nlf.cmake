# NSIS's Traditional Chinese under Hong Kong's language ID (3076), which
# NSIS has no language file of: the installer's Hong Kong language, whose
# pages are Traditional Chinese's and whose own texts kelvane.nsi writes as
# Hong Kong does.
#   cmake -DIN=TradChinese.nlf -DOUT=HongKong.nlf -P hong_kong_nlf.cmake
file(READ "${IN}" nlf)
string(REPLACE "# Language ID\n1028\n" "# Language ID\n3076\n" hong_kong "${nlf}")
if(hong_kong STREQUAL nlf)
  message(FATAL_ERROR "${IN} does not give the language ID 1028")
endif()
file(WRITE "${OUT}" "${hong_kong}")
