/*
 * Creates a demo company inside one database transaction: employer, position, department, a
 * Mon-Fri schedule, a parameter set, punch reasons and justifications, a clock and five employees
 * linked to it. It then generates a month of punches that come out the same on every run, writes
 * them as an AFD file in the temporary folder through TKpPonto, and imports that file with
 * TImportadorAFD. Every insert goes through codigo or ExecutarConsulta with the same context text.
 * Any failure calls Falhar before t.confirmar() is reached, so nothing is confirmed unless every
 * step, including the import check, succeeds.
 */
#include "app/empresademo.h"

#include "collection/importacaoafd.h"
#include "collection/legal/kpponto.h"
#include "core/base/documentos.h"
#include "core/base/erros.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"
#include "timekeeping/engine/cargahoraria.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>
#include <algorithm>

namespace {

// Fixed data of one demo employee: Pis10 is the PIS without its check digit (CompletarPIS adds
// it), and Cpf9 is the CPF without its two check digits (DigitosCPF adds them).
struct Funcionario
{
    const char *Nome;
    const char *Matricula;
    const char *Pis10;
    const char *Cpf9;
    const char *Sexo;
    QDate Nascimento;
};

const Funcionario kFuncionarios[] = {
    {"ANA PAULA SOUZA", "0001", "1203456781", "123456789", "FEMININO", QDate(1990, 3, 14)},
    {"BRUNO HENRIQUE LIMA", "0002", "1204567892", "234567891", "MASCULINO", QDate(1985, 7, 2)},
    {"CARLA MENDES ROCHA", "0003", "1205678903", "345678912", "FEMININO", QDate(1994, 11, 23)},
    {"DIEGO ALVES PEREIRA", "0004", "1206789014", "456789123", "MASCULINO", QDate(1988, 1, 30)},
    {"ELISA FERREIRA COSTA", "0005", "1207890125", "567891234", "FEMININO", QDate(1999, 5, 8)},
};
// Both indices must stay below the five entries of kFuncionarios; 2 picks the third employee and 3
// the fourth.
constexpr int kAusente = 2;   // index in kFuncionarios
constexpr int kEsquecido = 3;

const QString kContexto = QStringLiteral("Empresa de demonstração");

// Runs sql and returns the first column of its first row as an int, which suits the "returning"
// inserts and single-row lookups; no row at all goes to Falhar.
int codigo(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q = ExecutarConsulta(db, sql, valores, kContexto);
    if (!q.next())
        Falhar(QStringLiteral("Empresa de demonstração: registro não encontrado."));
    return q.value(0).toInt();
}

// The schedule as the schedule register stores it: the pairs copied to the ticked days, each
// day's load from the engine's own computation, "23:59" as the closing of every day.
int gravarHorario(const QSqlDatabase &db)
{
    const QString p1e = QStringLiteral("08:00"), p1s = QStringLiteral("12:00");
    const QString p2e = QStringLiteral("13:00"), p2s = QStringLiteral("17:00");
    // The daily load comes from the engine's own computation for the pairs 08:00-12:00 and
    // 13:00-17:00, with the third and fourth pairs empty, so the stored load matches what the
    // engine later computes.
    const CargaDia carga = CalculaCargaHoraria({ParHorario{p1e, p1s}, ParHorario{p2e, p2s}, {}, {}}, NoturnoHorario());
    QStringList colunas{"identificacao", "p1entrada", "p1saida", "p2entrada", "p2saida",
                        "cargahorariadiariadiurna", "cargahorariadiarianoturna", "valorhoranoturna",
                        "iniciohoranoturna", "fimhoranoturna", "horabaseaf", "horista"};
    QVariantList valores{QStringLiteral("COMERCIAL SEG A SEX 08:00 ÀS 17:00"), p1e, p1s, p2e, p2s,
                         carga.chcan, QStringLiteral("00:00"), QStringLiteral("52:30"), QStringLiteral("22:00"),
                         QStringLiteral("05:00"), false, false};
    // Each of the eight day columns gets its flag and "23:59"; only Monday to Friday also get the
    // pairs and the loads. That makes 12 base columns + 8×2 + 5×6 = 58 placeholders.
    const char *dias[] = {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado", "feriado"};
    for (const char *d : dias) {
        const QString p = QString::fromLatin1(d);
        const bool util = p != u"domingo" && p != u"sabado" && p != u"feriado";
        colunas << p << p + "horabasedia";
        valores << util << QStringLiteral("23:59");
        if (util) {
            colunas << p + "ent1" << p + "sai1" << p + "ent2" << p + "sai2" << p + "chcan" << p + "chn";
            valores << p1e << p1s << p2e << p2s << carga.chcan << carga.chn;
        }
    }
    // One "?" per column, so colunas and valores must grow in step or the insert binds the wrong
    // values.
    const QString marcas = QStringList(colunas.size(), QStringLiteral("?")).join(u',');
    return codigo(db, QStringLiteral("insert into rephorario (%1) values (%2) returning codrephorario")
                          .arg(colunas.join(u','), marcas),
                  valores);
}

// One generated punch: its moment and the employee's complete PIS, as the AFD type-3 record needs
// them.
struct Marcacao
{
    QDateTime Quando;
    QString Pis;
};

// Small, repeatable variation (minutes) for employee f on day d.
int variacao(int f, const QDate &d, int de, int ate)
{
    // Mixes the employee number and the Julian day into a hash below 9973, then maps it into
    // de..ate inclusive. For example, -6..4 has 11 values, so h % 11 is 0..10 and the result is
    // -6..4. The same f and d always give the same value, and the callers' offsets (f+3, f+11,
    // ...) make each draw differ.
    const unsigned h = unsigned(f * 7919 + d.toJulianDay() * 104729) % 9973u;
    return de + int(h % unsigned(ate - de + 1));
}

} // namespace

QString CompletarPIS(const QString &Base10)
{
    // The weights apply to the ten digits in order, and Base10 must have at least ten characters.
    // For "1203456781" the sum is 173 and 173 % 11 = 8, so dv = 3 and the result is "12034567813".
    // A remainder of 0 or 1 would give 11 or 10, both written as 0.
    static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += Base10.at(i).digitValue() * pesos[i];
    const int dv = 11 - soma % 11;
    return Base10 + QString::number(dv >= 10 ? 0 : dv);
}

TEmpresaDemo CriarEmpresaDemo(const QSqlDatabase &db, const QDate &Referencia, const QString &PastaTemporaria)
{
    TEmpresaDemo r;
    // The month before Referencia: a reference in March gives the first of February through the
    // last day of February.
    const QDate inicio = QDate(Referencia.year(), Referencia.month(), 1).addMonths(-1);
    const QDate fim = inicio.addMonths(1).addDays(-1);
    // Everything written from here on belongs to this transaction; it is only confirmed at the
    // end.
    Transacao t(db);

    // Twelve base digits plus the two check digits from DigitosCNPJ. The raw digits go into the
    // AFD header, and the formatted form goes into the employer row.
    const QString cnpj = QStringLiteral("112223330001") + DigitosCNPJ(QStringLiteral("112223330001"));
    r.RazaoSocial = QStringLiteral("PADARIA E CONFEITARIA MODELO LTDA");
    // The city must already exist in the cidade table; if no row has that code, codigo fails.
    const int cidade = codigo(db, QStringLiteral("select codcidade from cidade where codigomunicipio = ?"), {3550308});
    const int emitente = codigo(
        db,
        QStringLiteral("insert into emitente (razaosocial, nomefantasia, logradouro, numero, bairro, cep, codcidade,"
                       " telefone, responsavel, codregime, cnpjcpf, inscricaoestadualrg, email)"
                       " values (?,?,?,?,?,?,?,?,?,?,?,?,?) returning codemitente"),
        {r.RazaoSocial, QStringLiteral("PADARIA MODELO"), QStringLiteral("RUA DAS FLORES"), QStringLiteral("100"),
         QStringLiteral("CENTRO"), QStringLiteral("01001-000"), cidade, QStringLiteral("(11)3333-4444"),
         QStringLiteral("MARIA OLIVEIRA"), 1, FormatarCNPJ(cnpj), QStringLiteral("ISENTO"),
         QStringLiteral("contato@padariamodelo.com.br")});
    const int cargo = codigo(db, QStringLiteral("insert into repcargo (descricao) values (?) returning codrepcargo"),
                             {QStringLiteral("ATENDENTE")});
    const int departamento =
        codigo(db, QStringLiteral("insert into repdepartamento (descricao) values (?) returning codrepdepartamento"),
               {QStringLiteral("ATENDIMENTO")});
    const int horario = gravarHorario(db);
    // The defaults the parameter register puts on a new set.
    const int parametros = codigo(
        db,
        QStringLiteral("insert into repparametros (descricao, dsr_somarhoras, noturno_valorhora, noturno_iniciohora,"
                       " noturno_finalhora) values (?,?,?,?,?) returning codrepparametros"),
        {QStringLiteral("PADRÃO"), QStringLiteral("08:00"), QStringLiteral("52:30"), QStringLiteral("22:00"),
         QStringLiteral("05:00")});
    // What the first corrections need: reasons for a punch inserted or disregarded,
    // justifications for an absence; and the punch window shows the absences and extras a
    // correction changes.
    for (const char *motivo : {"ESQUECIMENTO", "SERVIÇO EXTERNO", "FALHA NO RELÓGIO", "MARCAÇÃO EM DUPLICIDADE"})
        ExecutarConsulta(db, QStringLiteral("insert into repmotivo (motivo) values (?)"), {QString::fromUtf8(motivo)},
                         kContexto);
    for (const char *justificativa :
         {"ATESTADO MÉDICO", "DECLARAÇÃO DE COMPARECIMENTO", "FOLGA COMPENSATÓRIA", "DOAÇÃO DE SANGUE"})
        ExecutarConsulta(db, QStringLiteral("insert into repjustificativas (descricao) values (?)"),
                         {QString::fromUtf8(justificativa)}, kContexto);
    // Applies to every row of repconfiguracao.
    ExecutarConsulta(db, QStringLiteral("update repconfiguracao set gerenciarextrasefaltas = true"), {}, kContexto);

    // The clock's fabrication number and "1510" must match the AFD header's Campo07 and the
    // Importar argument below, or the import would not match this clock.
    const int rep = codigo(
        db,
        QStringLiteral("insert into rep (descricao, modelo, marca, enderecoip, porta, numerofabricacao, portaria,"
                       " codempresa, ativo) values (?,?,?,?,?,?,?,?,true) returning codrep"),
        {QStringLiteral("RELÓGIO DA ENTRADA"), QStringLiteral("iDClass"), QStringLiteral("CONTROLID"),
         QStringLiteral("192.168.0.200"), QStringLiteral("80"), QStringLiteral("00004003650006781"),
         QStringLiteral("1510"), emitente});

    QStringList pis;
    int n = 0;
    for (const Funcionario &f : kFuncionarios) {
        const QString cpf = QString::fromLatin1(f.Cpf9) + DigitosCPF(QString::fromLatin1(f.Cpf9));
        pis << CompletarPIS(QString::fromLatin1(f.Pis10));
        // Admission one year before inicio, so the whole generated month lies inside each
        // contract.
        const int cod = codigo(
            db,
            QStringLiteral("insert into repfuncionario (matricula, pis, nome, cpf, codrepcargo, codrepdepartamento,"
                           " codrephorario, codrepparametros, dataadmissao, datanascimento, sexo, codcidade,"
                           " horista, demitido) values (?,?,?,?,?,?,?,?,?,?,?,?,false,false)"
                           " returning codrepfuncionario"),
            {QString::fromLatin1(f.Matricula), pis.last(), QString::fromLatin1(f.Nome), FormatarCPF(cpf), cargo,
             departamento, horario, parametros, inicio.addYears(-1), f.Nascimento, QString::fromLatin1(f.Sexo),
             cidade});
        // The codes on the clock are 1 to 5, in array order.
        ExecutarConsulta(db,
                         QStringLiteral("insert into vinculorepfuncionario (codrep, codrepfuncionario, codigonorep)"
                                        " values (?,?,?)"),
                         {rep, cod, ++n}, kContexto);
        r.Funcionarios << QString::fromLatin1(f.Nome);
    }

    // Holidays of the month are days off for everyone.
    QSet<QDate> feriados;
    // A holiday with a fixed date uses it; one without a date is placed in inicio's year from its
    // month and day.
    QSqlQuery qf = ExecutarConsulta(db, QStringLiteral("select data, dia, mes from repferiado"), {}, kContexto);
    while (qf.next()) {
        if (!qf.value(0).isNull())
            feriados.insert(qf.value(0).toDate());
        else
            feriados.insert(QDate(inicio.year(), qf.value(2).toInt(), qf.value(1).toInt()));
    }
    // Workdays are Monday to Friday (dayOfWeek 1-5) that are not holidays.
    QList<QDate> uteis;
    for (QDate d = inicio; d <= fim; d = d.addDays(1))
        if (d.dayOfWeek() <= 5 && !feriados.contains(d))
            uteis << d;
    // Indices 2 and 5 of uteis are used below, and the guard asks for at least eight workdays.
    if (uteis.size() < 8)
        Falhar(QStringLiteral("Empresa de demonstração: mês sem dias úteis bastantes."));
    r.Ausente = r.Funcionarios[kAusente];
    r.DiaAusente = uteis[2];
    r.Esquecido = r.Funcionarios[kEsquecido];
    r.DiaEsquecido = uteis[5];

    QList<Marcacao> marcacoes;
    // Times are minutes since midnight; the absent employee's chosen day gets no punches at all.
    for (int f = 0; f < int(std::size(kFuncionarios)); ++f) {
        for (const QDate &d : uteis) {
            if (f == kAusente && d == r.DiaAusente)
                continue;
            // Mostly on time: a few minutes either side, now and then a late arrival.
            int chegada = 8 * 60 + variacao(f, d, -6, 4);
            // About one day in ten (a draw of 0 out of 0..9) is a late arrival, between 08:08 and
            // 08:25.
            if (variacao(f + 11, d, 0, 9) == 0)
                chegada = 8 * 60 + variacao(f, d, 8, 25);
            const int almoco = 12 * 60 + variacao(f + 3, d, 0, 5);
            const int volta = 13 * 60 + variacao(f + 5, d, -4, 3);
            int saida = 17 * 60 + variacao(f + 7, d, 0, 6);
            // Some overtime at the end of the day, more for the second employee.
            if (variacao(f + 13, d, 0, f == 1 ? 2 : 8) == 0)
                saida = 17 * 60 + variacao(f, d, 30, 95);
            QList<int> horas{chegada, almoco, volta, saida};
            // Dropping index 2 removes the return from lunch, leaving three punches on the
            // forgotten day.
            if (f == kEsquecido && d == r.DiaEsquecido)
                horas.removeAt(2);
            for (int h : horas)
                marcacoes.append({QDateTime(d, QTime(h / 60, h % 60)), pis[f]});
        }
    }
    // AFD records go in time order; the stable sort keeps the employee order for punches at the
    // same minute.
    std::stable_sort(marcacoes.begin(), marcacoes.end(),
                     [](const Marcacao &a, const Marcacao &b) { return a.Quando < b.Quando; });

    // The clock's AFD file, imported like one the user picked.
    TKpPonto kp;
    kp.setPath(PastaTemporaria);
    TPonto_AFD &afd = kp.Ponto_AFD();
    auto &c = afd.Cabecalho();
    // The header's identification, the clock's fabrication number and the period inicio..fim come
    // from the same values that were written to the database.
    c.Campo03 = QStringLiteral("1");
    c.Campo04 = cnpj;
    c.Campo06 = r.RazaoSocial;
    c.Campo07 = QStringLiteral("00004003650006781");
    c.Campo08 = inicio.toString(QStringLiteral("ddMMyyyy"));
    c.Campo09 = fim.toString(QStringLiteral("ddMMyyyy"));
    c.Campo10 = fim.addDays(1).toString(QStringLiteral("ddMMyyyy"));
    c.Campo11 = QStringLiteral("0700");
    auto &r2 = afd.Registro2();
    r2.Campo03 = inicio.addDays(-1).toString(QStringLiteral("ddMMyyyy"));
    r2.Campo04 = QStringLiteral("1000");
    r2.Campo05 = QStringLiteral("1");
    r2.Campo06 = cnpj;
    r2.Campo08 = r.RazaoSocial;
    r2.Campo09 = QStringLiteral("RUA DAS FLORES, 100 - CENTRO - SÃO PAULO/SP");
    afd.setNSR(1);
    for (const Marcacao &m : marcacoes) {
        auto *p = afd.Registro3().New();
        p->Campo03 = m.Quando.date().toString(QStringLiteral("ddMMyyyy"));
        p->Campo04 = m.Quando.time().toString(QStringLiteral("hhmm"));
        p->Campo05 = m.Pis;
    }
    const QString nome = QStringLiteral("AFD_DEMONSTRACAO.txt");
    if (!kp.SaveFileTXT_AFD(nome))
        Falhar(QStringLiteral("Empresa de demonstração: o arquivo AFD não foi gravado."));
    TImportadorAFD importador(db);
    const TResultadoImportacaoAFD res = importador.Importar(rep, QDir(PastaTemporaria).filePath(nome), QStringLiteral("1510"));
    // The import must accept every punch: no unknown PIS, no rejection, and as many type-3 records
    // as were generated; otherwise the whole transaction is dropped.
    if (!res.NaoEncontrados.isEmpty() || !res.Rejeitadas.isEmpty() || res.Registros[3] != marcacoes.size())
        Falhar(QStringLiteral("Empresa de demonstração: a importação das marcações não conferiu."));
    r.Marcacoes = res.Registros[3];
    // Confirmed only after the import has been checked.
    t.confirmar();
    return r;
}
