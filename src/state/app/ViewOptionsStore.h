#pragma once

#include "model/settings/ViewOptions.h"

#include <QObject>

#include <functional>
#include <optional>

class QSettings;

// The one ViewOptions of the program, kept in the user's settings under
// "viewOptions" (the JSON bytes) and written at once, synchronously, after
// every operation, also when the value did not change. GUI thread only.
class ViewOptionsStore final : public QObject {
    Q_OBJECT
public:
    // Starts at the defaults and reads nothing; readStored() does.
    explicit ViewOptionsStore(QSettings &defaults, QObject *parent = nullptr);

    const ViewOptions &options() const { return m_options; }
    // Notifies only on change; writes nothing.
    void setOptions(const ViewOptions &options);

    // The stored options, or the defaults when there are none or they do not
    // decode (the stored bytes stay as they are). Writes nothing.
    void readStored();
    // The options stored in `defaults`, if any decode.
    static std::optional<ViewOptions> loadStoredOptions(QSettings &defaults);
    void save();

    // The current field again reverses the direction; another field starts
    // ascending.
    void selectSort(SortKey key);
    // none -> tag -> kind -> directory -> none.
    void cycleGroup();
    // name -> dateModified -> size -> kind -> name; the direction stays.
    void cycleSortKey();
    // Applies a popover row; the thumbnail row only runs `toggleThumbnailPanel`.
    void apply(const ViewOptionsRow &row, const std::function<void()> &toggleThumbnailPanel);

Q_SIGNALS:
    // After every operation above (an edit in place notifies always) and
    // after setOptions/readStored with a different value.
    void optionsChanged(const ViewOptions &options);

private:
    void edit(const std::function<void(ViewOptions &)> &change);

    QSettings &m_defaults;
    ViewOptions m_options;
};
