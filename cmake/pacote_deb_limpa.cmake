# Run by CPack on the staged tree before the .deb is made: the sections a
# plain strip leaves and Debian's packaging removes.
find_program(ROMANOS_STRIP strip REQUIRED)
file(GLOB_RECURSE programas ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*)
foreach(programa IN LISTS programas)
  execute_process(
    COMMAND ${ROMANOS_STRIP} --remove-section=.comment --remove-section=.note
            ${programa}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
