#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class AppSettingsStore;
class LanguageEnvironment;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One swatch of the mark tab's colour row.
struct MarkColorOption {
    std::optional<QString> id;  // the stored code; none for the accent colour
    QString labelKey;
    QColor color;  // an invalid colour stands for the accent colour
};

// The mark tab: the glyph drawn beside marked items, its colour (the accent
// colour or one of eight swatches), a preview and a reset. Every edit goes
// straight to the store; the field always shows the stored glyph.
class MarkSettingsView final : public QWidget {
    Q_OBJECT
public:
    MarkSettingsView(AppSettingsStore &store, LanguageEnvironment &lang, QWidget *parent = nullptr);

    // The nine options in their order: the accent colour first.
    static const QList<MarkColorOption> &colorOptions();
    QSize sizeHint() const override;

private:
    void relabel();
    void showSettings();
    void editGlyph(const QString &text);

    AppSettingsStore &m_store;
    LanguageEnvironment &m_lang;
    QLabel *m_glyphLabel;
    QLineEdit *m_glyph;
    QGroupBox *m_colorSection;
    QList<QAbstractButton *> m_swatches;
    QGroupBox *m_previewSection;
    QLabel *m_previewGlyph;
    QLabel *m_previewName;
    QPushButton *m_reset;
};
