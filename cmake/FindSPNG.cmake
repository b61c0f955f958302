# libspng: SPNG_INCLUDE_DIR and SPNG_LIBRARY (the static library first), the
# target SPNG::SPNG. It needs zlib.
find_path(SPNG_INCLUDE_DIR spng.h)
find_library(SPNG_LIBRARY NAMES spng_static spng)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(SPNG REQUIRED_VARS SPNG_LIBRARY SPNG_INCLUDE_DIR)
if(SPNG_FOUND AND NOT TARGET SPNG::SPNG)
  find_package(ZLIB REQUIRED)
  add_library(SPNG::SPNG UNKNOWN IMPORTED)
  set_target_properties(SPNG::SPNG PROPERTIES IMPORTED_LOCATION "${SPNG_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${SPNG_INCLUDE_DIR}" INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  if(SPNG_LIBRARY MATCHES "spng_static")
    set_target_properties(SPNG::SPNG PROPERTIES INTERFACE_COMPILE_DEFINITIONS SPNG_STATIC)
  endif()
endif()
