#pragma once

#include <QWidget>

class QLabel;

// The first row of the keyboard-driven popovers: a symbol and a title. The
// owner hands in the title already looked up and sets it again when the
// language changes; the bar holds no state and takes no focus.
class PopoverTitleBarView final : public QWidget {
    Q_OBJECT
public:
    PopoverTitleBarView(const QString &systemImage, const QString &title,
                        QWidget *parent = nullptr);

    void setSystemImage(const QString &systemImage);
    void setTitle(const QString &title);
    const QString &systemImage() const { return m_systemImage; }
    QString title() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateSymbol();

    QString m_systemImage;
    QLabel *m_symbol;
    QLabel *m_title;
};
