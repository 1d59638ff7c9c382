/*
 * Produces the Portaria 1510 time sheet in two stages that share a temporary table on the given
 * connection. Inside one transaction, PreencherPortaria1510 writes a row for each employee and day
 * of the period, holding the registered punches, the counted journey, the schedule code in force
 * and the first treated punch. It adds one more row for each further treated punch of that day.
 * PrepararPortaria1510 reads those rows into memory, empties the table, adds a column with each
 * employee's schedule texts and lays out the landscape report through MontarFolha.
 * GerarPortaria1510 shows the result when it is not empty. Because the table is temporary, the
 * fill and the read must run on the same connection.
 */
#include "timekeeping/espelho/portaria1510.h"

#include "core/base/documentos.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"
#include "core/relatorio/relatorio.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/espelho/partesrelatorio.h"
#include "timekeeping/ponto/diaponto.h"
#include "timekeeping/ponto/registrosponto.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace espelho {

using namespace rel;

namespace {

// Error context shared by the statements that prepare, create and empty the sheet table.
const QString ContextoFolha = QStringLiteral("Não foi possível preparar a folha de ponto");

// Statements run once per employee or day are prepared once, then run by the shared runner.
void Preparar(QSqlQuery &q, const QString &sql)
{
    PrepararConsulta(q, sql, ContextoFolha);
}

// Copies the columns and defaults of reprelportaria1510 and adds date, identifier and name. "if
// not exists" lets later runs on the same connection reuse the table.
void CriarTabela(const QSqlDatabase &db)
{
    // A DDL statement cannot be prepared: it goes as it is (no value in it).
    ExecutarComando(db,
                    QStringLiteral("create temporary table if not exists %1 (like reprelportaria1510 including defaults, "
                                   "data date, identificacao varchar(6), empregado varchar(100))")
                        .arg(TabelaPortaria1510),
                    ContextoFolha);
}

// Removes every row of the table. The fill does this inside its transaction, and the read-back
// does it on both success and failure.
void Esvaziar(const QSqlDatabase &db)
{
    ExecutarConsulta(db, QStringLiteral("delete from %1").arg(TabelaPortaria1510), {}, ContextoFolha);
}

struct Funcionario {
    int codigo = 0;
    QString nome;          // "identifier - name"; the name alone when he has none
    QString identificacao; // "PIS - ", "CPF - " or empty: what precedes "Empregado:"
    QString empregado;     // the name
    QString pis;           // trimmed
    // Street, district, city and UF, then "CEP n", each only when not blank, joined by commas.
    QString endereco;
    // Invalid when the register has none; it is then bound as a null date.
    QDate admissao;
    QVariant horario; // own schedule
};

struct Marcacao {
    QString hora;
    QString tipo;
    QString motivo;
};

// One row of the sheet table: either a day's row, or an extra row that holds only the date and one
// further treated punch.
struct Linha {
    int dia = 0;
    QDate data;
    QString pontoeletronico;
    // The counted punches in time order; a seventh counted punch on one day is not kept.
    QString pontos[6];
    // The schedule code. It stays invalid on extra occurrence rows, so it is written as null
    // there.
    QVariant ch;
    QString horario, ocorrencia, motivo;
};

// Reads all the given codes in one query. A code with no register is absent from the result, and
// the fill then skips it.
QHash<int, Funcionario> LerFuncionarios(const QSqlDatabase &db, const QList<int> &codigos)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    Preparar(q, QStringLiteral("select f.codrepfuncionario, f.nome, f.pis, f.dataadmissao, f.logradouro, f.bairro, "
                               "c.nomecidade, c.uf, f.cep, f.codrephorario, f.cpf from repfuncionario f "
                               "left join cidade c on c.codcidade = f.codcidade "
                               "where f.codrepfuncionario = any(cast(:ids as integer[]))"));
    q.bindValue(QStringLiteral(":ids"), ArrayCodigos(codigos));
    ExecutarConsulta(q, QStringLiteral("Não foi possível ler os funcionários"));
    QHash<int, Funcionario> r;
    while (q.next()) {
        Funcionario f;
        f.codigo = q.value(0).toInt();
        f.pis = q.value(2).toString().trimmed();
        f.empregado = q.value(1).toString().trimmed();
        // Named as the legal files name him: his PIS, else his CPF.
        const TIdentificadorFuncionario id = IdentificadorFuncionario(f.pis, q.value(10).toString());
        // With neither PIS nor CPF, the sheet names him with a note and leaves the "PIS - "/"CPF -
        // " prefix empty.
        if (id.vazio()) {
            f.nome = f.empregado + QStringLiteral(" (sem PIS e sem CPF)");
        } else {
            f.identificacao = id.tipo + QStringLiteral(" - ");
            // For a CPF, only the last 11 characters of the number precede the name.
            f.nome = (id.tipo == QLatin1String("CPF") ? id.numero.right(11) : id.numero) + QStringLiteral(" - ") + f.empregado;
        }
        f.admissao = q.value(3).toDate();
        QStringList partes;
        // Columns 4 to 7 are logradouro, bairro, nomecidade and uf, giving for example "Rua A,
        // Centro, Lins, SP, CEP 16400-000".
        for (int c = 4; c <= 7; ++c)
            if (!q.value(c).toString().trimmed().isEmpty())
                partes << q.value(c).toString().trimmed();
        if (!q.value(8).toString().trimmed().isEmpty())
            partes << QStringLiteral("CEP ") + q.value(8).toString().trimmed();
        f.endereco = partes.join(QStringLiteral(", "));
        // A null schedule stays an invalid QVariant, so the day row can carry null.
        f.horario = q.value(9).isNull() ? QVariant() : QVariant(q.value(9).toInt());
        r.insert(f.codigo, f);
    }
    return r;
}

