# The symbol font is fetched by scripts/install-deps.sh into .cache/fonts and
# embedded when present; without it the icons fall back to themed icons.
# Executables that draw icons link ml_symbol_font (an object library, so the
# resource's static initialiser is kept by the linker).
set(ML_SYMBOL_FONT ${PROJECT_SOURCE_DIR}/.cache/fonts/PureNerdFont.woff2)
add_library(ml_symbol_font OBJECT ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(ml_symbol_font PUBLIC Qt6::Core)
if(EXISTS ${ML_SYMBOL_FONT})
    qt_add_resources(ml_symbol_font symbol_font
        PREFIX /fonts
        BASE ${PROJECT_SOURCE_DIR}/.cache/fonts
        FILES ${ML_SYMBOL_FONT})
else()
    message(STATUS "Symbol font not found at ${ML_SYMBOL_FONT}; building without it")
endif()

# The symbols' own images (resources/symbols/<symbol>.svg), used where the
# desktop's icon theme has no icon for a symbol; embedded in the views'
# common folder, which draws them, under :/symbols.
file(GLOB ml_symbol_images CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/symbols/*.svg)
if(TARGET ml_views_common AND ml_symbol_images)
    qt_add_resources(ml_views_common symbol_images
        PREFIX /symbols
        BASE ${PROJECT_SOURCE_DIR}/resources/symbols
        FILES ${ml_symbol_images})
endif()
