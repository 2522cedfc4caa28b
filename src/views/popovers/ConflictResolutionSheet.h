#pragma once

#include "model/operations/ConflictResolution.h"
#include "views/popovers/SheetDialog.h"

#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;

// Lists the items of a move or copy whose names the destination already
// holds, and asks for each whether to overwrite it, skip it or give it a new
// name. The answers go, in the order of the items, to `onResolve`, which runs
// the operation and answers with nothing (the sheet closes) or an error text
// (shown; the sheet stays open for another try).
class ConflictResolutionSheet final : public SheetDialog {
    Q_OBJECT
public:
    enum class Choice { overwrite, skip, rename };
    using Answer = std::function<void(const std::optional<QString> &error)>;
    using OnResolve = std::function<void(const QList<ConflictResolution> &, Answer)>;

    ConflictResolutionSheet(QStringList conflicts, QString destinationName, OnResolve onResolve,
                            LanguageEnvironment &language, QWidget *parent);

    // A rename row whose new name is blank, or could not be a name in the
    // destination ("/", NUL, ".", ".."), blocks the confirmation.
    static bool isUsableNewName(const QString &typed);

    void reject() override;

private:
    struct Row {
        QComboBox *choice;
        QLineEdit *newName;
    };

    void relabel() override;
    void update();
    bool hasInvalidRename() const;
    QList<ConflictResolution> resolutions() const;
    void confirm();
    void answered(const std::optional<QString> &error);

    QStringList m_conflicts;
    QString m_destinationName;
    OnResolve m_onResolve;
    QLabel *m_message;
    QList<Row> m_rows;
    QLabel *m_failure;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
    bool m_isProcessing = false;
};
