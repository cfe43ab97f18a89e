# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Debian package, made with `cpack -G DEB` in a build folder:
# ostrilo_1.12-1_amd64.deb. Its dependencies are read from the libraries our
# binaries link (dpkg-shlibdeps), plus what they load without linking: Qt's
# platform plug-ins, the Japanese face the windows are laid out for and Qt's
# own translations, which give Qt's texts in Japanese. SQLite, which keeps the
# install journal, is named as well.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrilo)
set(CPACK_PACKAGE_VENDOR "The Ostrilo developers")
set(CPACK_PACKAGE_CONTACT "${OSTRILO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puts PostPet plug-ins from zip archives where they belong")
set(CPACK_PACKAGE_DESCRIPTION
    "Users of the PostPet mail program collect its plug-ins (snacks, rooms,
treasures, guests) as zip archives. Ostrilo lists the download folder,
checks and lists the archives chosen, guesses each plug-in's kind, lets the
user confirm or correct it, and extracts it into the right subfolder of the
PostPet folder, copying snacks to a store folder on request.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ostrilo)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# One package of every component: the program's files and the debian
# component, which a user's own `cmake --install` leaves out.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(OSTRILO_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${OSTRILO_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, qt6-translations-l10n, libsqlite3-0")
include(CPack)
