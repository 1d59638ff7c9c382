/*
 * Cuts Portaria 671 AFD lines into punch (types 3 and 7) and type-5 records, using one column
 * table per record type. A generic cutter applies a table to a line. The same tables also give the
 * record widths, the CPF end columns and the date column, so those figures always match the
 * cutting. PercorrerAFD671 reads the file line by line through TLeitorLinhas and hands each line
 * to the visitor's callbacks according to the character in column 10. The list readers are built
 * on that walk and keep only the records.
 */
#include "collection/afd671.h"

#include "collection/leitorlinhas.h"

namespace {

// Blanks and control characters removed at both ends.
QString Aparar(QStringView t)
{
    // Any code unit up to 0x20 counts as blank, so spaces, tabs, CR and LF are all stripped: "
    // 12\r" gives "12".
    qsizetype a = 0, b = t.size();
    while (a < b && t.at(a).unicode() <= 0x20)
        ++a;
    while (b > a && t.at(b - 1).unicode() <= 0x20)
        --b;
    return t.mid(a, b - a).toString();
}

// One field of a record: where it stands on the line and whether it is trimmed.
template <class R>
struct Campo671
{
    // A pointer to member lets one table type describe any record struct.
    QString R::*campo;
    int inicio; // column, from 1
    int largura;
    bool aparado = true;
};

// The columns run without gaps: NSR 1-9, type 10, date 11-34, CPF 35-46, CRC 47-50.
const Campo671<TMarcacao671> kMarcacao671[] = {
    {&TMarcacao671::NSR, 1, 9},       {&TMarcacao671::Tipo, 10, 1, false}, {&TMarcacao671::DataHoraISO, 11, 24},
    {&TMarcacao671::CPF, 35, 12},     {&TMarcacao671::CRC, 47, 4},
};

const Campo671<TRegistro5_671> kRegistro5_671[] = {
    {&TRegistro5_671::NSR, 1, 9},
    {&TRegistro5_671::Tipo, 10, 1, false},
    {&TRegistro5_671::DataHoraISO, 11, 24},
    {&TRegistro5_671::Operacao, 35, 1},
    {&TRegistro5_671::CPF, 36, 12},
    {&TRegistro5_671::Nome, 48, 52, false},
    {&TRegistro5_671::DemaisDados, 100, 4, false},
    {&TRegistro5_671::CPFResponsavel, 104, 11},
};

template <class R, std::size_t N>
void Cortar(const QString &linha, R &r, const Campo671<R> (&campos)[N])
{
    for (const Campo671<R> &c : campos) {
        // The start is clamped to the line length and mid clips the width, so a short line gives
        // partial or empty fields. For a 40-character line, CPF gets columns 35-40 and CRC (start
        // 46, clamped to 40) gets "".
        const QStringView t = QStringView(linha).mid(qMin<qsizetype>(c.inicio - 1, linha.size()), c.largura);
        r.*c.campo = c.aparado ? Aparar(t) : t.toString();
    }
}

template <class R, std::size_t N>
constexpr int Largura(const Campo671<R> (&campos)[N])
{
    // This is the greatest end column in the table, not a sum of the widths; for punches CRC gives
    // 46 + 4 = 50.
    int fim = 0;
    for (const Campo671<R> &c : campos)
        fim = qMax(fim, c.inicio - 1 + c.largura);
    return fim;
}

// Last column of one field of the table.
template <class R, std::size_t N>
int Fim(const Campo671<R> (&campos)[N], QString R::*campo)
{
    for (const Campo671<R> &c : campos)
        if (c.campo == campo)
            return c.inicio - 1 + c.largura;
    // A field that is not in the table gives 0.
    return 0;
}

} // namespace

void CortarMarcacao671(const QString &linha, TMarcacao671 &r)
{
    Cortar(linha, r, kMarcacao671);
}

void CortarRegistro5_671(const QString &linha, TRegistro5_671 &r)
{
    Cortar(linha, r, kRegistro5_671);
}

int LarguraMarcacao671()
{
    return Largura(kMarcacao671);
}

int LarguraRegistro5_671()
{
    return Largura(kRegistro5_671);
}

int FimCPFMarcacao671()
{
    return Fim(kMarcacao671, &TMarcacao671::CPF);
}

int FimCPFRegistro5_671()
{
    return Fim(kRegistro5_671, &TRegistro5_671::CPF);
}

int InicioDataHora671()
{
    // Index 2 is the DataHoraISO entry, so this returns 11; reordering the table changes the
    // result.
    return kMarcacao671[2].inicio;
}

QStringList LerArquivoAFD671(const QString &Arquivo)
{
    QStringList linhas;
    TLeitorLinhas leitor(Arquivo, kLimiteLinhaAFD);
    QString l;
    while (leitor.Proxima(l))
        linhas.append(l);
    return linhas;
}

void PercorrerAFD671(const QString &Arquivo, const TVisitanteAFD671 &v)
{
    // No record reaches past its first columns: a line without a line break is not held whole.
    TLeitorLinhas leitor(Arquivo, kLimiteLinhaAFD);
    QString l;
    TMarcacao671 m;
    TRegistro5_671 r5;
    while (leitor.Proxima(l)) {
        // A line shorter than 10 has no type column and is skipped. Types outside 2-7, and types
        // whose callback is empty, fall through all branches.
        if (l.size() < 10)
            continue;
        const QChar tipo = l.at(9);
        if ((tipo == u'3' || tipo == u'7') && v.Marcacao) {
            // m and r5 are reused for every line; Cortar rewrites every field each time, so no
            // value carries over from an earlier line.
            CortarMarcacao671(l, m);
            v.Marcacao(m, leitor.NumeroLinha());
        } else if (tipo == u'5' && v.Registro5) {
            CortarRegistro5_671(l, r5);
            v.Registro5(r5, leitor.NumeroLinha());
        } else if ((tipo == u'2' || tipo == u'4' || tipo == u'6') && v.Outro) {
            v.Outro(QStringView(l).left(9), tipo, leitor.NumeroLinha());
        }
    }
}

std::unique_ptr<TMarcacao671List> LerAFD671Marcacoes(const QString &Arquivo)
{
    auto lista = std::make_unique<TMarcacao671List>();
    // Only the Marcacao callback is set; each record is copied into a new list entry because the
    // walker reuses its record.
    PercorrerAFD671(Arquivo, {[&](const TMarcacao671 &m, qint64) { *lista->New() = m; }, {}});
    return lista;
}

std::unique_ptr<TRegistro5_671List> LerAFD671Registro5(const QString &Arquivo)
{
    auto lista = std::make_unique<TRegistro5_671List>();
    PercorrerAFD671(Arquivo, {{}, [&](const TRegistro5_671 &r, qint64) { *lista->New() = r; }});
    return lista;
}
