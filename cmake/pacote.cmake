# Install rules and the Debian package. The Windows zips and the source
# archive are made by tools/release, which calls this for the .deb.
include(GNUInstallDirs)

option(ROMANOS_DEB "Lay out the install as the Debian package wants it" OFF)

# The version is written in CMakeLists.txt alone; the texts that name it
# get it here, at configure time.
set(ROMANOS_MAN_DIR ${CMAKE_BINARY_DIR}/man)
configure_file(man/romanos.1 ${ROMANOS_MAN_DIR}/romanos.1 @ONLY)
configure_file(man/romanos.pt.1 ${ROMANOS_MAN_DIR}/pt/romanos.1 @ONLY)
configure_file(packaging/changelog ${CMAKE_BINARY_DIR}/changelog @ONLY)
# The zip that tools/release puts a Windows build in, which its LEIAME.txt
# names: a 32-bit user has no win64 zip to check.
math(EXPR ROMANOS_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
set(ROMANOS_ZIP romanos-${PROJECT_VERSION}-win${ROMANOS_BITS}.zip)
# Where the release is published, when it is given: a section of its own
# before the licence's.
set(ROMANOS_LEIAME_ENDERECO)
if(ROMANOS_ENDERECO_DO_PROJETO)
  set(ROMANOS_LEIAME_ENDERECO "Onde baixar
-----------
As versoes do romanos, cada uma com o seu SHA256SUMS e o codigo-fonte, estao
em:

    ${ROMANOS_ENDERECO_DO_PROJETO}

")
endif()
configure_file(packaging/LEIAME.txt ${CMAKE_BINARY_DIR}/LEIAME.txt @ONLY)

# The README as installed, in /usr/share/doc/romanos: the page's picture and
# the other files of the source tree it links to (CONTRIBUTING.md, doc/,
# bench/) are not installed beside it, so the picture goes and each link to
# such a file is left as its text. Links with an address stay.
file(READ README.md ROMANOS_LEIA_ME)
string(REGEX REPLACE "\n!\\[[^]\n]*\\]\\([^)\n]*\\)\n" ""
       ROMANOS_LEIA_ME "${ROMANOS_LEIA_ME}")
string(REGEX REPLACE "\\[([^]\n]*)\\]\\([^#):\n][^):\n]*\\)" "\\1"
       ROMANOS_LEIA_ME "${ROMANOS_LEIA_ME}")
file(WRITE ${CMAKE_BINARY_DIR}/README.md.novo "${ROMANOS_LEIA_ME}")
configure_file(${CMAKE_BINARY_DIR}/README.md.novo ${CMAKE_BINARY_DIR}/README.md COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md)

install(TARGETS romanos RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(NOT ROMANOS_DEB)
  install(FILES ${CMAKE_BINARY_DIR}/README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${ROMANOS_MAN_DIR}/romanos.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${ROMANOS_MAN_DIR}/pt/romanos.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/pt/man1)
  return()
endif()

# Debian wants the manual pages, the changelog and documentation over 4 kB
# compressed, without a name or a time in the gzip header so that the
# package is reproducible.
find_program(ROMANOS_GZIP gzip REQUIRED)
set(ROMANOS_DEB_DIR ${CMAKE_BINARY_DIR}/deb)
set(ROMANOS_DEB_GZ)
foreach(par IN ITEMS
    "${ROMANOS_MAN_DIR}/romanos.1|man1/romanos.1.gz"
    "${ROMANOS_MAN_DIR}/pt/romanos.1|pt/man1/romanos.1.gz"
    "${CMAKE_BINARY_DIR}/changelog|doc/changelog.gz"
    "${CMAKE_BINARY_DIR}/README.md|doc/README.md.gz")
  string(REPLACE "|" ";" par "${par}")
  list(GET par 0 origem)
  list(GET par 1 destino)
  set(destino ${ROMANOS_DEB_DIR}/${destino})
  get_filename_component(pasta ${destino} DIRECTORY)
  add_custom_command(
    OUTPUT ${destino}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pasta}
    COMMAND ${ROMANOS_GZIP} -9n -c ${origem} > ${destino}
    DEPENDS ${origem}
    VERBATIM)
  list(APPEND ROMANOS_DEB_GZ ${destino})
endforeach()
add_custom_target(romanos_deb_docs ALL DEPENDS ${ROMANOS_DEB_GZ})
install(FILES ${ROMANOS_DEB_DIR}/man1/romanos.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ROMANOS_DEB_DIR}/pt/man1/romanos.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/pt/man1)
# The licence is in the copyright file, as Debian has it; a LICENSE beside
# it would only say it twice.
install(FILES packaging/copyright ${ROMANOS_DEB_DIR}/doc/changelog.gz
              ${ROMANOS_DEB_DIR}/doc/README.md.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME romanos)
set(CPACK_PACKAGE_VENDOR "The romanos authors")
set(CPACK_PACKAGE_CONTACT "The romanos authors <romanos@users.noreply.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Then what Debian's own packaging strips as well.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/pacote_deb_limpa.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "console calculator for Roman numerals")
# CPack puts the summary in front and indents each line by one blank.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "romanos picks one of the four basic operations from a menu in Portuguese,
reads two Roman numerals and writes the result as a Roman numeral, then
asks whether to go on. Numerals are read leniently; results outside 1 to
3999, zero and division by zero are reported in words.
.
It runs in a terminal, takes its answers from a file or a pipe as well,
and restores the terminal however it ends.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
if(ROMANOS_ENDERECO_DO_PROJETO)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ROMANOS_ENDERECO_DO_PROJETO})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
