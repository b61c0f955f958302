# libwebp's decoder: WebP_INCLUDE_DIR (the folder holding webp/decode.h) and
# WebP_LIBRARY, the target WebP::webp.
find_path(WebP_INCLUDE_DIR webp/decode.h)
find_library(WebP_LIBRARY NAMES webp)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(WebP REQUIRED_VARS WebP_LIBRARY WebP_INCLUDE_DIR)
if(WebP_FOUND AND NOT TARGET WebP::webp)
  add_library(WebP::webp UNKNOWN IMPORTED)
  set_target_properties(WebP::webp PROPERTIES IMPORTED_LOCATION "${WebP_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${WebP_INCLUDE_DIR}")
  if(NOT WIN32)
    find_package(Threads REQUIRED)
    set_target_properties(WebP::webp PROPERTIES INTERFACE_LINK_LIBRARIES Threads::Threads)
  endif()
endif()
