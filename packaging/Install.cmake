# Installing the game like any Linux game: the two programs out of the way,
# a launcher on the PATH that runs them from the player's own folder, the
# game's data and levels, a desktop entry, the icon and the software-centre
# metadata; and a Debian package of all of it (cpack -G DEB).
include(GNUInstallDirs)

set(BRASSELWICK_APP_ID org.brasselwick.Brasselwick)
# Games' launchers go where Debian keeps games, on every Debian PATH
# (/usr/games, /usr/local/games); -DBRASSELWICK_GAMES_DIR=bin for elsewhere.
set(BRASSELWICK_GAMES_DIR games CACHE STRING "Where the launchers are installed, under the prefix")
set(BRASSELWICK_SHARE ${CMAKE_INSTALL_DATADIR}/brasselwick)
set(BRASSELWICK_PROGRAMS ${CMAKE_INSTALL_LIBEXECDIR}/brasselwick)

# The launcher finds the installed files from where it lies, so any prefix
# works, including one given only at install time (cmake --install --prefix).
file(RELATIVE_PATH LAUNCHER_TO_SHARE /prefix/${BRASSELWICK_GAMES_DIR} /prefix/${BRASSELWICK_SHARE})
file(RELATIVE_PATH LAUNCHER_TO_PROGRAMS /prefix/${BRASSELWICK_GAMES_DIR} /prefix/${BRASSELWICK_PROGRAMS})
configure_file(${CMAKE_CURRENT_LIST_DIR}/brasselwick-launcher.in ${CMAKE_BINARY_DIR}/packaging/brasselwick @ONLY)

install(TARGETS brasselwick brasselwick-editor RUNTIME DESTINATION ${BRASSELWICK_PROGRAMS})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/brasselwick DESTINATION ${BRASSELWICK_GAMES_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/brasselwick DESTINATION ${BRASSELWICK_GAMES_DIR}
        RENAME brasselwick-editor)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data DESTINATION ${BRASSELWICK_SHARE})
# The levels only; the solution replays beside them are the tests'.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Levels DESTINATION ${BRASSELWICK_SHARE}
        FILES_MATCHING PATTERN "*.lvl")

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${BRASSELWICK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${BRASSELWICK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BRASSELWICK_APP_ID}.png)
endforeach()
# The manual page and the changelog, compressed as Debian keeps them: at the
# highest level, without a time stamp, so every build gives the same bytes.
function(brasselwick_gzip source output)
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
brasselwick_gzip(${CMAKE_CURRENT_LIST_DIR}/brasselwick.6 ${CMAKE_BINARY_DIR}/packaging/brasselwick.6.gz)
brasselwick_gzip(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/brasselwick.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/brasselwick.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
        RENAME brasselwick-editor.6.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_SOURCE_DIR}/CREDITS ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brasselwick)

# The Debian package. Its library dependencies are read from the programs
# (dpkg-shlibdeps): Allegro 4, JPGalleg and vorbisfile's runtime packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brasselwick)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "The Brasselwick developers <maintainers@brasselwick.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling action game in three musical themes")
set(CPACK_PACKAGE_DESCRIPTION
"Brasselwick is a single-player 2-D side-scrolling action game. The hero
runs, jumps, strikes a three-hit combo, fires shots in the air and turns
gravity upside down, through six levels in three musical themes (rock,
classical, trance), against seven kinds of enemies. A built-in level editor
lets designers paint and save levels.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://brasselwick.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the files above: the tests, benchmarks and tools install nothing.
include(CPack)
