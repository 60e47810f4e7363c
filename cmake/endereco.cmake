# The address where the program's repository or release files are
# published, given at configure time (ROMANOS_ENDERECO_DO_PROJETO) and by
# tools/release: the page links to it, and the package and LEIAME.txt name
# it. It reaches HTML, a Debian control file and CMake command lines, so only
# an http or https URL of the characters a URL is written with is taken:
# no blank, quote or angle bracket, nothing but ASCII, and no ';', which
# CMake would split a command's argument at (%3B writes it).
function(romanos_confere_endereco endereco)
  if(endereco STREQUAL "")
    return()
  endif()
  # The characters of RFC 3986 but ';': ']' first and '-' last, as a
  # bracket expression takes them literally. The authority comes first and
  # is never empty.
  set(letras "A-Za-z0-9._~%!$&'()*+,=:@[")
  if(NOT endereco MATCHES "^[Hh][Tt][Tt][Pp][Ss]?://[]${letras}-]+([/?#][]/?#${letras}-]*)?$")
    message(FATAL_ERROR
      "ROMANOS_ENDERECO_DO_PROJETO is not an http(s) URL: '${endereco}' "
      "(write it as https://host/path, with blanks, non-ASCII letters and ';' "
      "percent-encoded)")
  endif()
endfunction()
