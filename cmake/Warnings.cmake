# Strict warnings for our own targets only (third-party headers come in as SYSTEM).
function(vardok_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports false -Wrestrict positives inside libstdc++'s std::string at -O2.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # Clang builds only the fuzz targets (make fuzz): its own extra warnings are shown, not fatal.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wno-error)
  endif()
endfunction()
