#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

// Workbooks (.xlsx) are written by the program prontivexrep-xlsx installed beside the
// executable: libxlsxwriter cannot live in this process beside QuaZip, which reads them.

// The writer's path: the one set by DefinirEscritorXlsx, else prontivexrep-xlsx in the
// executable's folder.
QString CaminhoEscritorXlsx();
void DefinirEscritorXlsx(const QString &caminho); // empty: the folder's own again

// Runs the writer on the cell lines (its input as its source file describes it) and waits for it;
// the file is replaced only by a complete workbook. Raises ErroPrx with the writer's own reason
// when it cannot start, fails or takes too long.
void GravarXlsx(const QString &arquivo, const QStringList &linhas);

// A workbook of one sheet of text cells (rows and columns from 0).
class TPlanilhaXlsx
{
public:
    explicit TPlanilhaXlsx(const QString &aba) : m_aba(aba) {}
    void Largura(int coluna, double largura);
    void Texto(int linha, int coluna, const QString &texto);
    // The writer's input: the sheet, the widths, then the cells row by row.
    QStringList Linhas() const;
    void Salvar(const QString &arquivo) const { GravarXlsx(arquivo, Linhas()); }

private:
    QString m_aba;
    QMap<int, double> m_larguras;
    QMap<QPair<int, int>, QString> m_textos;
};
