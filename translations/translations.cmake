# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The program's texts are written in Japanese in the sources; each other
# language is a .ts file here, compiled at build time and embedded in the
# program, where src/windows/start/program_language.cpp loads it.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

# Kept where tests/translations reads them too.
set(OSTRILO_TS_FILES ${PROJECT_SOURCE_DIR}/translations/ostrilo_en.ts CACHE INTERNAL "")
qt_add_lrelease(ostrilo_core TS_FILES ${OSTRILO_TS_FILES} QM_FILES_OUTPUT_VARIABLE ostrilo_qm_files)
qt_add_resources(ostrilo_core ostrilo_translations PREFIX /translations
    BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${ostrilo_qm_files})

# Every text of every source under src/, new files included without a
# list to keep: lupdate reads the folder itself. Locations are left out so
# that the .ts changes only when a text does.
set(OSTRILO_LUPDATE_OPTIONS -locations none -no-obsolete -source-language ja -target-language en CACHE INTERNAL "")
add_custom_target(refresh_translations
    COMMAND Qt6::lupdate ${OSTRILO_LUPDATE_OPTIONS} ${PROJECT_SOURCE_DIR}/src -ts ${OSTRILO_TS_FILES}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Bringing translations/*.ts up to date with the texts in src/"
    VERBATIM)
