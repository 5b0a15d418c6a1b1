# tarvela_warnings(target): the warning set every target of the project compiles with.
function(tarvela_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()
