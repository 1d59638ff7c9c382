/*
 * Builds the time-sheet report for one employee's period from the calculated day rows. The chosen
 * model gives a layout of columns and rules, and the rows get extra computed columns: day note,
 * observation, week key and week sums. The header, day table, totals, optional week groups and
 * footer are then laid out as named boxes. AplicarRegras shows, hides, moves or rebinds those
 * boxes by name from the options and the employee kind, so it must run after every builder. Data
 * reaches the boxes through the Emitente, Funcionario and Totais sources, the day rows, and
 * variables such as INICIAL, FINAL, ANTERIOR and valor1.
 */
#include "timekeeping/espelho/espelhoponto.h"

#include "core/base/erros.h"
#include "core/base/relogio.h"
#include "core/dados/consultasql.h"
#include "core/dados/dataset.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/engine/tipos.h"
#include "timekeeping/espelho/partesrelatorio.h"

#include <QSqlQuery>

namespace espelho {

using namespace rel;

namespace {

// A time counts as blank when HoraEmBranco says so or when it is empty after trimming. It is used
// for punches and, in MontarEspelho, for the worked total.
bool Branco(const QString &t)
{
    return HoraEmBranco(t) || t.trimmed().isEmpty();
}

// One column of the day table.
struct Coluna {
    // MontarTabela also checks for "lblobs" here to pick the one value box that wraps.
    QString nomeCabecalho; // header label's name (rules refer to some)
    QString titulo;
    // MontarSemanas looks a column up by this name to place a week sum under it.
    QString nome;          // value box's name
    // The field expression of the value box, such as "[ponto1]"; AplicarRegras may rebind some of
    // these later.
    QString texto;
    // The left edge and width, shared by the header label and the value box.
    double x = 0;
    double largura = 0;
    // LayoutDe leaves every column centred except the observation, the last one added, which it
    // aligns left.
    Alinhamento alinhamento = Alinhamento::Centro;
};

// The geometry of one sheet model as LayoutDe fills it; MontarTabela and MontarSemanas only read
// it.
struct Layout {
    bool paisagem = false;
    // The number of punch columns shown; AcrescentarCalculadas moves punches past this count into
    // the observation.
    int pontos = 4;
    // The row font and the header font; the eight-punch model lowers them to 7.5 and 6.5.
    double fonte = 8;
    double fonteCabecalho = 7.5;
    // The punch area, pontos × larguraPonto wide, ends where the load column begins. On the new
    // sheet 98 + 4 × 45 = 278; on the eight-punch sheet 90 + 8 × 34 = 362.
    double xPontos = 0, larguraPonto = 0;
    // In adding order: date, day, punches, load, normal, night, total, extra, absence, bank,
    // observation.
    QVector<Coluna> colunas;
    // Vertical rules of the header and of the day rows: x and the name of each (empty for most).
    QVector<QPair<double, QString>> regrasCabecalho, regrasDados;
    // MontarTabela hides each of these on a day whose first punch is blank.
    QVector<double> regrasPontos; // between punch columns: not across a day's note
};

// The schedule the sheet's days are under, as one line; when it changes within the period,
// a line for each run of days under one schedule, with its first and last dates.
QString TextoHorario(const LinhasCopiadas &l)
{
    // No rows, or rows without the weekly schedule columns (checked through the Monday first
    // entry), give no text.
    if (l.linhas.isEmpty() || l.indice(QStringLiteral("segundaent1")) < 0)
        return {};
    // A run of consecutive days sharing one schedule text, with its first and last date.
    struct Trecho {
        QString texto;
        QDate de, ate;
    };
    QVector<Trecho> trechos;
    const int iData = l.indice(QStringLiteral("data"));
    // The text is made again only where the day's schedule changes: a month has one or two.
    const int iCodigo = l.indice(QStringLiteral("codhorariodia"));
    for (int r = 0; r < l.linhas.size(); ++r) {
        const QDate data = iData >= 0 ? l.linhas.at(r).value(iData).toDate() : QDate();
        // A row with the same schedule code as the previous row only moves the run's end. Without
        // a code column, every row has its text made.
        if (r > 0 && iCodigo >= 0 && l.linhas.at(r).value(iCodigo) == l.linhas.at(r - 1).value(iCodigo)) {
            trechos.last().ate = data;
            continue;
        }
        // A day without a schedule in force names none.
        const QString texto = iCodigo >= 0 && l.linhas.at(r).value(iCodigo).isNull()
                                  ? kSemHorarioEmVigor
                                  : TextoHorarioSemana([&l, r](const QString &coluna) { return l.texto(r, coluna); });
        // Different codes can still give the same text, and such a day extends the current run. A
        // later return to an earlier schedule starts a new run, since only the last run is
        // compared.
        if (trechos.isEmpty() || trechos.last().texto != texto)
            trechos.append({texto, data, data});
        else
            trechos.last().ate = data;
    }
    // One run gives the text alone, without dates. Several runs give one line each, as "text
    // (first a last)", with both dates in FormatoData.
    if (trechos.size() == 1)
        return trechos.first().texto;
    QStringList linhas;
    for (const Trecho &t : std::as_const(trechos))
        linhas << QStringLiteral("%1 (%2 a %3)").arg(t.texto, t.de.toString(FormatoData), t.ate.toString(FormatoData));
    return linhas.join(QLatin1Char('\n'));
}

// The row that holds the period totals: the latest one with totals written, else the last.
int LinhaTotais(const LinhasCopiadas &l)
{
    // Scans backwards so the latest row with a normal-hours or bank total wins. With none, it
    // returns the last row; with no rows, it returns -1, which MontarEspelho checks.
    for (int r = l.linhas.size() - 1; r >= 0; --r)
        if (!l.texto(r, QStringLiteral("httotal")).trimmed().isEmpty() ||
            !l.texto(r, QStringLiteral("bhtotal")).trimmed().isEmpty())
            return r;
    return l.linhas.size() - 1;
}

// Columns every sheet adds to the rows: the note over the punch area of a day without punches,
// the observation of a day with punches (and punches the template has no column for), the
// week and the week's sums.
void AcrescentarCalculadas(LinhasCopiadas &l, int pontosModelo, bool manterFE)
{
    // Each list gets exactly one entry per row, so AcrescentarColuna receives n values for each
    // column.
    QStringList nota, obs, semana, sch, sht, shn, sex, sfa, sbh, stot;
    const int n = l.linhas.size();
    // With absences and overtime kept, the week sums read the day's own figures. These are the
    // same columns AplicarRegras binds the day boxes to.
    const QString colEx = manterFE ? QStringLiteral("extraunico") : QStringLiteral("ex");
    const QString colFa = manterFE ? QStringLiteral("faltaunica") : QStringLiteral("fa");
    const int iData = l.indice(QStringLiteral("data"));
    for (int r = 0; r < n; ++r) {
        const QString ff = l.texto(r, QStringLiteral("feriasferiado")).trimmed();
        // A day counts as without punches when its first punch is blank.
        const bool semPontos = Branco(l.texto(r, QStringLiteral("ponto1")));
        const bool semCarga = SomaHorasMinutos(l.texto(r, QStringLiteral("ch"))) == 0;
        // For a day without punches, the note is the vacation or holiday text if any. Otherwise it
        // is "Folga" when the load sums to zero minutes, and otherwise empty, which leaves room
        // for the FALTA box. A day with punches has no note.
        nota << (semPontos ? (!ff.isEmpty() ? ff : semCarga ? QStringLiteral("Folga") : QString()) : QString());
        QStringList demais;
        // Punches past the template's count, up to the tenth, go to the observation. On the new
        // sheet that is ponto5 to ponto10; on the eight-punch sheet, ponto9 and ponto10.
        for (int p = pontosModelo + 1; p <= 10; ++p) {
            const QString t = l.texto(r, QStringLiteral("ponto") + QString::number(p)).trimmed();
            if (!Branco(t))
                demais << t;
        }
        QStringList o;
        // On a day with punches, the vacation or holiday text goes to the observation instead of
        // the note.
        if (!semPontos && !ff.isEmpty())
            o << ff;
        if (!demais.isEmpty())
            o << QStringLiteral("Outras marcações: ") + demais.join(QLatin1Char(' '));
        // The parts are joined with " - ", giving an empty string when there is none.
        obs << o.join(QStringLiteral(" - "));
        const QDate d = iData >= 0 ? l.linhas.at(r).value(iData).toDate() : QDate();
        // The week key is the Sunday that starts the date's week. dayOfWeek runs from 1 (Monday)
        // to 7 (Sunday), so % 7 makes Sunday 0. A Wednesday (3) goes back 3 days, and a Sunday
        // stays put. Rows without a valid date get an empty key.
        semana << (d.isValid() ? d.addDays(-(d.dayOfWeek() % 7)).toString(Qt::ISODate) : QString());
    }
    // Week sums, repeated on each row of the week: the week's footer shows its last row's.
    for (int r = 0; r < n;) {
        // Finds the run of consecutive rows with the same key. Rows out of date order would split
        // a week into several runs, and consecutive rows without a date form one run.
        int fim = r;
        while (fim + 1 < n && semana.at(fim + 1) == semana.at(r))
            ++fim;
        // Every sum starts at 00:00, and each row's value is added through SomaHoras.
        QString ch = QStringLiteral("00:00"), ht = ch, hn = ch, ex = ch, fa = ch, bh = ch, tot = ch;
        for (int k = r; k <= fim; ++k) {
            ch = SomaHoras(ch, l.texto(k, QStringLiteral("ch")));
            ht = SomaHoras(ht, l.texto(k, QStringLiteral("ht")));
            hn = SomaHoras(hn, l.texto(k, QStringLiteral("hn")));
            ex = SomaHoras(ex, l.texto(k, colEx));
            fa = SomaHoras(fa, l.texto(k, colFa));
            bh = SomaHoras(bh, l.texto(k, QStringLiteral("bh")));
            tot = SomaHoras(tot, l.texto(k, QStringLiteral("horastotais")));
        }
        // The key is turned back into a date; an empty key gives an invalid date and so an empty
        // title.
        const QDate inicio = QDate::fromString(semana.at(r), Qt::ISODate);
        const QString titulo = inicio.isValid() ? QStringLiteral("Semana de %1 a %2")
                                                      .arg(inicio.toString(FormatoData), inicio.addDays(6).toString(FormatoData))
                                                : QString();
        for (int k = r; k <= fim; ++k) {
            // The key becomes "key|title", which keeps distinct weeks distinct for the group while
            // carrying the title. Sums are appended once per row, so every list stays aligned with
            // the rows.
            semana[k] = semana.at(k).isEmpty() ? QString() : semana.at(k) + QLatin1Char('|') + titulo;
            sch << ch;
            sht << ht;
            shn << hn;
            sex << ex;
            sfa << fa;
            sbh << bh;
            stot << tot;
        }
        // Resumes after the run; fim is never below r, so the loop always advances.
        r = fim + 1;
    }
    QStringList tituloSemana;
    for (const QString &s : std::as_const(semana))
        tituloSemana << s.section(QLatin1Char('|'), 1);
    // The names appended here are the fields the table, week group and footer refer to, such as
    // [notadia], [titulosemana] and [semch].
    AcrescentarColuna(l, QStringLiteral("notadia"), nota);
    AcrescentarColuna(l, QStringLiteral("obsdia"), obs);
    AcrescentarColuna(l, QStringLiteral("semana"), semana);
    AcrescentarColuna(l, QStringLiteral("titulosemana"), tituloSemana);
    AcrescentarColuna(l, QStringLiteral("semch"), sch);
    AcrescentarColuna(l, QStringLiteral("semht"), sht);
    AcrescentarColuna(l, QStringLiteral("semhn"), shn);
    AcrescentarColuna(l, QStringLiteral("semex"), sex);
    AcrescentarColuna(l, QStringLiteral("semfa"), sfa);
    AcrescentarColuna(l, QStringLiteral("sembh"), sbh);
    AcrescentarColuna(l, QStringLiteral("semtotal"), stot);
}

// Places each column for the model and lists the vertical rules. Each model's x values are fixed,
// and most widths are the next column's x minus the column's own.
Layout LayoutDe(ModeloEspelho modelo)
{
    Layout lay;
    const QStringList titulosPonto = {QStringLiteral("Entrada"), QStringLiteral("Saída")};
    // Each column starts centred; only the last one added, the observation, is changed afterwards.
    auto col = [&lay](const QString &cab, const QString &titulo, const QString &nome, const QString &texto, double x,
                      double w) { lay.colunas.append({cab, titulo, nome, texto, x, w, Alinhamento::Centro}); };
    // x of: data, dia, first punch, CH, HT, HN, EX, FA, BH, OBS, end; and the punch width.
    double xCh = 0, xHt = 0, xHn = 0, xEx = 0, xFa = 0, xBh = 0, xObs = 0, fim = 0, xTot = 0, wTot = 0;
    double wData = 58, wDia = 28;
    switch (modelo) {
    case ModeloEspelho::Novo:
        lay.pontos = 4;
        wData = 68, wDia = 30; // a date and "Dom" whole at the row's font
        lay.xPontos = 98;
        lay.larguraPonto = 45;
        // The hour columns as wide as their caption ("Noturnas"), so that the notes hold the long
        // words of everyday justifications at 7 points ("RESPONSABILIDADE"); the bank column, as
        // on the eight-punch sheet, still holds "-120:45".
        xCh = 278, xHt = 334, xHn = 390, xEx = 446, xFa = 502, xBh = 558, xObs = 604, fim = 718;
        // The total column spans the normal and night columns, from 334 to 446, so it is 112 wide.
        // AplicarRegras shows either it or those two.
        xTot = xHt, wTot = xEx - xHt;
        break;
    case ModeloEspelho::OitoPontos:
        lay.pontos = 8;
        lay.fonte = 7.5;
        lay.fonteCabecalho = 6.5;
        wData = 62, wDia = 28;
        lay.xPontos = 90;
        lay.larguraPonto = 34; // "23:59" at the row's font, the room left to the notes
        xCh = 362, xHt = 403, xHn = 446, xEx = 489, xFa = 529, xBh = 568, xObs = 612, fim = 718;
        // Here the total runs from 403 to 489, so it is 86 wide.
        xTot = xHt, wTot = xEx - xHt;
        break;
    case ModeloEspelho::Semanal:
        lay.paisagem = true;
        lay.pontos = 4;
        wData = 68, wDia = 30;
        lay.xPontos = 98;
        lay.larguraPonto = 51;
        // The total column sits before the notes, which take its room when it is hidden.
        xCh = 302, xHt = 362, xHn = 422, xEx = 482, xFa = 542, xBh = 602, xTot = 667, wTot = 70, xObs = 737,
        fim = 1047;
        break;
    }
    // The day column starts at wData, so in every model the date and day columns end where the
    // punches begin: 68 + 30 = 98 and 62 + 28 = 90.
    col(QStringLiteral("lbldata"), QStringLiteral("Data"), QStringLiteral("frxdbApuracaodata"), QStringLiteral("[data]"), 0, wData);
    col(QStringLiteral("lbldia"), QStringLiteral("Dia"), QStringLiteral("frxdbApuracaodia"), QStringLiteral("[dia]"), wData, wDia);
    // Above four punches the titles are abbreviated. p % 2 alternates entry and exit, so punch 1
    // is an entry and punch 2 an exit.
    const QStringList titulos = lay.pontos > 4 ? QStringList{QStringLiteral("Ent."), QStringLiteral("Saí.")} : titulosPonto;
    for (int p = 0; p < lay.pontos; ++p)
        col(QStringLiteral("lblponto%1").arg(p + 1), titulos.at(p % 2),
            QStringLiteral("frxdbApuracaoponto%1").arg(p + 1), QStringLiteral("[ponto%1]").arg(p + 1),
            lay.xPontos + p * lay.larguraPonto, lay.larguraPonto);
    // The load column ends where normal hours begin, as its width is the next x minus its own.
    col(QStringLiteral("lblch"), QStringLiteral("Carga"), QStringLiteral("frxdbApuracaoch"), QStringLiteral("[ch]"), xCh, xHt - xCh);
    col(QStringLiteral("ht"), QStringLiteral("Normais"), QStringLiteral("frxdbApuracaoht"), QStringLiteral("[ht]"), xHt, xHn - xHt);
    col(QStringLiteral("hn"), lay.pontos > 4 ? QStringLiteral("Notur.") : QStringLiteral("Noturnas"),
        QStringLiteral("frxdbApuracaohn"), QStringLiteral("[hn]"), xHn, xEx - xHn);
    col(QStringLiteral("lbltotal"), QStringLiteral("Horas Totais"), QStringLiteral("frxdbApuracaohorastotais"),
        QStringLiteral("[horastotais]"), xTot, wTot);
    col(QStringLiteral("lblex"), QStringLiteral("Extras"), QStringLiteral("frxdbApuracaoex"), QStringLiteral("[ex]"), xEx, xFa - xEx);
    col(QStringLiteral("lblfa"), QStringLiteral("Faltas"), QStringLiteral("frxdbApuracaofa"), QStringLiteral("[fa]"), xFa, xBh - xFa);
    // In the weekly model the bank column ends at the total column, 667 − 602 = 65 wide. Elsewhere
    // it ends at the observation: 604 − 558 = 46 on the new sheet.
    col(QStringLiteral("lblbh"), QStringLiteral("B. Horas"), QStringLiteral("frxdbApuracaobh"), QStringLiteral("[bh]"), xBh,
        (modelo == ModeloEspelho::Semanal ? xTot : xObs) - xBh);
    col(QStringLiteral("lblobs"), QStringLiteral("Observação"), QStringLiteral("frxdbApuracaoobs"), QStringLiteral("[obsdia]"), xObs,
        fim - xObs);
    // The observation is the last column added, so this is the box aligned left.
    lay.colunas.last().alinhamento = Alinhamento::Esquerda;

    // These rules sit at the day column's left and right edges; the second is also the first
    // punch's left edge.
    QVector<double> xs = {wData, wData + wDia};
    // The rules between punches start from the second punch. In the header they are plain rules;
    // for the rows they are kept apart so they can hide on days without punches.
    for (int p = 1; p < lay.pontos; ++p) {
        lay.regrasCabecalho.append({lay.xPontos + p * lay.larguraPonto, QString()});
        lay.regrasPontos << lay.xPontos + p * lay.larguraPonto;
    }
    // These rules are drawn in every model and left unnamed, so no option touches them.
    xs << xCh << xHt << xEx << xFa;
    // The weekly model keeps its normal/night rule and the total's left rule fixed, since its
    // total has its own column. The other models rule the observation's left edge here instead.
    if (modelo == ModeloEspelho::Semanal)
        xs << xHn << xTot;
    else
        xs << xObs;
    for (double x : std::as_const(xs)) {
        lay.regrasCabecalho.append({x, QString()});
        lay.regrasDados.append({x, QString()});
    }
    // These named rules are the ones AplicarRegras hides or moves, looking them up by these names.
    if (modelo != ModeloEspelho::Semanal) {
        // The rule between normal and night hours goes when one total column takes their place.
        lay.regrasCabecalho.append({xHn, QStringLiteral("linha1")});
        lay.regrasDados.append({xHn, QStringLiteral("linha2")});
        lay.regrasCabecalho.append({xBh, QStringLiteral("line39cab")});
        lay.regrasDados.append({xBh, QStringLiteral("line39")});
    } else {
        lay.regrasCabecalho.append({xBh, QString()});
        lay.regrasDados.append({xBh, QString()});
        // regraobs and regraobscab are hidden when the observation takes over the total's room.
        lay.regrasCabecalho.append({xObs, QStringLiteral("regraobscab")});
        lay.regrasDados.append({xObs, QStringLiteral("regraobs")});
    }
    return lay;
}

// Which day rows show "FALTA": a day with load, no punch and nothing that explains it, once it
// has come (a day after the sheet is printed lacks nothing yet).
bool DiaDeFalta(const Contexto &c)
{
    // FALTA and the day note never both show: the note needs zero load or a vacation/holiday text,
    // and FALTA needs neither. A punchless day with load that has not yet closed shows neither.
    return Branco(c.Texto(QStringLiteral("ponto1"))) && SomaHorasMinutos(c.Texto(QStringLiteral("ch"))) != 0 &&
           c.Texto(QStringLiteral("feriasferiado")).trimmed().isEmpty()
           && DiaEncerrado(c.Valor(QStringLiteral("data")).toDate());
}

void MontarCabecalho(Relatorio &r, ModeloEspelho modelo)
{
    // The header band is 158 high: the issuer block above y 68, then a framed box 90 high, and 68
    // + 90 = 158.
    const double w = r.LarguraUtil();
    Banda &cp = r.cabecalhoPagina;
    cp.altura = 158;
    // The title is sized for the box with its whole text.
    BlocoEmitente(cp, 0, w,
                  modelo == ModeloEspelho::Semanal ? QStringLiteral("ESPELHO DE PONTO SEMANAL") : QStringLiteral("ESPELHO DE PONTO"),
                  QStringLiteral("Período: [INICIAL] a [FINAL]"));

    const double y = 68;
    Caixa &quadro = cp.Texto(0, y, w, 90, QString());
    quadro.bordas = BordaTodas;
    quadro.ajuste = AjusteAltura::AteBaseDaBanda; // around a schedule that took more lines
    // Names as long as the registers hold go on two lines in a smaller font, never cut.
    const auto campo = [&cp](double x, double yy, double largura, const QString &texto, const QString &nome = QString()) {
        Caixa &c = cp.Texto(x, yy, largura, 20, texto);
        c.nome = nome;
        c.reduzirAte = 6;
        return &c;
    };
    // There are three field columns: from 6 to 58% of the width, on to 80%, and on to 4 short of
    // the end.
    const double c2 = w * 0.58, c3 = w * 0.80;
    // The field rows are 20 apart, at y + 2, y + 22, y + 42 and y + 62.
    campo(6, y + 2, c2 - 12, QStringLiteral("Funcionário: <b>[Funcionario.nome]</b>"), QStringLiteral("funcionario"));
    campo(c2, y + 2, c3 - c2, QStringLiteral("Matrícula: <b>[Funcionario.matricula]</b>"), QStringLiteral("matricula"));
    campo(c3, y + 2, w - c3 - 4, QStringLiteral("Admissão: [Funcionario.dataadmissao]"), QStringLiteral("admissao"));
    campo(6, y + 22, c2 - 12, QStringLiteral("Cargo: [Funcionario.cargo]"), QStringLiteral("cargo"));
    // The document label comes from the Funcionario source, which FonteFuncionario fills from the
    // identification.
    campo(c2, y + 22, c3 - c2, QStringLiteral("[Funcionario.documento]: [Funcionario.pis]"), QStringLiteral("pis"));
    campo(c3, y + 22, w - c3 - 4, QStringLiteral("CTPS: [Funcionario.ctps]"), QStringLiteral("ctps"));
    campo(6, y + 42, c2 - 12, QStringLiteral("Departamento: [Funcionario.departamento]"), QStringLiteral("departamento"));
    campo(c2, y + 42, w - c2 - 4, QStringLiteral("Identificação: [Funcionario.identificacao]"), QStringLiteral("identificacao"));
    // A week whose every day differs: on more lines, the frame growing, never below 7 points.
    Caixa *h = campo(6, y + 62, w - 12, QStringLiteral("Horário: [Funcionario.horario]"), QStringLiteral("horario"));
    // The schedule box starts 27 high, top-aligned at 8 points, and grows with its text. The frame
    // stretches to the band's base to follow it.
    h->altura = 27;
    h->reduzirAte = 7;
    h->fonte.tamanho = 8;
    h->alinhamentoVertical = AlinhamentoVertical::Topo;
    h->ajuste = AjusteAltura::Crescer;
    cp.Filha(4); // the space above the day table
}

void MontarTabela(Relatorio &r, const Layout &lay)
{
    const double w = r.LarguraUtil();
    const QColor cabecalho(0xE4, 0xE8, 0xEC);
    Banda &cd = r.cabecalhoDados;
    // The header row is a filled, bordered box over the full width, then one bold title per
    // column, kept on one line.
    cd.altura = 20;
    Caixa &fundo = cd.Texto(0, 0, w, 20, QString());
    fundo.fundo = cabecalho;
    fundo.bordas = BordaTodas;
    for (const Coluna &c : lay.colunas) {
        Caixa &t = cd.Texto(c.x, 0, c.largura, 20, c.titulo);
        t.nome = c.nomeCabecalho;
        t.fonte.tamanho = lay.fonteCabecalho;
        t.fonte.negrito = true;
        t.alinhamento = Alinhamento::Centro;
        t.quebraLinha = false;
        CaberNaLinha(t, 5.5);
    }
    // Header rules span the full 20 of the header; the named ones are those AplicarRegras looks
    // up.
    for (const auto &[x, nome] : lay.regrasCabecalho)
        cd.Linha(x, 0, x, 20, 0.6).nome = nome;

    Banda &d = r.dados;
    // Day rows are 15 high with zebra shading; boxes set to grow can make a row taller.
    d.altura = 15;
    d.corZebra = QColor(0xF0, 0xF0, 0xF0);
    for (const Coluna &c : lay.colunas) {
        Caixa &v = d.Texto(c.x, 0, c.largura, 15, c.texto);
        v.nome = c.nome;
        v.fonte.tamanho = lay.fonte;
        v.alinhamento = c.alinhamento;
        // Only the observation wraps and grows, at one point below the row font but never under 7.
        // A row font of 8 gives 7, and 7.5 gives 7 as well.
        v.quebraLinha = c.nomeCabecalho == QStringLiteral("lblobs");
        if (v.quebraLinha) {
            v.ajuste = AjusteAltura::Crescer;
            v.fonte.tamanho = qMax(7.0, lay.fonte - 1);
        }
    }
    // The note and "FALTA" lie over the punch columns of a day without punches.
    const double larguraPontos = lay.pontos * lay.larguraPonto;
    // The note covers all punch columns: 4 × 45 = 180 on the new sheet, and 8 × 34 = 272 on the
    // eight-punch one.
    Caixa &nota = d.Texto(lay.xPontos, 0, larguraPontos, 15, QStringLiteral("[notadia]"));
    nota.nome = QStringLiteral("notadia");
    nota.alinhamento = Alinhamento::Centro;
    // A long holiday or justification: a little smaller, then on more lines, the row growing.
    nota.reduzirAte = 7;
    nota.ajuste = AjusteAltura::Crescer;
    nota.fonte.tamanho = lay.fonte;
    nota.fonte.italico = true;
    nota.fonte.cor = QColor(0x30, 0x30, 0x80);
    // The note is shown only when its text for the day is not empty.
    nota.aoImprimir = [](const Contexto &, EstadoCaixa &e) { e.visivel = !e.texto.isEmpty(); };
    // FALTA covers the same area as the note and is shown through DiaDeFalta. AplicarRegras may
    // hide it altogether through the name falta.
    Caixa &falta = d.Texto(lay.xPontos, 0, larguraPontos, 15, QStringLiteral("FALTA"));
    falta.nome = QStringLiteral("falta");
    falta.alinhamento = Alinhamento::Centro;
    falta.fonte.tamanho = lay.fonte;
    falta.fonte.negrito = true;
    falta.fonte.cor = QColor(0xB0, 0x00, 0x00);
    falta.aoImprimir = [](const Contexto &c, EstadoCaixa &e) { e.visivel = DiaDeFalta(c); };
    // Rules stretch to the band's base so they follow a row grown by the note or the observation.
    for (const auto &[x, nome] : lay.regrasDados) {
        Caixa &l = d.Linha(x, 0, x, 15, 0.4);
        l.ajuste = AjusteAltura::AteBaseDaBanda;
        l.nome = nome;
        l.corBorda = QColor(0x90, 0x90, 0x90);
    }
    for (double x : lay.regrasPontos) {
        Caixa &l = d.Linha(x, 0, x, 15, 0.4);
        l.ajuste = AjusteAltura::AteBaseDaBanda;
        l.corBorda = QColor(0x90, 0x90, 0x90);
        // Hidden on a day whose first punch is blank, so the note or FALTA reads across the whole
        // punch area.
        l.aoImprimir = [](const Contexto &c, EstadoCaixa &e) { e.visivel = !Branco(c.Texto(QStringLiteral("ponto1"))); };
    }
    // These are the row's outer edges, at 0 and w.
    d.Linha(0, 0, 0, 15, 0.6).ajuste = AjusteAltura::AteBaseDaBanda;
    d.Linha(w, 0, w, 15, 0.6).ajuste = AjusteAltura::AteBaseDaBanda;
    // Under the row however much it grew.
    Caixa &base = d.Linha(0, 15, w, 15, 0.3);
    base.corBorda = QColor(0xB0, 0xB0, 0xB0);
    base.ajuste = AjusteAltura::NaBaseDaBanda;
}

void MontarSemanas(Relatorio &r, const Layout &lay)
{
    const double w = r.LarguraUtil();
    // Groups the day rows on the semana column, whose value changes with each week. The title and
    // sums come from columns AcrescentarCalculadas added, repeated on every row.
    Grupo &g = r.AdicionarGrupo(QStringLiteral("semana"));
    g.repetirCabecalho = true; // a week that goes on over a page says again which week it is
    g.cabecalho.altura = 16;
    Caixa &t = g.cabecalho.Texto(0, 0, w, 16, QStringLiteral("[titulosemana]"));
    t.nome = QStringLiteral("titulosemana");
    t.fonte.tamanho = 8;
    t.fonte.negrito = true;
    t.bordas = BordaEsquerda | BordaDireita | BordaBase;
    t.espessuraBorda = 0.6;
    t.fundo = QColor(0xF7, 0xF3, 0xE6);
    g.rodape.altura = 17;
    Caixa &fundo = g.rodape.Texto(0, 0, w, 17, QString());
    fundo.bordas = BordaTodas;
    fundo.espessuraBorda = 0.6;
    fundo.fundo = QColor(0xE9, 0xEC, 0xEF);
    // The label spans from the left edge to the end of the punch area, right aligned, so it sits
    // just before the load sum.
    Caixa &rot = g.rodape.Texto(0, 0, lay.xPontos + lay.pontos * lay.larguraPonto, 17, QStringLiteral("Total da semana"));
    rot.fonte.tamanho = 8;
    rot.fonte.negrito = true;
    rot.alinhamento = Alinhamento::Direita;
    // Each entry ties a table column's value-box name to a week-sum field and to the name of its
    // footer box.
    const struct {
        const char *coluna, *texto, *nome;
    } somas[] = {{"frxdbApuracaoch", "[semch]", "semanach"},  {"frxdbApuracaoht", "[semht]", "semanaht"},
                 {"frxdbApuracaohn", "[semhn]", "semanahn"},  {"frxdbApuracaohorastotais", "[semtotal]", "semanatotal"},
                 {"frxdbApuracaoex", "[semex]", "semanaex"},  {"frxdbApuracaofa", "[semfa]", "semanafa"},
                 {"frxdbApuracaobh", "[sembh]", "semanabh"}};
    // Each sum takes the x and width of the column whose value box has that name. LayoutDe builds
    // all these columns in every model, so each sum gets exactly one box. semanabh and semanatotal
    // are the names AplicarRegras uses.
    for (const auto &s : somas)
        for (const Coluna &c : lay.colunas)
            if (c.nome == QLatin1String(s.coluna)) {
                Caixa &v = g.rodape.Texto(c.x, 0, c.largura, 17, QString::fromLatin1(s.texto));
                v.nome = QString::fromLatin1(s.nome);
                v.fonte.tamanho = 8;
                v.fonte.negrito = true;
                v.alinhamento = Alinhamento::Centro;
            }
}

// The end of the sheet (the table's closing rule, the totals, the bank strip and the
// signatures) is the footer of a group that holds every day: when it does not fit after the last
// day, that day goes with it to the next page, and the employee never signs a page without days.
// It is the outermost group, so that a week's footer comes before it.
void MontarTotais(Relatorio &r, ModeloEspelho modelo)
{
    const double w = r.LarguraUtil();
    // Groups the rows on the employee code. Its footer opens with a band 2 high holding the
    // table's closing rule.
    Banda &fim = r.AdicionarGrupo(QStringLiteral("codrepfuncionario")).rodape;
    fim.altura = 2;
    fim.Linha(0, 0, w, 0, 0.6);
    // The totals form a child band 86 high: the title at 8, one row of cells at 24 and another at
    // 54.
    Banda &s = fim.Filha(86, QStringLiteral("totais"));
    Caixa &titulo = s.Texto(0, 8, w, 16, QStringLiteral("TOTAIS DO PERÍODO"));
    titulo.fonte.negrito = true;
    titulo.fonte.tamanho = 8.5;
    // There are four cells, each a quarter of the width. The last takes w − 3c, so the row ends
    // exactly at w.
    const double c = w / 4;
    CelulaTotal(s, 0, 24, c, QStringLiteral("Carga Horária"), QStringLiteral("[Totais.chtotal]"), QStringLiteral("totalch"));
    CelulaTotal(s, c, 24, c, QStringLiteral("Horas Normais"), QStringLiteral("[Totais.httotal]"), QStringLiteral("totalht"));
    CelulaTotal(s, 2 * c, 24, c, QStringLiteral("Horas Noturnas"), QStringLiteral("[Totais.hntotal]"), QStringLiteral("totalhn"));
    CelulaTotal(s, 3 * c, 24, w - 3 * c, QStringLiteral("Normais + Noturnas"), QStringLiteral("[Totais.hnmaisht]"),
                QStringLiteral("totalhnmaisht"));
    CelulaTotal(s, 0, 54, c, QStringLiteral("Horas Extras"), QStringLiteral("[Totais.extotal]"), QStringLiteral("totalex"));
    CelulaTotal(s, c, 54, c, QStringLiteral("Faltas"), QStringLiteral("[Totais.fatotal]"), QStringLiteral("totalfa"));
    CelulaTotal(s, 2 * c, 54, c, QStringLiteral("DSR"), QStringLiteral("[Totais.dsrtotal]"), QStringLiteral("totaldsr"));
    CelulaTotal(s, 3 * c, 54, w - 3 * c, QStringLiteral("Total + DSR"), QStringLiteral("[Totais.totalmaisdsr]"),
                QStringLiteral("totalmaisdsr"));
    // "Manter Faltas e Extras": read by the rules below, never printed.
    Caixa &manter = s.Texto(0, 0, 10, 10, QString());
    // AplicarRegras sets this hidden box's text to X or to empty.
    manter.nome = QStringLiteral("ManterFE");
    manter.visivel = false;

    // Overtime by kind, only when the parameter set gives them percentages.
    Banda &tipos = s.Filha(34, QStringLiteral("extrastipo"));
    // There are three cells; the last again takes the rest, w − 2 × c3.
    const double c3 = w / 3;
    for (int k = 1; k <= 3; ++k) {
        Caixa &v = CelulaTotal(tipos, (k - 1) * c3, 2, k == 3 ? w - 2 * c3 : c3,
                               QStringLiteral("Extras [Totais.porctipo%1]%").arg(k),
                               QStringLiteral("[Totais.extratipo%1]").arg(k), QStringLiteral("extratipo%1").arg(k));
        Q_UNUSED(v);
    }
    // The band is shown only when the absolute percentages of the three kinds add up to more than
    // zero, so a negative percentage also shows it.
    tipos.aoImprimir = [](const Contexto &ctx, EstadoBanda &e) {
        double p = 0;
        for (int k = 1; k <= 3; ++k)
            p += qAbs(ctx.Valor(QStringLiteral("Totais.porctipo%1").arg(k)).toDouble());
        e.visivel = p > 0;
    };

    // The bank strip is 56 high; AplicarRegras hides it when bank figures are not shown.
    Banda &bh = s.Filha(56, QStringLiteral("bancohoras"));
    Caixa &tbh = bh.Texto(0, 6, w, 16, QStringLiteral("BANCO DE HORAS"));
    tbh.fonte.negrito = true;
    tbh.fonte.tamanho = 8.5;
    // The weekly model adds a fifth cell for valor1, so each cell is w/5 instead of w/4. In either
    // case the last cell takes the remainder.
    const int n = modelo == ModeloEspelho::Semanal ? 5 : 4;
    const double cb = w / n;
    CelulaTotal(bh, 0, 22, cb, QStringLiteral("Saldo Anterior"), QStringLiteral("[ANTERIOR]"), QStringLiteral("anterior"));
    CelulaTotal(bh, cb, 22, cb, QStringLiteral("Saldo do Período"), QStringLiteral("[Totais.bhperiodo]"),
                QStringLiteral("frxdbApuracaobhperiodo"));
    CelulaTotal(bh, 2 * cb, 22, cb, QStringLiteral("Acerto em Folha"), QStringLiteral("[Totais.acertofolhapagamento]"),
                QStringLiteral("acertofolha"));
    // With four cells, this is the last one and takes w − 3cb.
    CelulaTotal(bh, 3 * cb, 22, n == 4 ? w - 3 * cb : cb, QStringLiteral("Saldo Final"), QStringLiteral("[Totais.bhtotal]"),
                QStringLiteral("frxdbApuracaobhtotal"));
    if (n == 5)
        CelulaTotal(bh, 4 * cb, 22, w - 4 * cb, QStringLiteral("Trabalhado - Carga"), QStringLiteral("[valor1]"),
                    QStringLiteral("valor1"));

    // The signatures band is 118 high: the declaration at 10, place and date at 40, and the
    // signature lines at 92 with the names just below.
    Banda &ass = s.Filha(118, QStringLiteral("assinaturas"));
    Caixa &decl = ass.Texto(0, 10, w, 28,
                            QStringLiteral("Reconheço a exatidão das marcações e dos totais deste espelho de ponto, "
                                           "referentes ao período de [INICIAL] a [FINAL]."));
    decl.fonte.tamanho = 8;
    decl.alinhamento = Alinhamento::Centro;
    Caixa &local = ass.Texto(0, 40, w, 16, QStringLiteral("Local e data: ______________________________, ____/____/________"));
    local.fonte.tamanho = 8;
    local.alinhamento = Alinhamento::Centro;
    // Each line is at most 300 long and stays 30 clear of the middle on each side. For w = 718,
    // min(300, 329) = 300, which gives lines from 20 to 320 and from 398 to 698.
    const double la = qMin(300.0, w / 2 - 30);
    ass.Linha(20, 92, 20 + la, 92, 0.6);
    ass.Linha(w - 20 - la, 92, w - 20, 92, 0.6);
    Assinatura(ass, 20, 94, la, QStringLiteral("[Funcionario.nome]\nAssinatura do Empregado"), QStringLiteral("assinaturaempregado"));
    Assinatura(ass, w - 20 - la, 94, la, QStringLiteral("[Emitente.razaosocial]\nAssinatura do Empregador"),
               QStringLiteral("assinaturaempregador"));
}

// Builds a one-row Funcionario source: the first day row's text fields, trimmed, the admission
// date formatted, the identification label and number, and the schedule text.
std::shared_ptr<FonteLinhas> FonteFuncionario(const LinhasCopiadas &l, const QSqlDatabase &db, const FolhaEspelho &folha)
{
    TIdentificacaoCabecalho id = IdentificacaoCabecalho(QString(), QString());
    // An identification given by the caller wins. Otherwise pis and cpf are read for the employee,
    // and with no row found the empty identification stays.
    if (folha.identificacao) {
        id = *folha.identificacao;
    } else {
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select pis, cpf from repfuncionario where codrepfuncionario = ?"),
                                       {folha.codrepfuncionario}, QStringLiteral("Não foi possível ler o funcionário"));
        if (q.next())
            id = IdentificacaoCabecalho(q.value(0).toString(), q.value(1).toString());
    }
    const auto t = [&l](const char *c) { return l.texto(0, QString::fromLatin1(c)).trimmed(); };
    const int iAdm = l.indice(QStringLiteral("dataadmissao"));
    // No rows, or no admission column, give an invalid date, which prints as empty.
    const QDate adm = l.linhas.isEmpty() || iAdm < 0 ? QDate() : l.linhas.first().value(iAdm).toDate();
    return std::make_shared<FonteLinhas>(
        QStringList{QStringLiteral("nome"), QStringLiteral("matricula"), QStringLiteral("dataadmissao"),
                    QStringLiteral("cargo"), QStringLiteral("departamento"), QStringLiteral("ctps"),
                    QStringLiteral("identificacao"), QStringLiteral("documento"), QStringLiteral("pis"),
                    QStringLiteral("horario")},
        QVector<QVariantList>{{t("nome"), t("matricula"), adm.isValid() ? adm.toString(FormatoData) : QString(),
                               t("cargo"), t("departamento"), t("ctps"), t("identificacao"), id.rotulo, id.numero,
                               TextoHorario(l)}});
}

// The rules of the sheet, as the settings and the kind of employee ask.
void AplicarRegras(Relatorio &r, ModeloEspelho modelo, const FolhaEspelho &f, const OpcoesEspelho &o)
{
    // These period and prior-balance variables feed the header, the declaration and the bank
    // strip.
    r.DefinirVariavel(QStringLiteral("INICIAL"), f.dtpInicial.toString(FormatoData));
    r.DefinirVariavel(QStringLiteral("FINAL"), f.dtpFinal.toString(FormatoData));
    r.DefinirVariavel(QStringLiteral("ANTERIOR"), f.anterior);
    // The total column shows only when the parameter asks for totals alone.
    const bool totais = o.espelho_exibirapenashorastotais;
    r.Objeto(QStringLiteral("frxdbApuracaohorastotais")).visivel = totais;
    r.Objeto(QStringLiteral("lbltotal")).visivel = totais;
    Caixa &manter = r.Objeto(QStringLiteral("ManterFE"));
    manter.texto = o.espelho_manterfaltasextras ? QStringLiteral("X") : QString();
    // Kept absences and overtime: the day's own figures and running totals, before the bank took its part.
    if (o.espelho_manterfaltasextras) {
        // The day boxes and total cells switch to the kept fields; the week sums already read the
        // same day columns.
        r.Objeto(QStringLiteral("frxdbApuracaoex")).texto = QStringLiteral("[extraunico]");
        r.Objeto(QStringLiteral("frxdbApuracaofa")).texto = QStringLiteral("[faltaunica]");
        r.Objeto(QStringLiteral("totalex")).texto = QStringLiteral("[Totais.extraexibir]");
        r.Objeto(QStringLiteral("totalfa")).texto = QStringLiteral("[Totais.faltaexibir]");
    }
    // Bank figures show unless the parameter hides them, and never for an hourly employee.
    const bool banco = !o.naoexbirvaloresbancohoraespelho && !f.horista;
    for (const char *n : {"frxdbApuracaobh", "frxdbApuracaobhperiodo", "frxdbApuracaobhtotal"})
        r.Objeto(QString::fromLatin1(n)).visivel = banco;
    r.Objeto(QStringLiteral("lblbh")).visivel = banco;
    // Without any bank figure the strip would print only the prior balance.
    r.BandaNomeada(QStringLiteral("bancohoras")).visivel = banco;
    // In the weekly model the normal and night columns stay; only the total and bank sums follow
    // the flags.
    if (modelo == ModeloEspelho::Semanal) {
        r.Objeto(QStringLiteral("semanabh")).visivel = banco;
        r.Objeto(QStringLiteral("semanatotal")).visivel = totais;
        if (!totais) {
            // A copy of the total box, read only for its x.
            const Caixa total = r.Objeto(QStringLiteral("frxdbApuracaohorastotais"));
            for (const char *n : {"lblobs", "frxdbApuracaoobs"}) {
                Caixa &c = r.Objeto(QString::fromLatin1(n));
                // The observation grows leftward into the total's room. With 737 and 667, x
                // becomes 667 and the width grows by 70.
                c.largura += c.x - total.x;
                c.x = total.x;
            }
            r.Objeto(QStringLiteral("regraobs")).visivel = false;
            r.Objeto(QStringLiteral("regraobscab")).visivel = false;
        }
        // Nothing below applies to the weekly model.
        return;
    }
    // Elsewhere the total spans the normal and night columns, so those boxes and the rule between
    // them show only when the total does not.
    for (const char *n : {"hn", "ht", "linha1", "linha2", "frxdbApuracaohn", "frxdbApuracaoht"})
        r.Objeto(QString::fromLatin1(n)).visivel = !totais;
    // The rule before the bank column stays there when one total column takes the place of
    // normal and night hours.
    if (totais)
        r.Objeto(QStringLiteral("line39")).x = r.Objeto(QStringLiteral("lblbh")).x;
    if (o.naoexibirdescricaofaltanoespelho)
        r.Objeto(QStringLiteral("falta")).visivel = false;
    // An hourly employee never has the bank column shown, so its rules go too.
    if (f.horista) {
        r.Objeto(QStringLiteral("line39")).visivel = false;
        r.Objeto(QStringLiteral("line39cab")).visivel = false;
    }
}

} // namespace

