# Strict warnings for our own targets only (third-party headers come in as SYSTEM).
function(vardok_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
