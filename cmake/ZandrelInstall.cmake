# `cmake --install BUILD_DIR [--prefix PREFIX]` lays the game out as a Linux game is installed:
#
#   PREFIX/bin/zandrel3                                   the game
#   PREFIX/share/zandrel3/                                the content pack (the game looks in
#                                                         ../share/zandrel3 beside itself)
#   PREFIX/share/applications/zandrel3.desktop            the menu entry
#   PREFIX/share/icons/hicolor/SIZExSIZE/apps/zandrel3.png  the icon, drawn by the content generator
#   PREFIX/share/doc/zandrel3/README.md
#
# bin/ and share/ stay side by side whatever GNUInstallDirs would say, because that is where the
# installed game looks for its data. The user's files are not installed: the game makes them under
# $XDG_DATA_HOME/zandrel3 when it first runs.
if(NOT TARGET zandrel3)
  return()
endif()

install(TARGETS zandrel3 RUNTIME DESTINATION bin)
# The icons travel in the pack only to reach the theme folders below.
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/zandrel3
        PATTERN .generated EXCLUDE
        PATTERN ICON EXCLUDE)
# The sizes the content generator draws (kAppIconSizes in tools/content/app_icon.h).
foreach(size 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/data/ICON/zandrel3-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zandrel3.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/zandrel3)

# The menu entry names the installed program by its full path, which is known only once the prefix
# is (`--prefix` may be given at install time), so it is written then.
install(CODE "set(ZANDREL_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/cmake/zandrel3.desktop.in\")
              set(ZANDREL_DESKTOP_STAGE \"${CMAKE_BINARY_DIR}/install-stage\")")
install(CODE [[
  set(program "${CMAKE_INSTALL_PREFIX}/bin/zandrel3")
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
  configure_file("${ZANDREL_DESKTOP_TEMPLATE}" "${ZANDREL_DESKTOP_STAGE}/zandrel3.desktop" @ONLY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
       FILES "${ZANDREL_DESKTOP_STAGE}/zandrel3.desktop")
]])
