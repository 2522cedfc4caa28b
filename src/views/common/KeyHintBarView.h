#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class LanguageEnvironment;
class QHBoxLayout;
class QLabel;

// The bottom row of the keyboard-driven popovers: the keys that work there,
// each with a short label ("↑↓ Select  Enter Open  Esc Close"). It only shows what
// its owner hands it: no focus, no clicks, no state. The owner rebuilds the
// list whenever what the keys do changes; the labels follow the interface
// language by themselves.
class KeyHintBarView final : public QWidget {
    Q_OBJECT
public:
    struct Hint {
        QString key;  // shown verbatim ("Alt+↑↓", "Esc"); identifies the hint in its bar
        QString labelKey;  // localisation key of the label
        bool isEnabled = true;  // whether the key does something now

        friend bool operator==(const Hint &, const Hint &) = default;
    };

    explicit KeyHintBarView(LanguageEnvironment &language, QWidget *parent = nullptr);

    const QList<Hint> &hints() const { return m_hints; }
    // Shown in this order from the leading edge.
    void setHints(const QList<Hint> &hints);

    // The labels of the hint with this key text, for tests: the key label and
    // the text label; null when the bar has no such hint.
    QLabel *keyLabel(const QString &key) const;
    QLabel *textLabel(const QString &key) const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void relabel();

    LanguageEnvironment &m_language;
    QList<Hint> m_hints;
    QHBoxLayout *m_row;
    QList<std::pair<QLabel *, QLabel *>> m_labels;  // key, text per hint
};