// The employee's punches of the period by date, in order, with the reason of each.
QMap<QDate, QVector<Marcacao>> LerMarcacoes(QSqlQuery &q, const Funcionario &f, const QDate &d1, const QDate &d2)
{
    // The caller prepares the statement once and it is rebound for each employee; :pis and
    // :coddono feed the kCondicaoDonoPontos condition appended to it. Rows arrive ordered by date,
    // time and id, so each date's vector keeps that order.
    QMap<QDate, QVector<Marcacao>> r;
    q.bindValue(QStringLiteral(":d1"), d1);
    q.bindValue(QStringLiteral(":d2"), d2);
    q.bindValue(QStringLiteral(":pis"), PisDono(f.pis));
    q.bindValue(QStringLiteral(":coddono"), f.codigo);
    ExecutarConsulta(q, QStringLiteral("Não foi possível ler as marcações"));
    while (q.next()) {
        const QString tipo = q.value(2).toString().trimmed();
        // A punch with no type counts as type "B".
        r[q.value(0).toDate()].append({q.value(1).toString().trimmed(), tipo.isEmpty() ? QStringLiteral("B") : tipo,
                                       q.value(3).toString().trimmed()});
    }
    return r;
}

} // namespace

// Returns how many rows were written, day rows and extra occurrence rows together. Invalid dates
// fail through Falhar before the table is touched.
int PreencherPortaria1510(const QSqlDatabase &db, const QDate &dtpInicial, const QDate &dtpFinal,
                          const QList<int> &funcionarios)
{
    if (!dtpInicial.isValid() || !dtpFinal.isValid())
        Falhar(QStringLiteral("Informe Uma data válida!"));
    // The table is created before the transaction opens. The clearing runs inside it, so the
    // clearing and the filling are confirmed together.
    CriarTabela(db);
    Transacao t(db);
    Esvaziar(db);
    const QHash<int, Funcionario> cadastro = LerFuncionarios(db, funcionarios);

    // Each statement is prepared once here and run again for every employee or day.
    QSqlQuery qMarc(db), qEscala(db), qIns(db);
    qMarc.setForwardOnly(true);
    // For each punch, the subquery takes the reason with the highest codrepmotivoponto.
    Preparar(qMarc, QStringLiteral(
                        "select r.datamarcacao, r.horamarcacao, r.tipo, "
                        "(select m.motivo from repmotivoponto mp join repmotivo m on m.codrepmotivo = mp.codrepmotivo "
                        " where mp.codrepgerenciamentodeponto = r.codrepafdregistro3 "
                        " order by mp.codrepmotivoponto desc limit 1) "
                        "from repafdregistro3 r where r.datamarcacao between :d1 and :d2 and ")
                        + kCondicaoDonoPontos
                        + QStringLiteral(" order by r.datamarcacao, r.horamarcacao, r.codrepafdregistro3"));
    // Rows come ordered by codrepescalonamento and QHash::insert replaces, so with two rotations
    // on one date the later one wins. Codes of 0 or less are ignored.
    Preparar(qEscala, QStringLiteral("select data, codrephorario from repescalonamento where codrepfuncionario = :c "
                                     "and data between :d1 and :d2 and codrephorario > 0 order by codrepescalonamento"));
    Preparar(qIns, QStringLiteral("insert into %1 (dia, data, pontoeletronico, ponto1, ponto2, ponto3, ponto4, ponto5, "
                                  "ponto6, ch, horario, ocorrencia, motivo, codrepfuncionario, nome, endereco, dataadmissao, "
                                  "identificacao, empregado) "
                                  "values (:dia, :data, :pe, :p1, :p2, :p3, :p4, :p5, :p6, :ch, :horario, :ocorrencia, "
                                  ":motivo, :cod, :nome, :endereco, :adm, :identificacao, :empregado)")
                           .arg(TabelaPortaria1510));
    int total = 0;
    // Binds one row and runs the insert. Texts are cut to fixed lengths (the occurrence to one
    // character), and an invalid schedule or admission date goes in as a typed null.
    const auto inserir = [&](const Funcionario &f, const Linha &l) {
        qIns.bindValue(QStringLiteral(":dia"), l.dia);
        qIns.bindValue(QStringLiteral(":data"), l.data);
        qIns.bindValue(QStringLiteral(":pe"), l.pontoeletronico.left(300));
        for (int i = 0; i < 6; ++i)
            qIns.bindValue(QStringLiteral(":p%1").arg(i + 1), l.pontos[i]);
        qIns.bindValue(QStringLiteral(":ch"), l.ch.isValid() ? l.ch : QVariant(QMetaType::fromType<int>()));
        qIns.bindValue(QStringLiteral(":horario"), l.horario);
        qIns.bindValue(QStringLiteral(":ocorrencia"), l.ocorrencia.left(1));
        qIns.bindValue(QStringLiteral(":motivo"), l.motivo.left(150));
        qIns.bindValue(QStringLiteral(":cod"), f.codigo);
        qIns.bindValue(QStringLiteral(":nome"), f.nome.left(100));
        qIns.bindValue(QStringLiteral(":identificacao"), f.identificacao);
        qIns.bindValue(QStringLiteral(":empregado"), f.empregado.left(100));
        qIns.bindValue(QStringLiteral(":endereco"), f.endereco.left(200));
        qIns.bindValue(QStringLiteral(":adm"), f.admissao.isValid() ? QVariant(f.admissao) : QVariant(QMetaType::fromType<QDate>()));
        ExecutarConsulta(qIns, QStringLiteral("Não foi possível gravar a folha de ponto"));
        ++total;
    };

    // Employees are filled in the order given; a code given twice is filled twice.
    for (int codigo : funcionarios) {
        if (!cadastro.contains(codigo))
            continue;
        const Funcionario &f = cadastro[codigo];
        const QMap<QDate, QVector<Marcacao>> marcacoes = LerMarcacoes(qMarc, f, dtpInicial, dtpFinal);
        QHash<QDate, int> escala;
        qEscala.bindValue(QStringLiteral(":c"), codigo);
        qEscala.bindValue(QStringLiteral(":d1"), dtpInicial);
        qEscala.bindValue(QStringLiteral(":d2"), dtpFinal);
        ExecutarConsulta(qEscala, QStringLiteral("Não foi possível ler o escalonamento"));
        while (qEscala.next())
            escala.insert(qEscala.value(0).toDate(), qEscala.value(1).toInt());
        const QVector<TVigencia> vigencias = LerVigencias(db, codigo, dtpInicial, dtpFinal);

        // Both dates are inclusive: 01/03 to 31/03 gives 31 day rows per employee, and a final
        // date before the initial one gives none. A day without punches still gets its row.
        for (QDate d = dtpInicial; d <= dtpFinal; d = d.addDays(1)) {
            Linha l;
            l.dia = d.day();
            l.data = d;
            // Schedule in force: the rotation's, else the validity period's as the day records
            // take it, else the employee's own.
            if (escala.contains(d)) {
                l.ch = escala.value(d);
            } else {
                // A VigenteEm result of 0 means no period applies, so the employee's own schedule,
                // which may be null, is used.
                const int vigente = VigenteEm(vigencias, d, 0, TCampoVigencia::Horario);
                l.ch = vigente > 0 ? QVariant(vigente) : f.horario;
            }
            const QVector<Marcacao> dia = marcacoes.value(d);
            QVector<Linha> ocorrencias;
            bool primeiraOcorrencia = true;
            int jornada = 0;
            for (int i = 0; i < dia.size(); ++i) {
                const Marcacao &m = dia.at(i);
                // Only type "B" punches form the registered list, each preceded by a space.
                if (m.tipo == QLatin1String("B"))
                    l.pontoeletronico += QLatin1Char(' ') + m.hora;
                // The journey worked pairs the punches that count: a disregarded one shows
                // only as an occurrence.
                if (m.tipo != QLatin1String("D") && jornada < 6)
                    l.pontos[jornada++] = m.hora;
                // The first punch that is not "B" fills the day row's treatment columns; each
                // later one gets a row of its own.
                if (m.tipo != QLatin1String("B")) {
                    if (primeiraOcorrencia) {
                        l.horario = m.hora;
                        l.ocorrencia = m.tipo;
                        l.motivo = m.motivo;
                        primeiraOcorrencia = false;
                    } else {
                        Linha o;
                        o.dia = l.dia;
                        o.data = d;
                        o.horario = m.hora;
                        o.ocorrencia = m.tipo;
                        o.motivo = m.motivo;
                        ocorrencias.append(o);
                    }
                }
            }
            // The day row goes in before its extra rows, and the read-back sorts by
            // codreprelportaria1510 within each date.
            inserir(f, l);
            for (const Linha &o : std::as_const(ocorrencias))
                inserir(f, o);
        }
    }
    // The fill is confirmed only after every employee has been written.
    t.confirmar();
    return total;
}

