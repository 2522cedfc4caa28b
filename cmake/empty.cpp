// Lets the symbol-font object library exist when the font is absent.
