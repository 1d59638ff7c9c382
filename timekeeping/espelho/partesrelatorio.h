#pragma once
// Pieces shared by the time-sheet reports: the employer's block, the page footer, framed
// cells, and reading a data set into rows in memory.
#include "core/relatorio/relatorio.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DataSet;
class QSqlQuery;

namespace espelho {

inline const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// The employer of the company database as one row: razaosocial, nomefantasia, cnpjcpf and
// endereco (street, number, district, city/UF and CEP in one line). Empty texts without one.
std::shared_ptr<rel::FonteLinhas> FonteEmitente(const QSqlDatabase &db);

// The employer's block with the report title on its right (height 62), in band b from y.
void BlocoEmitente(rel::Banda &b, double y, double largura, const QString &titulo, const QString &subtitulo);

// A box of one line whose fixed text is too wide for it gets a smaller font (down to minimo
// points) rather than losing its end.
void CaberNaLinha(rel::Caixa &c, double minimo = 6);

// A signature caption under its line: the name over the caption, from the box's top (so two
// captions side by side stand level), a long name on up to three lines in a smaller font.
rel::Caixa &Assinatura(rel::Banda &b, double x, double y, double largura, const QString &texto, const QString &nome);

// "Emitido em ... " on the left and "Página n de m" on the right of every page.
void RodapePadrao(rel::Relatorio &r);

// A label over its value in a framed cell (two lines); the value box is returned.
rel::Caixa &CelulaTotal(rel::Banda &b, double x, double y, double largura, const QString &rotulo,
                        const QString &valor, const QString &nomeValor = QString());

// The visible rows of a data set as rows in memory, with these extra columns (strings) filled
// by extras(row) for each row. The report then no longer depends on the data set.
struct LinhasCopiadas {
    QList<Field> campos;
    QVector<QVariantList> linhas;
    int indice(const QString &nome) const;
    QString texto(int linha, const QString &nome) const;
};
LinhasCopiadas CopiarLinhas(const DataSet &ds);
void AcrescentarColuna(LinhasCopiadas &l, const QString &nome, const QStringList &valores);

// A week's schedule in one line ("Seg a Sex 08:00-12:00 13:00-17:00; Sáb 08:00-12:00; Dom
// Folga") from the weekday columns domingoent1 .. sabadosai4 that valor gives.
QString TextoHorarioSemana(const std::function<QString(const QString &coluna)> &valor);

// The rows of an executed query, in memory.
LinhasCopiadas LerConsulta(QSqlQuery &q);


} // namespace espelho
