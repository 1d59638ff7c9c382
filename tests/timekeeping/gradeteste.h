#pragma once
#include "core/dados/dataset.h"
#include "shell/framework/dbgridc.h"

#include <QtTest>

// Ticks the employee's row of a report window's pick list by a click on its marker cell.
inline void MarcarNaGrade(TDBGridC *grade, const QString &nome)
{
    DataSet *l = grade->dataSet();
    for (int i = 0; i < l->recordCount(); ++i)
        if (l->displayTextAt(i, l->fieldIndex(QStringLiteral("nome"))) == nome) {
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(i, 1)).center());
            return;
        }
    QFAIL(qPrintable("no row " + nome));
}
