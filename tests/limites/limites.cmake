# ctest's TIMEOUT of each test, scaled as ctest runs by the same
# ROMANOS_PRAZO_FATOR in the environment that scales the tests' own
# deadlines, so that on a slow machine a test fails with its own message
# rather than at ctest's limit. Included by a folder of tests, which then
# gives plain tests their limit with romanos_limite(segundos tests...) and
# every test found in a GoogleTest program with romanos_limite_gtest(segundos
# target): each the limit at a factor of 1, above what the test's own
# deadlines add up to.
function(romanos_limite segundos)
  set_tests_properties(${ARGN} PROPERTIES TIMEOUT ${segundos})
  foreach(teste IN LISTS ARGN)
    set_property(DIRECTORY APPEND PROPERTY ROMANOS_LIMITES "${teste}=${segundos}")
  endforeach()
endfunction()
function(romanos_limite_gtest segundos alvo)
  set_property(DIRECTORY APPEND PROPERTY ROMANOS_LIMITES_GTEST "${alvo}=${segundos}")
endfunction()
# ctest reads a folder's tests, then its subfolders': the limits are read in
# a subfolder of their own, after every test they scale, those a GoogleTest
# program lists as ctest starts included. Their list is written once this
# folder is done.
function(romanos_escreve_limites)
  get_property(simples DIRECTORY PROPERTY ROMANOS_LIMITES)
  get_property(gtest DIRECTORY PROPERTY ROMANOS_LIMITES_GTEST)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/limites/limites.cmake
    "set(romanos_limites \"${simples}\")\n"
    "set(romanos_limites_gtest \"${gtest}\")\n"
    "include(\"${PROJECT_SOURCE_DIR}/tests/limites/no_ctest.cmake\")\n")
endfunction()
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/limites
                 ${CMAKE_CURRENT_BINARY_DIR}/limites)
cmake_language(DEFER CALL romanos_escreve_limites)
