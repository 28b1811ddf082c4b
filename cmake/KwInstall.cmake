# kw_install_executable(<target>)
#
# Installs an executable into bin/ and records it for its man page
# (man/<target>.1, see man/CMakeLists.txt) and for the tests that run every
# installed executable (build/executables.txt). A new program or tool needs
# this one line beside its add_executable.
function(kw_install_executable target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY KW_INSTALLED_EXECUTABLES ${target})
endfunction()