// Reads the first configuration row by code and the parameter set with the given code. A missing
// row leaves those fields at the OpcoesEspelho defaults.
OpcoesEspelho LerOpcoesEspelho(const QSqlDatabase &db, int codrepparametros)
{
    OpcoesEspelho o;
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("select imprimiroitopontosespelho, utilizarespelhosemanal, "
                                                  "naoexibirdescricaofaltanoespelho from repconfiguracao "
                                                  "order by codrepconfiguracao limit 1"),
                                   {}, QStringLiteral("Não foi possível ler as configurações"));
    if (q.next()) {
        o.imprimiroitopontosespelho = q.value(0).toBool();
        o.utilizarespelhosemanal = q.value(1).toBool();
        o.naoexibirdescricaofaltanoespelho = q.value(2).toBool();
    }
    QSqlQuery p = ExecutarConsulta(db,
                                   QStringLiteral("select espelho_exibirapenashorastotais, espelho_manterfaltasextras, "
                                                  "naoexbirvaloresbancohoraespelho from repparametros where codrepparametros = ?"),
                                   {codrepparametros}, QStringLiteral("Não foi possível ler o parâmetro"));
    if (p.next()) {
        o.espelho_exibirapenashorastotais = p.value(0).toBool();
        o.espelho_manterfaltasextras = p.value(1).toBool();
        o.naoexbirvaloresbancohoraespelho = p.value(2).toBool();
    }
    return o;
}

