#pragma once

#include "model/operations/ConflictResolution.h"
#include "views/popovers/SheetDialog.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;
class SegmentedPicker;

// Lists the items of a move or copy whose names the destination already
// holds, and asks for each whether to overwrite it, skip it or give it a new
// name. The answers go, in the order of the items, to `onResolve`, which runs
// the operation and answers with nothing (the sheet closes) or an error text
// (shown; the sheet stays open for another try). The rename field of an item
// starts with the first free numbered name ("name 2.txt"); a new name the
// destination already holds, or that another row takes, is refused here,
// where it can still be changed, rather than by the operation.
class ConflictResolutionSheet final : public SheetDialog {
    Q_OBJECT
public:
    enum class Choice { overwrite, skip, rename };
    using Answer = std::function<void(const std::optional<QString> &error)>;
    using OnResolve = std::function<void(const QList<ConflictResolution> &, Answer)>;

    // `takenNames`: every name in the destination folder.
    ConflictResolutionSheet(QStringList conflicts, QString destinationName,
                            const QSet<QString> &takenNames, OnResolve onResolve,
                            LanguageEnvironment &language, QWidget *parent);

    // A rename row whose new name is blank, or could not be a name in the
    // destination ("/", NUL, ".", ".."), blocks the confirmation.
    static bool isUsableNewName(const QString &typed);

    void reject() override;

private:
    struct Row {
        SegmentedPicker *choice;
        QLineEdit *newName;
    };

    void relabel() override;
    void update();
    bool hasInvalidRename() const;
    // The first new name of a rename row that the destination or an earlier
    // row already takes; none when every new name is free.
    std::optional<QString> clashingNewName() const;
    QList<ConflictResolution> resolutions() const;
    void confirm();
    void answered(const std::optional<QString> &error);

    QStringList m_conflicts;
    QString m_destinationName;
    OnResolve m_onResolve;
    QLabel *m_message;
    QList<Row> m_rows;
    QSet<QString> m_takenKeys;  // canonical (NFC) forms of the destination's names
    QLabel *m_clash;
    QLabel *m_failure;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
    bool m_isProcessing = false;
};
