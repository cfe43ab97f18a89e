# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Writes the AppStream metainfo from its template. The home page and the
# screenshots stay out unless their addresses are given: an address nobody
# has checked is worse than none. Included by packaging/CMakeLists.txt, or
# run on its own, as the packaging tests do:
#   cmake -DTEMPLATE=IN -DOUTPUT=OUT [-DHOMEPAGE=URL] [-DSCREENSHOT_BASE_URL=URL] -P metainfo.cmake

function(ostrilo_write_metainfo template output homepage screenshot_base_url)
    file(READ ${template} text)
    if(homepage STREQUAL "")
        string(REGEX REPLACE "\n *<url type=\"homepage\">[^\n]*" "" text "${text}")
    endif()
    if(screenshot_base_url STREQUAL "")
        string(REGEX REPLACE "\n *<screenshots>.*</screenshots>" "" text "${text}")
    endif()
    # The pictures' names are appended to the base as they are; an address's
    # & would end the XML.
    string(REGEX REPLACE "([^/])$" "\\1/" SCREENSHOT_BASE_URL "${screenshot_base_url}")
    string(REPLACE "&" "&amp;" SCREENSHOT_BASE_URL "${SCREENSHOT_BASE_URL}")
    string(REPLACE "&" "&amp;" HOMEPAGE "${homepage}")
    file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    ostrilo_write_metainfo("${TEMPLATE}" "${OUTPUT}" "${HOMEPAGE}" "${SCREENSHOT_BASE_URL}")
endif()
