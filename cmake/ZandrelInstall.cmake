# `cmake --install BUILD_DIR [--prefix PREFIX]` lays the game out as a Linux game is installed:
#
#   PREFIX/bin/zandrel3, PREFIX/bin/zandrel3-match        the game and its headless match runner
#   PREFIX/share/zandrel3/                                the content pack (the game looks in
#                                                         ../share/zandrel3 beside itself)
#   PREFIX/share/applications/zandrel3.desktop            the menu entry
#   PREFIX/share/icons/hicolor/SIZExSIZE/apps/zandrel3.png  the icon, drawn by the content generator
#   PREFIX/share/metainfo/org.zandrel3.Zandrel3.metainfo.xml  what a software centre shows
#   PREFIX/share/man/man6/zandrel3.6.gz, zandrel3-match.6.gz  the manual pages
#   PREFIX/share/doc/zandrel3/README.md
#
# bin/ and share/ stay side by side whatever GNUInstallDirs would say, because that is where the
# installed game looks for its data. The user's files are not installed: the game makes them under
# $XDG_DATA_HOME/zandrel3 when it first runs.
#
# The rules come in three components. `shared` (everything under share/) and `prefix` (bin/ and
# the menu entry naming it) make the install above. `deb` is what the Debian package has instead
# of `prefix`: the programs in games/ as Debian's policy puts games (/usr/games/zandrel3; the data
# lookup ../share/zandrel3 then finds /usr/share/zandrel3), the menu entry naming that, the
# copyright file, the Debian changelog and lintian's overrides. A plain `cmake --install` leaves
# `deb` out; CPack (cmake/ZandrelPackage.cmake) installs `shared` and `deb`.
if(NOT TARGET zandrel3 OR NOT TARGET zandrel3-match)
  return()
endif()

# Folders the rules make on the way (share/icons/hicolor/32x32/...) get the usual modes whatever
# the umask of the one who installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(ZANDREL_METAINFO org.zandrel3.Zandrel3.metainfo.xml)

# --- shared: the data, icons, metadata, manual pages and README -----------------------------------
# The icons travel in the pack only to reach the theme folders below.
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/zandrel3 COMPONENT shared
        PATTERN .generated EXCLUDE
        PATTERN ICON EXCLUDE)
# The sizes the content generator draws (kAppIconSizes in tools/content/app_icon.h).
foreach(size 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/data/ICON/zandrel3-${size}.png COMPONENT shared
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zandrel3.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/zandrel3 COMPONENT shared)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${ZANDREL_METAINFO} DESTINATION share/metainfo COMPONENT shared)

# Manual pages and the Debian changelog are installed compressed, as Debian has them; gzip -n keeps
# the file's name and time out of the header, so the same page always gives the same bytes.
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(gzipped)
foreach(pair zandrel3.6:zandrel3.6.gz zandrel3-match.6:zandrel3-match.6.gz changelog:changelog.Debian.gz)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 name)
  set(out ${packaging_out}/${name})
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}
                     COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/packaging/${source} ${out}
                     DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${source}
                     COMMENT "Compressing packaging/${source}" VERBATIM)
  list(APPEND gzipped ${out})
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${gzipped})
install(FILES ${packaging_out}/zandrel3.6.gz ${packaging_out}/zandrel3-match.6.gz
        DESTINATION share/man/man6 COMPONENT shared)

# The menu entry names the installed program by its full path, which is known only once the prefix
# is (`--prefix` may be given at install time), so it is written then, for the folder the program
# went to.
function(zandrel_install_menu_entry bindir component)
  install(CODE "set(ZANDREL_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/cmake/zandrel3.desktop.in\")
                set(ZANDREL_DESKTOP_STAGE \"${CMAKE_BINARY_DIR}/install-stage\")
                set(ZANDREL_BINDIR \"${bindir}\")"
          COMPONENT ${component} ${ARGN})
  install(CODE [[
    set(program "${CMAKE_INSTALL_PREFIX}/${ZANDREL_BINDIR}/zandrel3")
    # A desktop entry's Exec line quotes a path with any reserved character and escapes ", `, $ and
    # \ inside the quotes; the file's own string escapes then double every backslash; % is doubled.
    if(program MATCHES "[^A-Za-z0-9/._+-]")
      string(REPLACE "\\" "\\\\" program "${program}")
      string(REPLACE "\"" "\\\"" program "${program}")
      string(REPLACE "`" "\\`" program "${program}")
      string(REPLACE "$" "\\$" program "${program}")
      string(REPLACE "\\" "\\\\" program "${program}")
      set(program "\"${program}\"")
    endif()
    string(REPLACE "%" "%%" ZANDREL_DESKTOP_EXEC "${program}")
    # One staging folder per destination: two installs at once (a prefix and a package) never
    # write each other's entry.
    string(MD5 stage "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}|${ZANDREL_BINDIR}")
    set(stage "${ZANDREL_DESKTOP_STAGE}/${stage}")
    configure_file("${ZANDREL_DESKTOP_TEMPLATE}" "${stage}/zandrel3.desktop" @ONLY)
    file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
         FILES "${stage}/zandrel3.desktop")
  ]] COMPONENT ${component} ${ARGN})
endfunction()

# --- prefix: the programs in bin/ ----------------------------------------------------------------
install(TARGETS zandrel3 zandrel3-match RUNTIME DESTINATION bin COMPONENT prefix)
zandrel_install_menu_entry(bin prefix)

# --- deb: the programs in games/ and Debian's own files ------------------------------------------
install(TARGETS zandrel3 zandrel3-match RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
zandrel_install_menu_entry(games deb EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${packaging_out}/changelog.Debian.gz
        DESTINATION share/doc/zandrel3 COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
        RENAME zandrel3 COMPONENT deb EXCLUDE_FROM_ALL)

include(ZandrelPackage)