namespace {

// "Cód. 3 - COMERCIAL: Seg a Sex 08:00-12:00 13:00-17:00; ..." for each schedule used.
QHash<int, QString> TextosHorarios(const QSqlDatabase &db, const QList<int> &codigos)
{
    // Empty codes need no query. The whole schedule row is read so that TextoHorarioSemana can
    // take its weekday columns by name; a code not found is absent, and the caller falls back to
    // "Cód. n".
    QHash<int, QString> r;
    if (codigos.isEmpty())
        return r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    Preparar(q, QStringLiteral("select * from rephorario where codrephorario = any(cast(:ids as integer[]))"));
    q.bindValue(QStringLiteral(":ids"), ArrayCodigos(codigos));
    ExecutarConsulta(q, QStringLiteral("Não foi possível ler os horários"));
    while (q.next()) {
        const QString ident = q.value(QStringLiteral("identificacao")).toString().trimmed();
        r.insert(q.value(QStringLiteral("codrephorario")).toInt(),
                 QStringLiteral("Cód. %1%2: %3")
                     .arg(q.value(QStringLiteral("codrephorario")).toInt())
                     .arg(ident.isEmpty() ? QString() : QStringLiteral(" - ") + ident,
                          TextoHorarioSemana([&q](const QString &c) { return q.value(c).toString(); })));
    }
    return r;
}

// Lays the report out in bands. The page header holds the employer block, and each employee's
// group starts a new page, restarts the page count and repeats its header. Then come the day rows,
// and the group footer with the schedules and the signatures.
void MontarFolha(Relatorio &r)
{
    const double w = r.LarguraUtil();
    Banda &cp = r.cabecalhoPagina;
    cp.altura = 68;
    BlocoEmitente(cp, 0, w, QStringLiteral("ESPELHO DE PONTO"),
                  QStringLiteral("Portaria MTE nº 1.510/2009\nPeríodo: [INICIAL] a [FINAL]"));
    // The subtitle carries two lines, the ordinance and the period, so its font is set to 8.
    r.Objeto(QStringLiteral("periodo")).fonte.tamanho = 8;

    Grupo &g = r.AdicionarGrupo(QStringLiteral("codrepfuncionario"));
    g.novaPagina = true;
    g.reiniciarNumeracao = true;
    g.repetirCabecalho = true;
    // The employee in a frame; an address as long as the register takes goes on to more lines
    // and the frame grows with it. The column titles follow in a band of their own.
    Banda &gc = g.cabecalho;
    gc.altura = 54;
    Caixa &quadro = gc.Texto(0, 4, w, 50, QString());
    quadro.bordas = BordaTodas;
    quadro.ajuste = AjusteAltura::AteBaseDaBanda;
    Caixa &nome = gc.Texto(6, 6, w - 12, 16, QStringLiteral("[identificacao]Empregado: <b>[nome]</b>"));
    nome.nome = QStringLiteral("empregado");
    nome.quebraLinha = false;
    nome.reduzirAte = 6;
    Caixa &end = gc.Texto(6, 22, w - 12, 30, QStringLiteral("Endereço: [endereco]\nAdmissão: [dataadmissao]"));
    end.fonte.tamanho = 8;
    end.reduzirAte = 7;
    end.ajuste = AjusteAltura::Crescer;
    end.alinhamentoVertical = AlinhamentoVertical::Topo;
    end.nome = QStringLiteral("endereco");
    Banda &titulos = gc.Filha(36);

    struct Col {
        const char *titulo;
        const char *texto;
        double x, largura;
        const char *nome;
    };
    // Column edges in points. With xP 70, xJ 370 and six journey columns of 44, CH starts at 634,
    // Horário at 674, Ocor. at 724, and Motivo at 764, running to the usable width.
    const double xP = 70, xJ = 370, lj = 44, xCh = xJ + 6 * lj, xH = xCh + 40, xO = xH + 50, xM = xO + 40;
    const Col colunas[] = {{"Dia", "[data]", 0, xP, "data"},
                           {"Marcações registradas no ponto eletrônico", "[pontoeletronico]", xP, xJ - xP, "pontoeletronico"},
                           {"Ent.", "[ponto1]", xJ, lj, "ponto1"},
                           {"Saí.", "[ponto2]", xJ + lj, lj, "ponto2"},
                           {"Ent.", "[ponto3]", xJ + 2 * lj, lj, "ponto3"},
                           {"Saí.", "[ponto4]", xJ + 3 * lj, lj, "ponto4"},
                           {"Ent.", "[ponto5]", xJ + 4 * lj, lj, "ponto5"},
                           {"Saí.", "[ponto6]", xJ + 5 * lj, lj, "ponto6"},
                           {"CH", "[ch]", xCh, xH - xCh, "ch"},
                           {"Horário", "[horario]", xH, xO - xH, "horario"},
                           {"Ocor.", "[ocorrencia]", xO, xM - xO, "ocorrencia"},
                           {"Motivo", "[motivo]", xM, w - xM, "motivo"}};
    const double yc = 4;
    Caixa &fundo = titulos.Texto(0, yc, w, 32, QString());
    fundo.fundo = QColor(0xE4, 0xE8, 0xEC);
    fundo.bordas = BordaTodas;
    const auto titulo = [&titulos](double x, double y, double largura, double altura, const QString &t) {
        Caixa &c = titulos.Texto(x, y, largura, altura, t);
        c.fonte.tamanho = 7;
        c.fonte.negrito = true;
        c.alinhamento = Alinhamento::Centro;
        return &c;
    };
    titulo(xJ, yc, 6 * lj, 16, QStringLiteral("Jornada realizada"));
    titulo(xH, yc, w - xH, 16, QStringLiteral("Tratamentos efetuados"));
    titulos.Linha(xJ, yc + 16, xCh, yc + 16, 0.5);
    titulos.Linha(xH, yc + 16, w, yc + 16, 0.5);
    // A month and the signatures on one landscape page.
    const double h = 13;
    Banda &d = r.dados;
    d.altura = h;
    d.corZebra = QColor(0xF0, 0xF0, 0xF0);
    for (const Col &c : colunas) {
        // Dia, the registered punches and CH have titles over the full 32-point height. The
        // journey and treatment columns sit in the lower 16 under their spanning titles, so their
        // dividers run through that lower half only, except at the group edges xJ and xH.
        const bool dupla = c.x < xJ || (c.x >= xCh && c.x < xH);
        titulo(c.x, dupla ? yc : yc + 16, c.largura, dupla ? 32 : 16, QString::fromUtf8(c.titulo));
        if (c.x > 0)
            titulos.Linha(c.x, dupla || c.x == xJ || c.x == xH ? yc : yc + 16, c.x, yc + 32, 0.5);
        Caixa &v = d.Texto(c.x, 0, c.largura, h, QString::fromLatin1(c.texto));
        v.nome = QString::fromLatin1(c.nome);
        v.fonte.tamanho = 8;
        v.alinhamento = c.x == xP || c.x == xM ? Alinhamento::Esquerda : Alinhamento::Centro;
        // Only the punch list and the reason may wrap and grow the row; the other cells stay on
        // one line.
        if (c.x == xP || c.x == xM)
            v.ajuste = AjusteAltura::Crescer;
        else
            v.quebraLinha = false;
        if (c.x > 0) {
            // Each divider stretches to the row's bottom, so a grown row stays ruled.
            Caixa &regra = d.Linha(c.x, 0, c.x, h, 0.4);
            regra.ajuste = AjusteAltura::AteBaseDaBanda;
            regra.corBorda = QColor(0x90, 0x90, 0x90);
        }
    }
    r.Objeto(QStringLiteral("data")).formato = QStringLiteral("dd/MM/yyyy");
    d.Linha(0, 0, 0, h, 0.5).ajuste = AjusteAltura::AteBaseDaBanda;
    d.Linha(w, 0, w, h, 0.5).ajuste = AjusteAltura::AteBaseDaBanda;
    Caixa &base = d.Linha(0, h, w, h, 0.3);
    base.corBorda = QColor(0xB0, 0xB0, 0xB0);
    base.ajuste = AjusteAltura::NaBaseDaBanda; // under the punches or the reason that grew the row

    // The contract schedules grow with their number; the legend and signatures follow them.
    Banda &gr = g.rodape;
    gr.altura = 24;
    gr.Linha(0, 0, w, 0, 0.6);
    Caixa &hc = gr.Texto(0, 4, w, 18, QStringLiteral("<b>Horários contratuais:</b> [horarios]"));
    hc.fonte.tamanho = 7.5;
    hc.ajuste = AjusteAltura::Crescer;
    hc.nome = QStringLiteral("horarios");
    // Child band for the legend, the place-and-date line and the two signature lines that follow
    // the schedules.
    Banda &ass = gr.Filha(104, QStringLiteral("assinaturas"));
    Caixa &leg = ass.Texto(0, 2, w, 14,
                           QStringLiteral("Ocorrências: I - Marcação incluída; D - Marcação desconsiderada; "
                                          "P - Pré-assinalada. CH - Código do horário contratual."));
    leg.fonte.tamanho = 7;
    leg.fonte.italico = true;
    Caixa &loc = ass.Texto(0, 26, w, 16, QStringLiteral("Local e data: ______________________________, ____/____/________"));
    loc.fonte.tamanho = 8;
    loc.alinhamento = Alinhamento::Centro;
    // Each signature line is 300 wide unless the page is narrower: with w at 500 it is 220, set 20
    // in from each side.
    const double la = qMin(300.0, w / 2 - 30);
    ass.Linha(20, 76, 20 + la, 76, 0.6);
    ass.Linha(w - 20 - la, 76, w - 20, 76, 0.6);
    Assinatura(ass, 20, 78, la, QStringLiteral("[empregado]\nAssinatura do Empregado"), QStringLiteral("assinaturaempregado"));
    Assinatura(ass, w - 20 - la, 78, la, QStringLiteral("[Emitente.razaosocial]\nAssinatura do Empregador"),
               QStringLiteral("assinaturaempregador"));
    RodapePadrao(r);
}

} // namespace

