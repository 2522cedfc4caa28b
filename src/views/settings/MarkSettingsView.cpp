/*
 * Builds the mark tab: a glyph field, a row of round colour swatches from colorOptions(), a
 * preview of the glyph in the chosen colour, and a reset. Edits and clicks write to the store.
 * showSettings runs on every settingsChanged and after each edit or click, and brings the field,
 * the swatch checks and the preview in line with what the store kept. Swatches match
 * colorOptions() by index.
 */
#include "views/settings/MarkSettingsView.h"

#include "platform/images/ColorHex.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "views/common/Style.h"
#include "views/common/TextKey.h"
#include "views/settings/SettingsForm.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A round colour swatch: a check mark and a ring show that it is chosen.
class ColorSwatch final : public QAbstractButton {
public:
    explicit ColorSwatch(QColor color)
        : m_color(std::move(color))
    {
        setCheckable(true);
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the antialiased edge of the disc inside the widget.
        const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        // An invalid colour, which the accent option passes, paints the palette's accent instead,
        // so that swatch follows the theme.
        painter.setBrush(m_color.isValid() ? m_color : Style::accent(palette()));
        painter.drawEllipse(circle);
        // An unchecked, unfocused swatch is a plain disc. Focus alone adds the ring; only a
        // checked swatch also gets the white check.
        if (!isChecked() && !hasFocus())
            return;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
        if (!isChecked())
            return;
        QPen check(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(check);
        // The check's three points are offsets from the circle's centre.
        const QPointF c = circle.center();
        painter.drawPolyline(
            QList<QPointF> {c + QPointF(-5, 0), c + QPointF(-1.5, 3.5), c + QPointF(5, -4)});
    }

private:
    QColor m_color;
};

QColor fromCode(const char *code)
{
    return *Color::fromHex(QLatin1String(code));
}

}  // namespace

const QList<MarkColorOption> &MarkSettingsView::colorOptions()
{
    // Built on the first call and kept. The id is the hex text stored in the settings,
    // std::nullopt for the accent, and the order is the swatches' order on screen.
    static const QList<MarkColorOption> options {
        {std::nullopt, textKey("settings.mark.color.accent"), QColor()},
        {QStringLiteral("#E74C3C"), textKey("settings.mark.color.red"), fromCode("#E74C3C")},
        {QStringLiteral("#E67E22"), textKey("settings.mark.color.orange"), fromCode("#E67E22")},
        {QStringLiteral("#F1C40F"), textKey("settings.mark.color.yellow"), fromCode("#F1C40F")},
        {QStringLiteral("#2ECC71"), textKey("settings.mark.color.green"), fromCode("#2ECC71")},
        {QStringLiteral("#3498DB"), textKey("settings.mark.color.blue"), fromCode("#3498DB")},
        {QStringLiteral("#9B59B6"), textKey("settings.mark.color.purple"), fromCode("#9B59B6")},
        {QStringLiteral("#95A5A6"), textKey("settings.mark.color.gray"), fromCode("#95A5A6")},
        {QStringLiteral("#2C3E50"), textKey("settings.mark.color.black"), fromCode("#2C3E50")},
    };
    return options;
}

