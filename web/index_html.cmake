# The page's index.html from web/index.html, with the version, the tags of
# its scripts (SCRIPTS, in the order they run, separated by commas: the
# list web/CMakeLists.txt keeps) and, where the site is published beside
# the program's repository or release files (ENDERECO, an http(s) URL:
# cmake/endereco.cmake), a link to them; without it the page says where
# the files come from and links to nothing, so that it never has a link
# that leads nowhere.
#   cmake -DENTRADA=web/index.html -DSAIDA=site/index.html -DVERSAO=1.0.0
#         -DSCRIPTS=a.js,b.js [-DENDERECO=https://...] -P index_html.cmake
foreach(variavel ENTRADA SAIDA VERSAO SCRIPTS)
  if(NOT DEFINED ${variavel})
    message(FATAL_ERROR "index_html.cmake: -D${variavel}= is required")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/endereco.cmake)
romanos_confere_endereco("${ENDERECO}")

set(PROJECT_VERSION "${VERSAO}")
set(kPrograma "O mesmo programa, romanos, também roda no terminal do Linux e no console do Windows")
if(ENDERECO)
  # As HTML text and attribute, whatever it holds.
  string(REPLACE "&" "&amp;" endereco "${ENDERECO}")
  string(REPLACE "<" "&lt;" endereco "${endereco}")
  string(REPLACE ">" "&gt;" endereco "${endereco}")
  string(REPLACE "\"" "&quot;" endereco "${endereco}")
  set(ROMANOS_ONDE_ACHAR
      "${kPrograma}; ele e o seu <span class=\"inteira\">código-fonte</span> estão em <a href=\"${endereco}\">${endereco}</a>.")
else()
  set(ROMANOS_ONDE_ACHAR
      "${kPrograma}; ele vem nos arquivos de cada versão, feitos do <span class=\"inteira\">código-fonte</span> por <code>bash tools/release</code>.")
endif()
# Deferred: run in this order once the page is read, which its first paint
# does not wait for.
string(REPLACE "," ";" scripts "${SCRIPTS}")
set(ROMANOS_SCRIPTS "")
foreach(script ${scripts})
  string(APPEND ROMANOS_SCRIPTS "<script defer src=\"${script}\"></script>\n")
endforeach()
string(STRIP "${ROMANOS_SCRIPTS}" ROMANOS_SCRIPTS)
configure_file("${ENTRADA}" "${SAIDA}" @ONLY)
