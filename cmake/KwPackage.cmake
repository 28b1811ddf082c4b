# The Debian package (cpack -G DEB): the installed files of the project and
# the packages they need at run time.
# Packing takes the executables as built: it does not build them again (a
# package made while the tests run must not relink what they use).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME kw)
set(CPACK_PACKAGE_VENDOR "Kingsway Cleaners")
set(CPACK_PACKAGE_CONTACT "Kingsway back office <office@kingsway.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kw)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the executables link, as the packages that hold them; found by
# dpkg-shlibdeps where it is installed (dpkg-dev, with file), else named here.
find_program(KW_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(KW_FILE_UTILITY file)
set(run_time_packages "")
if(KW_DPKG_SHLIBDEPS AND KW_FILE_UTILITY)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  list(APPEND run_time_packages "libc6" "libstdc++6" "libncursesw6" "libtinfo6" "libarchive13")
  if(KW_HAVE_CAIRO)
    list(APPEND run_time_packages "libcairo2" "libfontconfig1")
  endif()
endif()
# kwprint draws its text in DejaVu Sans Mono.
if(KW_HAVE_CAIRO)
  list(APPEND run_time_packages "fonts-dejavu-core")
endif()
list(JOIN run_time_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
