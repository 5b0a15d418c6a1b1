# The package of the installed layout (cmake/Install.cmake), built by `cpack`
# in the build folder (`make package`):
# - Linux: a Debian package for Debian 12 whose dependencies are the Debian
#   packages of the shared libraries the programs link (found by
#   dpkg-shlibdeps), plus Qt's platform plugins, which the desktop program
#   loads at run time.
# - Windows: an NSIS installer (see docs/windows.md).
#
# The package holds program files only. The user's preferences and saved
# dictionaries live in the user's own settings (QSettings: ~/.config/Tarvela on
# Linux, the registry on Windows); no maintainer script or uninstaller touches
# them, so upgrading keeps them and removing the package leaves them.

set(CPACK_PACKAGE_NAME "tarvela")
set(CPACK_PACKAGE_VENDOR "Tarvela")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Tarvela developers <info@tarvela.app>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tarvela.app/")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tarvela")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prepare documents for AI chat assistants and protect personal data")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvela prepares documents on the user's own computer before they are pasted \
into ChatGPT or Claude: PDF (with OCR of scanned pages), DOCX, text and Markdown \
become one compact Markdown text, Italian personal data are replaced by \
placeholders kept in an encrypted map, and the real values are put back into \
the assistant's reply. Nothing leaves the computer. The package holds the \
desktop program (tarvela) and the same engine for the terminal (tarvela-cli).")
# Debug information stays in the build folder.
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "Tarvela-${PROJECT_VERSION}-windows-x64-setup")
  set(CPACK_PACKAGE_EXECUTABLES "tarvela" "Tarvela")
  set(CPACK_NSIS_DISPLAY_NAME "Tarvela")
  set(CPACK_NSIS_PACKAGE_NAME "Tarvela")
  set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\tarvela.exe")
  set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/packaging/icons/${TARVELA_APP_ID}.ico")
  set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/packaging/icons/${TARVELA_APP_ID}.ico")
  set(CPACK_NSIS_URL_INFO_ABOUT "${CPACK_PACKAGE_HOMEPAGE_URL}")
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
else()
  set(CPACK_GENERATOR "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION "text")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  if(TARVELA_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
    # Without it the desktop program runs through XWayland in a Wayland session.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
  endif()
endif()

include(CPack)
