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
