/*
 * Asks the table entry of the command's kind for the command's keywords.
 */
#include "state/palette/CommandPaletteStoreKeywords.h"

#include "model/keys/KeyCommandTable.h"

QString paletteKeywords(const KeyCommand &command)
{
    return commandInfo(command.kind()).keywordsOf(command);
}
