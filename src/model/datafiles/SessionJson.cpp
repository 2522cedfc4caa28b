/*
 * Reads and writes the session file, which is no wrapper: "schemaVersion", the tab list and the
 * panel fields sit at the root. decodeSession parses the bytes, takes each root key only when it
 * is present and builds each tab with decodeTab. encodeSession writes every field in a fixed
 * order, handing each tab to encodeTab on the same writer.
 */
#include "model/datafiles/SessionJson.h"

#include "model/datafiles/JsonReader.h"
#include "model/datafiles/JsonWriter.h"

using namespace Qt::StringLiterals;

namespace {

TabState decodeTab(const JsonObjectView &object)
{
    TabState tab;
    // Both keys are required: a tab without them fails the whole session, as in "tabs[0].id:
    // missing". The path is read as plain text here, not as a file URL.
    tab.id = object.required("id"_L1).uuid();
    tab.currentPath = object.required("currentPath"_L1).text();
    // The remaining keys keep TabState's starting values when they are absent or null.
    if (const auto v = object.value("history"_L1))
        tab.history = v->texts();
    if (const auto v = object.value("historyIndex"_L1))
        tab.historyIndex = v->integer();
    if (const auto v = object.value("selectedItem"_L1))
        tab.selectedItem = v->text();
    if (const auto v = object.value("scrollOffset"_L1))
        tab.scrollOffset = v->number();
    if (const auto v = object.value("isPinned"_L1))
        tab.isPinned = v->flag();
    return tab;
}

void encodeTab(JsonWriter &w, const TabState &tab)
{
    w.beginObject();
    w.key("id"_L1).uuid(tab.id);
    w.key("currentPath"_L1).text(tab.currentPath);
    w.key("history"_L1).texts(tab.history);
    w.key("historyIndex"_L1).integer(tab.historyIndex);
    // An absent selection is left out, never written as null. A non-finite scrollOffset makes
    // number() throw, and the whole encode fails.
    if (tab.selectedItem)
        w.key("selectedItem"_L1).text(*tab.selectedItem);
    w.key("scrollOffset"_L1).number(tab.scrollOffset);
    w.key("isPinned"_L1).flag(tab.isPinned);
    w.endObject();
}

}  // namespace

Session decodeSession(const QByteArray &json)
{
    const JsonObjectView root = parseJsonObject(json);
    Session session;
    session.schemaVersion = root.schemaVersion();
    // An absent or null "tabs" leaves the session without tabs, and an element that is not an
    // object fails the file.
    if (const auto v = root.value("tabs"_L1)) {
        for (const JsonValueView &tab : v->array())
            session.tabs.append(decodeTab(tab.object()));
    }
    if (const auto v = root.value("activeTabIndex"_L1))
        session.activeTabIndex = v->integer();
    if (const auto v = root.value("helpPanelVisible"_L1))
        session.helpPanelVisible = v->flag();
    if (const auto v = root.value("thumbnailPanelVisible"_L1))
        session.thumbnailPanelVisible = v->flag();
    if (const auto v = root.value("thumbnailPanelWidth"_L1))
        session.thumbnailPanelWidth = v->number();
    return session;
}

QByteArray encodeSession(const Session &session)
{
    JsonWriter w;
    w.beginObject();
    w.key("schemaVersion"_L1).integer(session.schemaVersion);
    // The array follows its key without a comma, because beginArray's beforeValue consumes the
    // flag that key() set.
    w.key("tabs"_L1).beginArray();
    for (const TabState &tab : session.tabs)
        encodeTab(w, tab);
    w.endArray();
    w.key("activeTabIndex"_L1).integer(session.activeTabIndex);
    w.key("helpPanelVisible"_L1).flag(session.helpPanelVisible);
    w.key("thumbnailPanelVisible"_L1).flag(session.thumbnailPanelVisible);
    w.key("thumbnailPanelWidth"_L1).number(session.thumbnailPanelWidth);
    w.endObject();
    return w.data();
}
