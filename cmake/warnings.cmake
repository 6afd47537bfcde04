# One interface target that every library and executable of the project links:
# the warning set, exact floating point, and the optional sanitizers.
add_library(volutrix_warnings INTERFACE)
target_compile_options(volutrix_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow
  # Products and sums must round one at a time, in the order the code writes them.
  -ffp-contract=off)
if(VOLUTRIX_WERROR)
  target_compile_options(volutrix_warnings INTERFACE -Werror)
endif()
if(VOLUTRIX_SANITIZE)
  set(_vx_san -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(volutrix_warnings INTERFACE ${_vx_san})
  target_link_options(volutrix_warnings INTERFACE ${_vx_san})
endif()
if(VOLUTRIX_SANITIZE_THREAD)
  if(VOLUTRIX_SANITIZE)
    message(FATAL_ERROR "the thread sanitizer does not go with the address sanitizer: choose one")
  endif()
  set(_vx_tsan -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(volutrix_warnings INTERFACE ${_vx_tsan})
  target_link_options(volutrix_warnings INTERFACE ${_vx_tsan})
endif()
