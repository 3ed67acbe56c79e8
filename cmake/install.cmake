# The install layout, and the build tree laid out the same way so the game finds its content in both:
#   <prefix>/bin/kestrune (and kestrune-server)
#   <prefix>/share/kestrune/content/...        the content folder, with fonts/ (the DejaVu faces the UI draws)
# The binary finds the content beside itself (build/content links to the source tree's), else by the
# relative path from bin/ to the content folder, so an installed tree runs wherever it is moved.
include(GNUInstallDirs)
set(KESTRUNE_INSTALL_CONTENT ${CMAKE_INSTALL_DATADIR}/kestrune/content)
file(RELATIVE_PATH KESTRUNE_SHARE_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${KESTRUNE_INSTALL_CONTENT})

if(NOT CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR AND NOT EXISTS ${CMAKE_BINARY_DIR}/content)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/content SYMBOLIC)
endif()

# After the targets exist: what `cmake --install` (and `make install PREFIX=...`) lays out.
function(kestrune_install_rules)
  install(TARGETS kestrune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET kestrune-server)
    install(TARGETS kestrune-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${KESTRUNE_INSTALL_CONTENT})
  foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
    find_file(font_${face} ${face} PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
    if(font_${face})
      install(FILES ${font_${face}} DESTINATION ${KESTRUNE_INSTALL_CONTENT}/fonts)
    else()
      message(WARNING "${face} not found (fonts-dejavu-core): the install will use the system's fonts")
    endif()
  endforeach()
endfunction()
