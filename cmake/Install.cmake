# Where `cmake --install` and the packages put things, and the files that are
# not build targets: the desktop entry, the AppStream metadata, the icons and
# the third-party notices. Included before the sources, whose targets add
# their own install() lines with the destinations defined here.
#
# Layout under the prefix (Linux):
#   bin/tarvela, bin/tarvela-cli
#   lib/<architecture>/tarvela/libtarvela_pdf_engine.so
#                          (private module, found from the executable's folder)
#   share/applications/app.tarvela.Tarvela.desktop
#   share/metainfo/app.tarvela.Tarvela.metainfo.xml
#   share/icons/hicolor/<size>/apps/app.tarvela.Tarvela.{png,svg}
#   share/man/man1/tarvela-cli.1.gz
#   share/doc/tarvela/THIRD-PARTY-NOTICES.md
# On Windows every program file goes into bin/, the module beside the
# executables.
include(GNUInstallDirs)

# The application identifier: the name of the desktop entry, the icon and
# the AppStream component.
set(TARVELA_APP_ID "app.tarvela.Tarvela")

# A private module: on Debian in the architecture's library folder, in a
# folder of its own (/usr/lib/x86_64-linux-gnu/tarvela), where the dynamic
# linker's cache never looks.
if(WIN32)
  set(TARVELA_INSTALL_MODULEDIR "${CMAKE_INSTALL_BINDIR}")
elseif(CMAKE_LIBRARY_ARCHITECTURE)
  set(TARVELA_INSTALL_MODULEDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/tarvela")
else()
  set(TARVELA_INSTALL_MODULEDIR "lib/tarvela")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  message(FATAL_ERROR "CMAKE_INSTALL_BINDIR must be relative to the prefix: "
                      "the programs find their module relative to their own folder")
endif()
# The module's folder as seen from the executables' folder
# ("../lib/x86_64-linux-gnu/tarvela").
file(RELATIVE_PATH TARVELA_MODULE_FROM_BINDIR "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${TARVELA_INSTALL_MODULEDIR}")
if(TARVELA_MODULE_FROM_BINDIR STREQUAL "")
  set(TARVELA_MODULE_FROM_BINDIR ".")
endif()

set(tarvela_packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${tarvela_packaging}/THIRD-PARTY-NOTICES.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tarvela)

# The manual page of tarvela-cli, written from its own help when it is built
# (not when cross-compiling, where it cannot run, nor in the sanitizer builds,
# which are never installed).
if(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING AND NOT TARVELA_SANITIZE AND NOT TARVELA_SANITIZE_THREAD)
  set(tarvela_man_page ${CMAKE_BINARY_DIR}/man/tarvela-cli.1.gz)
  add_custom_command(
    OUTPUT ${tarvela_man_page}
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:tarvela-cli> -DOUTPUT=${tarvela_man_page}
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/GenerateManPage.cmake
    DEPENDS tarvela-cli ${PROJECT_SOURCE_DIR}/cmake/GenerateManPage.cmake
    COMMENT "Writing the manual page of tarvela-cli"
    VERBATIM)
  add_custom_target(tarvela_man_page ALL DEPENDS ${tarvela_man_page})
  install(FILES ${tarvela_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(NOT WIN32 AND TARVELA_GUI)
  install(FILES ${tarvela_packaging}/${TARVELA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${tarvela_packaging}/${TARVELA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${tarvela_packaging}/icons/hicolor/${size}x${size}/${TARVELA_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${tarvela_packaging}/icons/${TARVELA_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