// Gives the template name per model; Novo, and any value not listed, give the new sheet's name.
QString NomeModelo(ModeloEspelho modelo)
{
    switch (modelo) {
    case ModeloEspelho::OitoPontos:
        return QStringLiteral("frxEspelhoOitoPontos");
    case ModeloEspelho::Semanal:
        return QStringLiteral("frxEspelhoSemanal");
    case ModeloEspelho::Novo:
        break;
    }
    return QStringLiteral("frxEspelhoNovo");
}

// Eight punches win over weekly, and weekly applies only to non-hourly employees. Both flags on
// give OitoPontos; weekly with an hourly employee gives Novo.
ModeloEspelho EscolherModelo(const OpcoesEspelho &opcoes, bool horista)
{
    if (opcoes.imprimiroitopontosespelho)
        return ModeloEspelho::OitoPontos;
    if (opcoes.utilizarespelhosemanal && !horista)
        return ModeloEspelho::Semanal;
    return ModeloEspelho::Novo;
}

Relatorio MontarEspelho(ModeloEspelho modelo, const DataSet &QApuracao, const FolhaEspelho &folha,
                        const OpcoesEspelho &opcoes)
{
    // The layout comes first because the appended columns depend on its punch count.
    const Layout lay = LayoutDe(modelo);
    LinhasCopiadas l = CopiarLinhas(QApuracao);
    AcrescentarCalculadas(l, lay.pontos, opcoes.espelho_manterfaltasextras);

    Relatorio r;
    r.nome = QStringLiteral("Espelho de Ponto");
    r.orientacao = lay.paisagem ? Orientacao::Paisagem : Orientacao::Retrato;
    r.margensMm = QMarginsF(10, 8, 10, 8);
    const QSqlDatabase db = QApuracao.database();
    // An issuer source given by the caller wins over one read from the database.
    r.AdicionarFonte(QStringLiteral("Emitente"), folha.emitente ? folha.emitente : FonteEmitente(db));
    r.AdicionarFonte(QStringLiteral("Funcionario"), FonteFuncionario(l, db, folha));
    // Totais is a one-row source from the totals row, or an empty source when there are no rows
    // and t is -1.
    const int t = LinhaTotais(l);
    r.AdicionarFonte(QStringLiteral("Totais"),
                     std::make_shared<FonteLinhas>(l.campos, t >= 0 ? QVector<QVariantList>{l.linhas.at(t)}
                                                                    : QVector<QVariantList>{}));
    if (modelo == ModeloEspelho::Semanal) {
        // Worked time against the load of the period.
        const QString ht = t >= 0 ? l.texto(t, QStringLiteral("httotal")) : QString();
        const QString ch = t >= 0 ? l.texto(t, QStringLiteral("chtotal")) : QString();
        r.DefinirVariavel(QStringLiteral("valor1"), SomaHoras(Branco(ht) ? QStringLiteral("00:00") : ht, ch, QStringLiteral("-")));
    }
    // The day rows, with their appended columns, drive the data band.
    r.DefinirDados(std::make_shared<FonteLinhas>(l.campos, l.linhas));

    // The order matters. MontarTotais adds the group holding every day before MontarSemanas adds
    // the week group. AplicarRegras runs last, since it finds boxes and bands by name.
    MontarCabecalho(r, modelo);
    MontarTabela(r, lay);
    MontarTotais(r, modelo);
    if (modelo == ModeloEspelho::Semanal)
        MontarSemanas(r, lay);
    RodapePadrao(r);
    AplicarRegras(r, modelo, folha, opcoes);
    return r;
}

void PrepararEspelho(Documento &doc, bool primeiroRelatorio, const DataSet &QApuracao, const FolhaEspelho &folha,
                     const OpcoesEspelho &opcoes)
{
    // The sheet is built before the document is touched, and only the first report clears it.
    const Relatorio r = MontarEspelho(EscolherModelo(opcoes, folha.horista), QApuracao, folha, opcoes);
    if (primeiroRelatorio)
        doc.limpar();
    // The title is set on the first report, or when the document has none yet.
    if (doc.titulo.isEmpty() || primeiroRelatorio)
        doc.titulo = QStringLiteral("Espelho de Ponto");
    r.Preparar(doc, Numeracao::Reiniciar);
}

} // namespace espelho
