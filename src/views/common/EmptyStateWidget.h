#pragma once

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

// A panel that stands in for content that cannot be shown: a symbol, a title,
// a description and optional buttons, centred ("No permission to read this
// folder"). It holds no texts of its own: the owner hands in the looked-up
// texts and sets them again when the language changes.
class EmptyStateWidget final : public QWidget {
    Q_OBJECT
public:
    explicit EmptyStateWidget(QWidget *parent = nullptr);

    void setContent(const QString &symbol, const QString &title, const QString &description);
    // Removes every button.
    void clearActions();
    // Adds a button under the description; `action` runs when it is clicked.
    QPushButton *addAction(const QString &text, std::function<void()> action);

    QString symbol() const { return m_symbol; }
    // Centres it in `area` (its parent's coordinates) at the width it may take
    // and the height its texts need there.
    void placeCentered(const QRect &area);
    QString title() const;
    QString description() const;
    QList<QPushButton *> actionButtons() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateSymbol();

    QString m_symbol;
    QLabel *m_symbolLabel;
    QLabel *m_title;
    QLabel *m_description;
    QHBoxLayout *m_actions;
};
