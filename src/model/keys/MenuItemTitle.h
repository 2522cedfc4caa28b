#pragma once

#include <QString>

// A menu item's title with its mnemonic: the text's "&" doubled so it shows
// as itself, then the mnemonic letter marked where the text has it (ignoring
// case), else written after the text in brackets, as Japanese menus do
// (a title without the letter gets "(&N)" at its end, before a closing "…").
QString menuItemTitle(const QString &text, QChar mnemonic);

// The text a menu title stands for, for a widget that does not take
// mnemonics: a bracketed "(&F)" is dropped, "&File" gives "File", "&&" one "&".
QString withoutMnemonic(const QString &title);
