# The interface texts: id-based translation sources (resources/i18n), compiled
# by lrelease into .qm files embedded under :/i18n in the services layer,
# where LanguageEnvironment loads them. A message's id is its key; a key
# missing from a file reads as itself.
if(NOT Qt6LinguistTools_FOUND)
    message(FATAL_ERROR "Qt6 LinguistTools (qt6-tools-dev, qt6-l10n-tools) is needed for the interface texts")
endif()
qt_add_translations(ml_services
    TS_FILES
        ${PROJECT_SOURCE_DIR}/resources/i18n/marrowlight_ja.ts
        ${PROJECT_SOURCE_DIR}/resources/i18n/marrowlight_en.ts
    LRELEASE_OPTIONS -idbased
    RESOURCE_PREFIX /i18n)
