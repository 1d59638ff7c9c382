#pragma once
#include <QLineEdit>
#include <QPoint>

#include <algorithm>

// Where a click into a line edit puts the cursor at posicao (a little right of where that
// position starts), halfway down; past the last position, a little right of the text.
inline QPoint PontoDaPosicao(QLineEdit *e, int posicao)
{
    const int y = e->height() / 2;
    const int ultima = int(e->displayText().size());
    for (int x = 0; x < e->width(); ++x)
        if (e->cursorPositionAt(QPoint(x, y)) >= std::min(posicao, ultima))
            return QPoint(x + (posicao > ultima ? 12 : 2), y);
    return QPoint(e->width() / 2, y);
}