MarkSettingsView::MarkSettingsView(AppSettingsStore &store, LanguageEnvironment &lang,
                                   QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_lang(lang)
    , m_glyphLabel(new QLabel)
    , m_glyph(new QLineEdit)
    , m_previewGlyph(new QLabel)
    , m_previewName(new QLabel)
    , m_reset(new QPushButton)
{
    auto *form = new QVBoxLayout(this);
    auto *glyph = new QHBoxLayout;
    glyph->addWidget(m_glyphLabel);
    glyph->addStretch(1);
    glyph->addWidget(m_glyph);
    m_glyphLabel->setBuddy(m_glyph);
    m_glyph->setFixedWidth(60);
    m_glyph->setAlignment(Qt::AlignCenter);
    SettingsForm::addLayout(*SettingsForm::addSection(*form), glyph);

    // The header reads the table of the language the process started in,
    // not the one chosen since: it stays as it is until a restart.
    const LanguageBundle processLanguage = LanguageEnvironment::bundleForLanguage(std::nullopt);
    m_colorSection = SettingsForm::addSection(
        *form, processLanguage.text(QStringLiteral("settings.mark.color")));
    auto *swatches = new QWidget;
    auto *row = new QHBoxLayout(swatches);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    for (const MarkColorOption &option : colorOptions()) {
        auto *swatch = new ColorSwatch(option.color);
        // Each swatch keeps its own option's id; the accent swatch stores std::nullopt.
        connect(swatch, &QAbstractButton::clicked, this, [this, id = option.id] {
            m_store.setMarkColorHex(id);
            showSettings();  // a click toggled the swatch, also when nothing changed
        });
        row->addWidget(swatch);
        m_swatches << swatch;
    }
    row->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(swatches);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off and the height is fixed at the swatch row's own height, so the
    // section keeps one row's height.
    scroll->setFixedHeight(swatches->sizeHint().height());
    m_colorSection->layout()->addWidget(scroll);

    m_previewSection = SettingsForm::addSection(*form);
    auto *preview = new QHBoxLayout;
    // A size above the third title step: the glyph is the point of the row.
    QFont title = Style::title3();
    title.setPointSizeF(title.pointSizeF() + 2);
    m_previewGlyph->setFont(title);
    preview->addWidget(m_previewGlyph);
    preview->addWidget(m_previewName, 1);
    SettingsForm::addLayout(*m_previewSection, preview);

    SettingsForm::addButtonRow(*SettingsForm::addSection(*form), m_reset);
    form->addStretch(1);

    connect(m_glyph, &QLineEdit::textEdited, this, &MarkSettingsView::editGlyph);
    // The reset goes through the store alone; its settingsChanged brings the field, the swatches
    // and the preview back.
    connect(m_reset, &QPushButton::clicked, this, [this] { m_store.resetMark(); });
    connect(&m_store, &AppSettingsStore::settingsChanged, this, &MarkSettingsView::showSettings);
    connect(&m_lang, &LanguageEnvironment::bundleChanged, this, &MarkSettingsView::relabel);
    relabel();
    showSettings();
}

QSize MarkSettingsView::sizeHint() const
{
    return SettingsForm::fixedTabSize(*this, {420, 300});
}

void MarkSettingsView::relabel()
{
    m_glyphLabel->setText(m_lang.text(QStringLiteral("settings.mark.glyph")));
    for (qsizetype i = 0; i < m_swatches.size(); ++i) {
        // Tooltips and accessible names carry the colour names, since the swatches have no text.
        const QString label = m_lang.text(colorOptions().at(i).labelKey);
        m_swatches.at(i)->setToolTip(label);
        m_swatches.at(i)->setAccessibleName(label);
    }
    m_previewSection->setTitle(m_lang.text(QStringLiteral("settings.mark.preview")));
    m_previewName->setText(m_lang.text(QStringLiteral("settings.mark.previewFilename")));
    m_reset->setText(m_lang.text(QStringLiteral("settings.mark.resetToDefault")));
}

void MarkSettingsView::editGlyph(const QString &text)
{
    m_store.setMarkGlyph(text);
    // The store keeps the first character of the text: typing after the
    // glyph leaves it as it was, and the field must say so even when nothing
    // changed. The cursor stays after the glyph, so the keys typed next add
    // to the text rather than replace what was just typed ("xy" keeps "x").
    showSettings();
    m_glyph->end(false);
}

void MarkSettingsView::showSettings()
{
    const AppSettings &settings = m_store.settings();
    // The text is replaced only when it differs, so a field that already matches keeps its cursor
    // and its undo history.
    if (m_glyph->text() != settings.markGlyph())
        m_glyph->setText(settings.markGlyph());

    for (qsizetype i = 0; i < m_swatches.size(); ++i)
        m_swatches.at(i)->setChecked(colorOptions().at(i).id == settings.markColorHex);

    // The preview uses the stored colour and falls back to the palette's accent when none is
    // stored or fromHex gives no colour.
    const std::optional<QColor> stored
        = settings.markColorHex ? Color::fromHex(*settings.markColorHex) : std::nullopt;
    Style::setTextColor(*m_previewGlyph, stored.value_or(Style::accent(this->palette())));
    m_previewGlyph->setText(settings.markGlyph());
}