// Fills the table, copies its rows into memory and empties it. An empty result gives an empty
// Documento, and no report is built.
Documento PrepararPortaria1510(const QSqlDatabase &db, const QDate &dtpInicial, const QDate &dtpFinal,
                               const QList<int> &funcionarios)
{
    PreencherPortaria1510(db, dtpInicial, dtpFinal, funcionarios);
    // The rows are read and the table emptied again whatever happens next.
    LinhasCopiadas l;
    try {
        QSqlQuery q = ExecutarConsulta(db,
                                       QStringLiteral("select codrepfuncionario, dia, data, pontoeletronico, ponto1, ponto2, "
                                                      "ponto3, ponto4, ponto5, ponto6, ch, horario, ocorrencia, motivo, nome, "
                                                      "endereco, dataadmissao, identificacao, empregado from %1 "
                                                      "order by codrepfuncionario, data, codreprelportaria1510")
                                           .arg(TabelaPortaria1510),
                                       {}, QStringLiteral("Não foi possível ler a folha de ponto"));
        l = LerConsulta(q);
    } catch (...) {
        Esvaziar(db);
        throw;
    }
    Esvaziar(db);
    if (l.linhas.isEmpty())
        return {};

    QList<int> usados;
    QHash<QString, QSet<int>> porFuncionario;
    const int iCh = l.indice(QStringLiteral("ch"));
    for (int r = 0; r < l.linhas.size(); ++r) {
        // Extra occurrence rows have a null ch and are skipped, so only day rows name schedules.
        if (l.linhas.at(r).value(iCh).isNull())
            continue;
        const QString ch = l.texto(r, QStringLiteral("ch"));
        if (!usados.contains(ch.toInt()))
            usados.append(ch.toInt());
        // Codes are grouped per employee by the text of codrepfuncionario; usados keeps each code
        // once, for a single schedule query.
        porFuncionario[l.texto(r, QStringLiteral("codrepfuncionario"))].insert(ch.toInt());
    }
    const QHash<int, QString> textos = TextosHorarios(db, usados);
    QStringList horarios;
    // Every row of an employee gets the same text: his codes sorted, one per line. Codes 7 and 3
    // give "Cód. 3 …" then "Cód. 7 …", and none gives "nenhum cadastrado".
    for (int r = 0; r < l.linhas.size(); ++r) {
        QList<int> cods = porFuncionario.value(l.texto(r, QStringLiteral("codrepfuncionario"))).values();
        std::sort(cods.begin(), cods.end());
        QStringList t;
        for (int c : std::as_const(cods))
            t << textos.value(c, QStringLiteral("Cód. %1").arg(c));
        horarios << (t.isEmpty() ? QStringLiteral("nenhum cadastrado") : t.join(QLatin1Char('\n')));
    }
    AcrescentarColuna(l, QStringLiteral("horarios"), horarios);

    Relatorio r;
    r.nome = QStringLiteral("Espelho de Ponto - Portaria 1510");
    r.orientacao = Orientacao::Paisagem; // the day's punches and the treatments side by side
    r.margensMm = QMarginsF(10, 8, 10, 8);
    r.AdicionarFonte(QStringLiteral("Emitente"), FonteEmitente(db));
    r.DefinirVariavel(QStringLiteral("INICIAL"), dtpInicial.toString(FormatoData));
    r.DefinirVariavel(QStringLiteral("FINAL"), dtpFinal.toString(FormatoData));
    r.DefinirDados(std::make_shared<FonteLinhas>(l.campos, l.linhas));
    MontarFolha(r);
    Documento doc = r.Preparar();
    doc.titulo = r.nome;
    return doc;
}

// Shows the sheet only when there are rows; otherwise nothing appears.
void GerarPortaria1510(const QSqlDatabase &db, const QDate &dtpInicial, const QDate &dtpFinal,
                       const QList<int> &funcionarios)
{
    const Documento d = PrepararPortaria1510(db, dtpInicial, dtpFinal, funcionarios);
    if (!d.vazio())
        ExibirRelatorio(d);
}

} // namespace espelho
