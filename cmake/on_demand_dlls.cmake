# System DLLs the window does not need before it shows (COM, the accessibility
# bridge, the shell) are loaded when a function of theirs is first called, not
# at the process's start: every DLL loaded and initialised at start delays the
# first paint.
#
# murvane_on_demand_dlls(<variable> <dll>...) sets <variable> to what to link
# for those DLLs: with MinGW, delay-import libraries that dlltool makes from the
# toolchain's import libraries (every export of the DLL, so nothing silently
# falls back to a load at start); with MSVC, the import libraries and /DELAYLOAD.
function(murvane_on_demand_dlls variable)
  set(libraries)
  if(MINGW)
    foreach(dll IN LISTS ARGN)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${dll}.a
                      OUTPUT_VARIABLE import_library OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT EXISTS "${import_library}")
        message(FATAL_ERROR "no import library lib${dll}.a for ${dll}.dll")
      endif()
      execute_process(COMMAND ${CMAKE_NM} -g --defined-only ${import_library}
                      OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "${CMAKE_NM} could not read ${import_library}")
      endif()
      # Every export has an import slot __imp_<name>; a function also has its
      # jump stub <name>, a variable has none and is marked DATA.
      string(REGEX MATCHALL "[ \t]I __imp_[A-Za-z0-9_@?$]+" slots "${symbols}")
      set(definition "LIBRARY ${dll}.dll\nEXPORTS\n")
      foreach(slot IN LISTS slots)
        string(REGEX REPLACE ".*__imp_" "" name "${slot}")
        string(REGEX REPLACE "([?$@])" "\\\\\\1" pattern "${name}")
        if(symbols MATCHES "[ \t]T ${pattern}\n")
          string(APPEND definition "${name}\n")
        else()
          string(APPEND definition "${name} DATA\n")
        endif()
      endforeach()
      set(folder ${CMAKE_BINARY_DIR}/on-demand-dlls)
      file(MAKE_DIRECTORY ${folder})
      file(WRITE ${folder}/${dll}.def.new "${definition}")
      set(delay_library ${folder}/lib${dll}_delay.a)
      # Made again only when the exports changed, so the build stays incremental.
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${folder}/${dll}.def ${folder}/${dll}.def.new
                      RESULT_VARIABLE changed OUTPUT_QUIET ERROR_QUIET)
      if(changed OR NOT EXISTS ${delay_library})
        file(RENAME ${folder}/${dll}.def.new ${folder}/${dll}.def)
        execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${folder}/${dll}.def --dllname ${dll}.dll
                                --output-delaylib ${delay_library}
                        WORKING_DIRECTORY ${folder} RESULT_VARIABLE failed)
        if(failed)
          message(FATAL_ERROR "${CMAKE_DLLTOOL} could not make ${delay_library}")
        endif()
      else()
        file(REMOVE ${folder}/${dll}.def.new)
      endif()
      list(APPEND libraries ${delay_library})
    endforeach()
  elseif(MSVC)
    foreach(dll IN LISTS ARGN)
      list(APPEND libraries ${dll} "-DELAYLOAD:${dll}.dll")
    endforeach()
    list(APPEND libraries delayimp)
  else()
    set(libraries ${ARGN})
  endif()
  set(${variable} ${libraries} PARENT_SCOPE)
endfunction()
