#pragma once
#include <QToolButton>

// A button of the windows' button bars: glyph above the caption, a fixed size and place, and
// a visible focus mark (the style draws none on tool buttons), so a user who walks the window
// with Enter or Tab sees which button Enter would press.
class TBotaoJanela : public QToolButton
{
    Q_OBJECT
public:
    explicit TBotaoJanela(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The button named nome (its glyph follows the name) with caption and hint, at left/top.
TBotaoJanela *CriarBotaoJanela(QWidget *pai, const QString &nome, const QString &caption, const QString &dica,
                               int left, int top, int largura, int altura);
