#include "collection/arquivos/rep_afdt.h"

#include "collection/arquivos/rep_aej.h"
#include "collection/legal/arquivotexto.h"
#include "collection/legal/kpponto.h"
#include "collection/legal/registrofixo.h"
#include "core/base/datafolder.h"
#include "core/base/documentos.h"
#include "core/base/encoding.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/base/relogio.h"
#include "core/dados/conexao.h"
#include "core/dados/consultasql.h"
#include "core/dados/registroemitente.h"
#include "core/dados/travas.h"
#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/ponto/diaponto.h"
#include "timekeeping/engine/somahoras.h"
#include "timekeeping/ponto/registrosponto.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>
#include <optional>

namespace ArquivosLegais {

QString TextoData(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QString();
}

QString TextoHora(const QString &hora)
{
    const QString d = Digitos(hora);
    return d.isEmpty() ? d : d.rightJustified(4, u'0');
}

TEmpregador LerEmpregador(const QSqlDatabase &db)
{
    const QSqlRecord r = LerEmitente(db);
    TEmpregador e;
    e.documento = r.value(QStringLiteral("cnpjcpf")).toString();
    e.documento.remove(u'.').remove(u'-').remove(u'/');
    e.documento = e.documento.trimmed();
    e.tipo = e.documento.size() == 14 ? QStringLiteral("1") : QStringLiteral("2");
    e.cei = r.value(QStringLiteral("cei")).toString();
    e.razaosocial = r.value(QStringLiteral("razaosocial")).toString();
    return e;
}

QString PessoaDaMarcacao(const TMarcacao &m)
{
    if (!m.identificador.isEmpty())
        return m.identificador;
    return m.codrepfuncionario > 0 ? QStringLiteral("#%1").arg(m.codrepfuncionario) : m.pis;
}

QChar FonteAFDT(const QString &tipo, int codrepfuncionario)
{
    if (tipo == QLatin1String("B") || codrepfuncionario <= 0)
        return u'O';
    if (tipo == QLatin1String("P"))
        return u'P';
    return u'I';
}

QVector<TMarcaAFDT> ClassificarAFDT(const QVector<TMarcacao> &marcacoes)
{
    QVector<TMarcaAFDT> r;
    r.reserve(marcacoes.size());
    // Entries and exits by work day of the current person: a night shift's exit after midnight
    // closes the pair its entry opened the day before, and a punch no day record holds counts
    // on its own date.
    QHash<QDate, QPair<int, int>> contagem;
    int ultima = -1; // the last punch of the person that counted
    QString pessoa;
    for (int i = 0; i < marcacoes.size(); ++i) {
        const TMarcacao &m = marcacoes.at(i);
        if (QString p = PessoaDaMarcacao(m); i == 0 || p != pessoa) {
            pessoa = std::move(p);
            contagem.clear();
            ultima = -1;
        }
        auto &[entradas, saidas] = contagem[m.diatrabalho.isValid() ? m.diatrabalho : m.data];
        TMarcaAFDT a;
        a.fonte = FonteAFDT(m.tipo, m.codrepfuncionario);
        if (m.tipo == QLatin1String("D")) {
            a.marca = u'D';
        } else if (ultima >= 0
                   && (m.repetida || (marcacoes.at(ultima).data == m.data && marcacoes.at(ultima).hora == m.hora))) {
            // Its minute, or the punch read twice, counts once, as in the day record.
            a.marca = r.at(ultima).marca;
            a.par = r.at(ultima).par;
            r.append(a);
            continue;
        } else if (saidas == entradas) {
            a.marca = u'E';
            ++entradas;
        } else {
            a.marca = u'S';
            ++saidas;
        }
        a.par = entradas;
        if (a.marca != u'D')
            ultima = i;
        r.append(a);
    }
    return r;
}

QString LinhaExpMod1(const QString &codempresa, qint64 matricula, const QString &evento, const QString &valor)
{
    const QString empresa = codempresa.trimmed();
    if (empresa.size() > 4)
        Falhar(QStringLiteral("O código da empresa %1 tem mais de 4 dígitos.").arg(empresa));
    if (matricula == 0)
        Falhar(QStringLiteral("A matrícula 0 não identifica o funcionário."));
    if (matricula < 0 || matricula > 99999)
        Falhar(QStringLiteral("A matrícula %1 não cabe em 5 dígitos.").arg(matricula));
    QString v = valor;
    v.remove(u':');
    return empresa.rightJustified(4, u'0') + QString::number(matricula).rightJustified(5, u'0') + evento
           + v.rightJustified(12, u'0').left(12);
}

} // namespace ArquivosLegais

using namespace ArquivosLegais;

namespace {

// The folder of a file kind in the data folder, created when missing.
QString Pasta(const QString &nome)
{
    const QString p = CriarPastaPrivada(nome);
    if (p.isEmpty())
        Falhar(QStringLiteral("Não foi possível criar a pasta %1.").arg(CaminhoDados(nome)));
    return p;
}

// The work day of each punch that a day record of the period holds, or of the day before it
// (whose night may end on the period's first day) or the day after it (whose early entry may
// fall on the period's last day): the earliest when two hold it; and the punches a day record
// reads as the one before read twice.
struct TDiasDeTrabalho
{
    QHash<int, QDate> dias;
    QSet<int> repetidas;
};
TDiasDeTrabalho DiasDeTrabalho(const QSqlDatabase &db, const QDate &d1, const QDate &d2)
{
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("select data, codponto1, codponto2, codponto3, codponto4, codponto5, "
                                                  "codponto6, codponto7, codponto8, codponto9, codponto10, tipo1, tipo2, "
                                                  "tipo3, tipo4, tipo5, tipo6, tipo7, tipo8, tipo9, tipo10, repetido1, "
                                                  "repetido2, repetido3, repetido4, repetido5, repetido6, repetido7, "
                                                  "repetido8, repetido9, repetido10 "
                                                  "from repgerenciamentodeponto where data between ? and ? order by data desc"),
                                   {d1.addDays(-1), d2.addDays(1)}, QStringLiteral("Dias de trabalho das marcações"));
    TDiasDeTrabalho r;
    while (q.next()) {
        const QDate data = q.value(0).toDate();
        for (int n = 1; n <= 10; ++n)
            if (const int cod = q.value(n).toInt(); cod > 0) {
                r.dias.insert(cod, data);
                if (LidoDuasVezes(q.value(n + 10).toString(), q.value(n + 20).toBool()))
                    r.repetidas.insert(cod);
                else
                    r.repetidas.remove(cod);
            }
    }
    return r;
}

// The punches of the period with their clock's serial and, of several reason links, the
// latest one's reason: one row per punch, by person (PessoaDaMarcacao), date and time. With
// diaTrabalho, also the work day of each punch: that of its day record, or of another punch of
// the same person and minute, which the day record counts once; and, marked anterior, the
// punches dated before the period that the day records of its first day or the day before hold
// (a journey the period goes on with).
QVector<TMarcacao> LerMarcacoes(const QSqlDatabase &db, const QDate &d1, const QDate &d2, bool diaTrabalho = false)
{
    const TDiasDeTrabalho trabalho = diaTrabalho ? DiasDeTrabalho(db, d1, d2) : TDiasDeTrabalho();
    const QHash<int, QDate> &dias = trabalho.dias;
    QList<int> doInicio;
    for (auto it = dias.cbegin(); it != dias.cend(); ++it)
        if (it.value() <= d1)
            doInicio << it.key();
    QSqlQuery q = ExecutarConsulta(
        db,
        QStringLiteral("select ra.nsr, ra.datamarcacao, ra.horamarcacao, ra.pis, ra.tipo, ra.codrepfuncionario, "
                       "r.numerofabricacao, m.motivo, ra.codrepafdregistro3, f.pis, f.cpf from repafdregistro3 ra "
                       "left join rep r on r.codrep = ra.codrep "
                       "left join repfuncionario f on f.codrepfuncionario = ra.codrepfuncionario "
                       "left join (select distinct on (mp.codrepgerenciamentodeponto) mp.codrepgerenciamentodeponto as cod, "
                       "mo.motivo from repmotivoponto mp left join repmotivo mo on mo.codrepmotivo = mp.codrepmotivo "
                       "order by mp.codrepgerenciamentodeponto, mp.codrepmotivoponto desc) m "
                       "on m.cod = ra.codrepafdregistro3 "
                       "where ra.datamarcacao between ? and ? "
                       "or (ra.codrepafdregistro3 = any(cast(? as integer[])) and ra.datamarcacao < ?) "
                       "order by ra.datamarcacao, ra.horamarcacao, ra.codrepafdregistro3"),
        {d1, d2, ArrayCodigos(doInicio), d1}, QStringLiteral("Marcações do período"));
    QVector<TMarcacao> r;
    QVector<QString> pessoas;
    QHash<int, QString> identificadores; // by employee, worked out once
    while (q.next()) {
        TMarcacao m;
        m.nsr = q.value(0).toLongLong();
        m.data = q.value(1).toDate();
        m.hora = q.value(2).toString();
        m.pis = q.value(3).toString();
        m.tipo = q.value(4).toString().trimmed();
        m.codrepfuncionario = q.value(5).toInt();
        m.numerofabricacao = q.value(6).toString();
        m.motivo = q.value(7).toString();
        m.diatrabalho = dias.value(q.value(8).toInt());
        m.repetida = trabalho.repetidas.contains(q.value(8).toInt());
        m.anterior = m.data < d1;
        if (m.codrepfuncionario > 0) {
            auto it = identificadores.find(m.codrepfuncionario);
            if (it == identificadores.end())
                it = identificadores.insert(m.codrepfuncionario,
                                            IdentificadorFuncionario(q.value(9).toString(), q.value(10).toString()).numero);
            m.identificador = *it;
        } else {
            m.identificador = m.pis;
        }
        pessoas.append(PessoaDaMarcacao(m));
        r.append(std::move(m));
    }
    // By person, each in the order read (date, time); persons by the identifier written.
    QVector<qsizetype> ordem(r.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) { return pessoas.at(a) < pessoas.at(b); });
    QVector<TMarcacao> ordenadas;
    ordenadas.reserve(r.size());
    for (qsizetype i : std::as_const(ordem))
        ordenadas.append(std::move(r[i]));
    r = std::move(ordenadas);
    // Punches of one person and minute are neighbours here: those no day record names share
    // the work day of the one it names.
    for (qsizetype i = 0, j = 0; diaTrabalho && i < r.size(); i = j) {
        QDate dia;
        const QString &pessoa = pessoas.at(ordem.at(i));
        for (j = i; j < r.size() && pessoas.at(ordem.at(j)) == pessoa && r.at(j).data == r.at(i).data
                    && r.at(j).hora == r.at(i).hora;
             ++j)
            if (!dia.isValid())
                dia = r.at(j).diatrabalho;
        for (qsizetype k = i; k < j && dia.isValid(); ++k)
            r[k].diatrabalho = dia;
    }
    return r;
}

} // namespace

QVector<int> ArquivosLegais::FuncionariosDoPeriodo(const QSqlDatabase &db, const QDate &inicial)
{
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("select codrepfuncionario from repfuncionario "
                                                  "where not coalesce(demitido, false) or datademissao >= ? "
                                                  "order by nome, codrepfuncionario"),
                                   {inicial}, QStringLiteral("Funcionários do período"));
    QVector<int> r;
    while (q.next())
        r.append(q.value(0).toInt());
    return r;
}

bool ArquivosLegais::FuncionariosIdentificados(const QSqlDatabase &db, const QVector<int> &codigos, const QString &arquivo)
{
    if (codigos.isEmpty())
        return true;
    QSqlQuery q = ExecutarConsulta(db,
                                   QStringLiteral("select codrepfuncionario, nome, pis, cpf from repfuncionario "
                                                  "where codrepfuncionario = any(cast(? as integer[])) "
                                                  "order by nome, codrepfuncionario"),
                                   {ArrayCodigos(codigos)}, QStringLiteral("Identificadores dos funcionários"));
    QStringList sem;
    while (q.next())
        if (IdentificadorFuncionario(q.value(2).toString(), q.value(3).toString()).vazio())
            sem << QStringLiteral("Cód. %1 - %2").arg(q.value(0).toInt()).arg(q.value(1).toString().trimmed());
    if (sem.isEmpty())
        return true;
    const QString motivo =
        sem.size() == 1
            ? QStringLiteral("o funcionário abaixo não tem PIS nem CPF no cadastro, e o arquivo não pode "
                             "identificá-lo. Informe o PIS ou o CPF no cadastro do funcionário")
            : QStringLiteral("os funcionários abaixo não têm PIS nem CPF no cadastro, e o arquivo não pode "
                             "identificá-los. Informe o PIS ou o CPF no cadastro de cada um");
    MostrarAlerta(QStringLiteral("O arquivo %1 não foi gerado: %2 e gere o arquivo novamente.\n\n").arg(arquivo, motivo)
                      + sem.join(u'\n'),
                  TAPressioneESC);
    return false;
}

namespace {

// The identifier the line of a punch writes: in the AFDT its person's, else the one it was
// stored with; in the raw AFD the one it was stored with, else (a punch typed in for an
// employee without a PIS) its employee's.
QString IdentificadorEscrito(const TMarcacao &m, bool bruto)
{
    if (bruto)
        return SemPIS(m.pis) && m.codrepfuncionario > 0 && !m.identificador.isEmpty() ? m.identificador : m.pis;
    return m.identificador.isEmpty() ? m.pis : m.identificador;
}

// Whether every employee whose punch the file writes can be named by it (FuncionariosIdentificados).
bool MarcacoesIdentificadas(const QSqlDatabase &db, const QVector<TMarcacao> &marcacoes, bool bruto, const QString &arquivo)
{
    QVector<int> semIdentificador;
    for (const TMarcacao &m : marcacoes)
        if (!m.anterior && m.codrepfuncionario > 0 && SemPIS(IdentificadorEscrito(m, bruto))
            && !semIdentificador.contains(m.codrepfuncionario))
            semIdentificador << m.codrepfuncionario;
    return FuncionariosIdentificados(db, semIdentificador, arquivo);
}

void Avisar(const QString &titulo, const QString &arquivo)
{
    MostrarAlerta(titulo + arquivo, TAPressioneESC);
}

// The header the AFDT and the ACJEF share: employer, period and the moment of generation.
template <class C>
void PreencherCabecalhoPeriodo(C &cab, const TEmpregador &e, const QDate &inicial, const QDate &final)
{
    const QDateTime agora = QDateTime::currentDateTime();
    cab.Campo03 = e.tipo;
    cab.Campo04 = e.documento;
    cab.Campo05 = e.cei;
    cab.Campo06 = e.razaosocial;
    cab.Campo07 = TextoData(inicial);
    cab.Campo08 = TextoData(final);
    cab.Campo09 = TextoData(agora.date());
    cab.Campo10 = agora.toString(QStringLiteral("HHmm"));
}

void ChecarPeriodo(const QDate &inicial, const QDate &final)
{
    if (!inicial.isValid() || !final.isValid() || inicial > final)
        Falhar(QStringLiteral("Informe uma Data Correta para Filtrar!"));
}

} // namespace

TREP_AFDT::TREP_AFDT(const QSqlDatabase &db) : m_db(db) {}

QString TREP_AFDT::PastaArquivo(TTipoArquivo tipo)
{
    switch (tipo) {
    case TTipoArquivo::AFDT:
        return QStringLiteral("AFDT");
    case TTipoArquivo::ACJEF:
        return QStringLiteral("ACJEF");
    case TTipoArquivo::AEJ:
        return QStringLiteral("AEJ");
    case TTipoArquivo::AFD:
        return QStringLiteral("AFD");
    case TTipoArquivo::ExpProsoft:
        return QStringLiteral("EXP_Prosoft");
    }
    return {};
}

QString TREP_AFDT::NomeArquivo(TTipoArquivo tipo, const QDate &inicial, const QDate &final)
{
    const QString hoje = TextoData(QDate::currentDate());
    switch (tipo) {
    case TTipoArquivo::AFDT:
        return QStringLiteral("AFDT_%1_%2_%3.txt").arg(TextoData(inicial), TextoData(final), hoje);
    case TTipoArquivo::ACJEF:
        return QStringLiteral("ACJEF_%1_%2.TXT").arg(TextoData(inicial), TextoData(final));
    case TTipoArquivo::AEJ:
        return TmREP_AEJ::NomeArquivo(inicial, final);
    case TTipoArquivo::AFD:
        return QStringLiteral("AFD_%1_%2.txt").arg(TextoData(inicial), TextoData(final));
    case TTipoArquivo::ExpProsoft:
        return QStringLiteral("EXP_Prosoft_%1_%2_%3.txt").arg(TextoData(inicial), TextoData(final), hoje);
    }
    return {};
}

TREP_AFDT &TREP_AFDT::Instancia()
{
    static TREP_AFDT instancia;
    return instancia;
}

QSqlDatabase TREP_AFDT::db() const
{
    return m_db.isValid() ? m_db : DefaultConnection();
}

void TREP_AFDT::GerarAFD(const QDate &inicial, const QDate &final)
{
    ChecarPeriodo(inicial, final);
    m_ultimoArquivo.clear();
    const QString pasta = Pasta(PastaArquivo(TTipoArquivo::AFD));
    const TEmpregador e = LerEmpregador(db());
    const QVector<TMarcacao> marcacoes = LerMarcacoes(db(), inicial, final);
    if (!MarcacoesIdentificadas(db(), marcacoes, true, QStringLiteral("AFD")))
        return;

    TKpPonto kp;
    const TKpTXTClass &w = kp.Ponto_AFD();
    KpPonto_AFD::TCabecalho cab;
    cab.Campo03 = e.tipo;
    cab.Campo04 = e.documento;
    cab.Campo05 = e.cei;
    cab.Campo06 = e.razaosocial;
    cab.Campo07 = QStringLiteral("00000000000000001");
    cab.Campo08 = TextoData(inicial);
    cab.Campo09 = TextoData(final);
    const QDateTime agora = QDateTime::currentDateTime();
    cab.Campo10 = TextoData(agora.date());
    cab.Campo11 = agora.toString(QStringLiteral("HHmm"));
    QString texto = KpPonto_AFD::EscreverLinha(w, 1, cab);
    texto.reserve(texto.size() + marcacoes.size() * 36 + 12);
    // Every punch of the period with its own NSR: all clocks, inserted and disregarded ones,
    // and PIS numbers of no employee.
    KpPonto_AFD::TRegistro3 r;
    for (const TMarcacao &m : marcacoes) {
        r.Campo03 = TextoData(m.data);
        r.Campo04 = TextoHora(m.hora);
        r.Campo05 = IdentificadorEscrito(m, true);
        texto += KpPonto_AFD::EscreverLinha(w, m.nsr, r);
    }
    texto += LinhaNumerada(w, marcacoes.size() + 2, "9");

    const QString nome = JuntarCaminho(pasta, NomeArquivo(TTipoArquivo::AFD, inicial, final));
    GravarArquivoCompleto(nome, ParaWindows1252(texto));
    m_ultimoArquivo = nome;
    Avisar(QStringLiteral("Arquivo AFD (Marcações Brutas) Gerado no Destino: "), nome);
}

void TREP_AFDT::GerarAFDT(const QDate &inicial, const QDate &final)
{
    ChecarPeriodo(inicial, final);
    m_ultimoArquivo.clear();
    const QString pasta = Pasta(PastaArquivo(TTipoArquivo::AFDT));
    const QVector<TMarcacao> marcacoes = LerMarcacoes(db(), inicial, final, true);
    // A period without punches gives no file.
    if (std::all_of(marcacoes.cbegin(), marcacoes.cend(), [](const TMarcacao &m) { return m.anterior; }))
        return;
    if (!MarcacoesIdentificadas(db(), marcacoes, false, QStringLiteral("AFDT")))
        return;
    const TEmpregador e = LerEmpregador(db());
    const QVector<TMarcaAFDT> marcas = ClassificarAFDT(marcacoes);

    TKpPonto kp;
    TPonto_AFDT &afdt = kp.Ponto_AFDT();
    PreencherCabecalhoPeriodo(afdt.Cabecalho(), e, inicial, final);
    afdt.Registro2().reserve(marcacoes.size());
    for (int i = 0; i < marcacoes.size(); ++i) {
        const TMarcacao &m = marcacoes.at(i);
        if (m.anterior)
            continue;
        const TMarcaAFDT &a = marcas.at(i);
        KpPonto_AFDT::TRegistro2 *r = afdt.Registro2().New();
        r->Campo03 = TextoData(m.data);
        r->Campo04 = TextoHora(m.hora);
        // Each person under his own identifier: an employee registered without a PIS under his CPF.
        r->Campo05 = IdentificadorEscrito(m, false);
        r->Campo06 = m.numerofabricacao;
        r->Campo07 = a.marca;
        r->Campo08 = QString::number(a.par).rightJustified(2, u'0');
        r->Campo09 = a.fonte;
        r->Campo10 = m.motivo;
    }
    kp.setPath(pasta + u'/');
    const QString arquivo = NomeArquivo(TTipoArquivo::AFDT, inicial, final);
    kp.SaveFileTXT_AFDT(arquivo);
    m_ultimoArquivo = JuntarCaminho(pasta, arquivo);
    Avisar(QStringLiteral("Arquivo AFDT Gerado no Destino: "), m_ultimoArquivo);
}

namespace {

// The time sheet of the period for the ACJEF, the AEJ or the export, on this module's own run
// object (its hooks are this generation's). False when the run did not complete: its message
// was shown. processados: the employees it computed, in order. registrosAtuais: the day records
// of the period were just rebuilt, so the hourly workers' are not rebuilt again.
bool RodarApuracao(const QSqlDatabase &db, const QDate &inicial, const QDate &final, const QString &tipo,
                   const TProgresso &progresso, const decltype(TREP_Relatorio::GerarExpMod1) &exp,
                   QVector<int> &processados, bool registrosAtuais = false)
{
    TREP_Relatorio rel(db);
    if (!registrosAtuais)
        rel.OrganizarPontos = TREP_Relatorio::Instancia().OrganizarPontos;
    rel.GerarExpMod1 = exp;
    rel.MostrarRelatorios = [&](const TContextoFimApuracao &c) { processados = c.processados; };
    TPedidoEspelho p;
    p.dtpInicial = p.inicialbh = inicial;
    p.dtpFinal = p.finalbh = final;
    p.saldobh = true;
    p.IgnorarDadosSalvos = true;
    p.tipo = tipo;
    p.SomenteSaldo = false;
    p.escolha.lista = FuncionariosDoPeriodo(db, inicial);
    p.progresso = progresso;
    return rel.GerarEspelho(p);
}

// Holds the run's lock from the time sheet to the file, so that no other workstation's run
// replaces the rows being read. False (with the run's message) when another run holds it.
bool TravarApuracao(std::optional<TravaSessao> &trava, const QSqlDatabase &db)
{
    trava.emplace(db, ChaveTrava::Apuracao);
    if (trava->obtida())
        return true;
    MostrarAlerta(kMensagemApuracaoEmAndamento, TAPressioneESC);
    return false;
}

// The day records of the employees rebuilt for the period, through the rebuild the punch grid
// and the reports use. False, and nothing to be written, when anyone's could not be rebuilt
// (each named with his reason) or the listener stopped the rebuild.
bool RecalcularRegistros(const QSqlDatabase &db, const QVector<int> &funcionarios, const QDate &inicial,
                         const QDate &final, const TProgresso &progresso, const QString &arquivo)
{
    TRegistrosPonto registros(db);
    bool parado = false;
    registros.Progresso = [&](const TPassoProgresso &p) {
        parado = !progresso(p) || parado;
        return !parado;
    };
    TFalhasRecalculo falhas(QStringLiteral("AFDT"), QStringLiteral("repgerenciamentodeponto"),
                            QStringLiteral("Gerar") + arquivo);
    registros.RecalcularFuncionarios(funcionarios, inicial, final, falhas.Aviso());
    if (!falhas.Vazia())
        MostrarAlerta(QStringLiteral("Os pontos dos funcionários abaixo não foram recalculados; o arquivo %1 não foi "
                                     "gerado.\n\n")
                              .arg(arquivo)
                          + falhas.Texto(),
                      TAPressioneESC);
    return falhas.Vazia() && !parado;
}

// The lock, then the run: false when another run holds the lock or the run did not complete
// (the message was shown). The lock stays held in trava until the file is written.
bool ApurarComTrava(std::optional<TravaSessao> &trava, const QSqlDatabase &db, const QDate &inicial,
                    const QDate &final, const QString &tipo, const TProgresso &progresso,
                    const decltype(TREP_Relatorio::GerarExpMod1) &exp, QVector<int> &processados)
{
    return TravarApuracao(trava, db) && RodarApuracao(db, inicial, final, tipo, progresso, exp, processados);
}

// The loading window while a file is made, closed also when a step fails.
struct TJanelaCarregando
{
    TJanelaCarregando() { Carregando(TCInicio); }
    ~TJanelaCarregando() { Carregando(TCFim); }
};

// The weekday column of a schedule for a date.
int IndiceDia(const QDate &d)
{
    return d.dayOfWeek() % 7; // 0 Sunday ... 6 Saturday
}

struct THorarioACJEF
{
    int sequencia = 0; // 0: no times to declare, not in the file's list
    QString identificacao;
    bool dias[7] = {};
    QString tempos[4]; // entry, start and end of the break, exit (hhmm; empty: none)
};

// The file's contract schedules (its type 2 records), by schedule code. Those with a first
// entry are numbered 1, 2, 3 ... by code, with their first periods, as always; a schedule without
// one but with a working day's times (filled day by day, its first periods left empty) follows
// them, by code, with the times of its first working day from Monday on, so that its days name a
// schedule the file declares. A schedule with no times at all has no record. Every schedule keeps
// its weekdays for the days-off rule.
QHash<int, THorarioACJEF> HorariosACJEF(const QSqlDatabase &db, TPonto_ACJEF &acjef)
{
    static const char *const kDias[7] = {"domingo", "segunda", "terca", "quarta", "quinta", "sexta", "sabado"};
    QStringList colunas{QStringLiteral("codrephorario"), QStringLiteral("coalesce(identificacao, '')"),
                        QStringLiteral("p1entrada"), QStringLiteral("p1saida"), QStringLiteral("p2entrada"),
                        QStringLiteral("p2saida")};
    for (const char *d : kDias) {
        const QString dia = QString::fromLatin1(d);
        colunas << QStringLiteral("coalesce(%1, false)").arg(dia) << dia + QStringLiteral("ent1")
                << dia + QStringLiteral("sai1") << dia + QStringLiteral("ent2") << dia + QStringLiteral("sai2");
    }
    QSqlQuery q = ExecutarConsulta(
        db, QStringLiteral("select %1 from rephorario order by codrephorario").arg(colunas.join(QStringLiteral(", "))), {},
        QStringLiteral("Horários"));
    QHash<int, THorarioACJEF> horarios;
    QVector<int> comPrimeiro, porDia; // codes in order, by where their times come from
    while (q.next()) {
        THorarioACJEF h;
        h.identificacao = q.value(1).toString();
        for (int i = 0; i < 7; ++i)
            h.dias[i] = q.value(6 + 5 * i).toBool();
        const int codigo = q.value(0).toInt();
        if (!TextoHora(q.value(2).toString()).isEmpty()) {
            for (int t = 0; t < 4; ++t)
                h.tempos[t] = TextoHora(q.value(2 + t).toString());
            comPrimeiro << codigo;
        } else {
            for (int k = 1; k <= 7; ++k) { // Monday first, Sunday last
                const int i = k % 7, base = 6 + 5 * i;
                if (!h.dias[i] || TextoHora(q.value(base + 1).toString()).isEmpty())
                    continue;
                for (int t = 0; t < 4; ++t)
                    h.tempos[t] = TextoHora(q.value(base + 1 + t).toString());
                porDia << codigo;
                break;
            }
        }
        horarios.insert(codigo, h);
    }
    int sequencia = 0;
    for (int codigo : comPrimeiro + porDia) {
        THorarioACJEF &h = horarios[codigo];
        h.sequencia = ++sequencia;
        KpPonto_ACJEF::TRegistro2 *r = acjef.Registro2().New();
        r->Campo03 = QString::number(h.sequencia).rightJustified(4, u'0');
        r->Campo04 = h.tempos[0];
        r->Campo05 = h.tempos[1];
        r->Campo06 = h.tempos[2];
        r->Campo07 = h.tempos[3];
    }
    return horarios;
}

// The days the ACJEF leaves out for want of a declared schedule, per employee and cause, in
// the order read (each employee's by date).
class TDiasForaACJEF
{
public:
    // semHorario: none in force; else horario names the one in force, which has no times.
    void Acrescentar(int codigo, const QString &nome, bool semHorario, const QString &horario, const QDate &data)
    {
        if (m_grupos.isEmpty() || m_grupos.last().codigo != codigo || m_grupos.last().semHorario != semHorario
            || m_grupos.last().horario != horario)
            m_grupos.append({codigo, nome, horario, semHorario, {}});
        m_grupos.last().datas.append(data);
    }
    // The lines added to the run's message; empty when no day was left out.
    QString Texto() const
    {
        if (m_grupos.isEmpty())
            return {};
        QStringList linhas{QStringLiteral("\n\nDias que não constam do ACJEF por não terem horário contratual declarado "
                                          "no arquivo (as marcações deles constam do AFDT e do AEJ):")};
        for (const Grupo &g : m_grupos)
            linhas << (g.semHorario ? QStringLiteral("Funcionário(a) %1 sem horário em vigor em %2.")
                                          .arg(g.nome, TrechosDeDatas(g.datas))
                                    : QStringLiteral("Funcionário(a) %1 em %2: o horário \"%3\" não tem entrada nem "
                                                     "saída cadastradas.")
                                          .arg(g.nome, TrechosDeDatas(g.datas), g.horario));
        return linhas.join(u'\n');
    }

private:
    struct Grupo
    {
        int codigo;
        QString nome;
        QString horario;
        bool semHorario;
        QVector<QDate> datas;
    };
    QVector<Grupo> m_grupos;
};

} // namespace

void TREP_AFDT::GerarACJEF(const QDate &inicial, const QDate &final)
{
    ChecarPeriodo(inicial, final);
    m_ultimoArquivo.clear();
    const TJanelaCarregando janela;
    std::optional<TravaSessao> trava;
    QVector<int> processados;
    if (ApurarComTrava(trava, db(), inicial, final, QStringLiteral("ACJEF"), {}, {}, processados))
        GravarACJEF(inicial, final, processados);
}

void TREP_AFDT::GravarACJEF(const QDate &inicial, const QDate &final, const QVector<int> &funcionarios)
{
    m_ultimoArquivo.clear();
    const QString pasta = Pasta(PastaArquivo(TTipoArquivo::ACJEF));
    const TEmpregador e = LerEmpregador(db());
    TKpPonto kp;
    TPonto_ACJEF &acjef = kp.Ponto_ACJEF();
    acjef.LimpaRegistros();

    PreencherCabecalhoPeriodo(acjef.Cabecalho(), e, inicial, final);

    const QHash<int, THorarioACJEF> horarios = HorariosACJEF(db(), acjef);

    // Every computed day of the employees, with the day's rotation row, in one read; the
    // schedule of a day is the one in force that day (the day records' rule).
    const QHash<int, QVector<TVigencia>> vigencias = LerVigencias(db(), funcionarios, inicial, final);
    QSqlQuery q = ExecutarConsulta(
        db(),
        QStringLiteral("select f.pis, f.dataadmissao, coalesce(f.codrephorario, 0), r.data, r.ponto1, r.ht, r.hn, r.ex, "
                       "r.en, r.fa, e.codrephorario, e.folga, f.cpf, r.codrepfuncionario, f.datademissao, "
                       "coalesce(f.demitido, false), f.nome from reprelapuracaoponto r "
                       "join repfuncionario f on f.codrepfuncionario = r.codrepfuncionario "
                       "left join (select distinct on (codrepfuncionario, data) codrepfuncionario, data, codrephorario, folga "
                       "from repescalonamento where data between ? and ? "
                       "order by codrepfuncionario, data, codrepescalonamento desc) e "
                       "on e.codrepfuncionario = r.codrepfuncionario and e.data = r.data "
                       "where r.data between ? and ? "
                       "and r.codrepfuncionario = any(cast(? as integer[])) "
                       "order by r.codrepfuncionario, r.data"),
        {inicial, final, inicial, final, ArrayCodigos(funcionarios)},
        QStringLiteral("Dias do ACJEF"));
    const QString zero = QStringLiteral("0000");
    const QDate hoje = Hoje();
    QVector<int> semIdentificador;
    TDiasForaACJEF fora;
    while (q.next()) {
        const QDate data = q.value(3).toDate();
        int horario = VigenteEm(vigencias.value(q.value(13).toInt()), data, q.value(2).toInt(), TCampoVigencia::Horario);
        if (!q.value(10).isNull() && q.value(10).toInt() > 0 && !q.value(11).toBool())
            horario = q.value(10).toInt();
        const auto h = horarios.constFind(horario);
        const QString ponto1 = q.value(4).toString().trimmed();
        // A day off without punches, a day that has not ended without punches and a day outside
        // the contract (before the admission, after the dismissal) are no working days.
        if ((h == horarios.cend() || !h->dias[IndiceDia(data)] || !DiaEncerrado(data, hoje)) && ponto1.isEmpty())
            continue;
        const TContrato contrato = TContrato::DoCadastro(q.value(1).toDate(), q.value(14).toDate(), q.value(15).toBool());
        if (!contrato.ForaDoContrato(data).isEmpty())
            continue;
        // Every line names a schedule the file declares: a day without one (none in force, or
        // one without any times) is left out and named; its punches stay in the AFDT and the AEJ.
        if (h == horarios.cend() || h->sequencia == 0) {
            fora.Acrescentar(q.value(13).toInt(), q.value(16).toString(), h == horarios.cend(),
                             h == horarios.cend() ? QString() : h->identificacao, data);
            continue;
        }
        // Each employee under his own identifier, as in the AFDT: one with none stops the file.
        const QString identificador = IdentificadorFuncionario(q.value(0).toString(), q.value(12).toString()).numero;
        if (identificador.isEmpty()) {
            if (const int cod = q.value(13).toInt(); !semIdentificador.contains(cod))
                semIdentificador << cod;
            continue;
        }
        const QString ex = q.value(7).toString(), fa = q.value(9).toString();
        // The sheet's overtime of the day (ex) holds its night part (en): the file declares it
        // once, the day part at 50% and the night part at 20%. A night part above what the bank
        // left on the sheet went to the bank with the rest.
        const int extra = SomaHorasMinutos(ex);
        const int extraNoturna = std::max(SomaHorasMinutos(q.value(8).toString()), 0);
        const int noturna = std::min(extraNoturna, std::max(extra, 0));
        KpPonto_ACJEF::TRegistro3 *r = acjef.Registro3().New();
        r->Campo03 = identificador.rightJustified(12, u'0');
        r->Campo04 = TextoData(data);
        r->Campo05 = TextoHora(ponto1);
        r->Campo06 = QString::number(h->sequencia).rightJustified(4, u'0');
        // The day and night hours that are not overtime: the sheet's ht is so already, its hn
        // holds the night overtime too, which the file declares as overtime (a day whose every
        // minute is overtime has no night hours of its own).
        r->Campo07 = TextoHora(q.value(5).toString());
        r->Campo08 = TextoHora(MinutosParaTexto(std::max(SomaHorasMinutos(q.value(6).toString()) - extraNoturna, 0)));
        r->Campo09 = TextoHora(MinutosParaTexto(extra - noturna));
        if (r->Campo09.isEmpty())
            r->Campo09 = zero;
        r->Campo10 = QStringLiteral("0500");
        r->Campo11 = r->Campo09 != zero ? QStringLiteral("D") : QStringLiteral(" ");
        r->Campo12 = TextoHora(MinutosParaTexto(noturna));
        if (r->Campo12.isEmpty())
            r->Campo12 = zero;
        r->Campo13 = QStringLiteral("0200");
        r->Campo14 = r->Campo12 != zero ? QStringLiteral("N") : QStringLiteral(" ");
        r->Campo15 = r->Campo16 = r->Campo18 = r->Campo19 = zero;
        r->Campo17 = r->Campo20 = QStringLiteral(" ");
        r->Campo21 = TextoHora(fa);
        const QString saldo = SomaHoras(ex, fa, QStringLiteral("-"));
        r->Campo22 = saldo.startsWith(u'-') ? QStringLiteral("2") : QStringLiteral("1");
        r->Campo23 = TextoHora(saldo);
    }

    if (!FuncionariosIdentificados(db(), semIdentificador, QStringLiteral("ACJEF")))
        return;
    kp.setPath(pasta + u'/');
    const QString arquivo = NomeArquivo(TTipoArquivo::ACJEF, inicial, final);
    kp.SaveFileTXT_ACJEF(arquivo);
    m_ultimoArquivo = JuntarCaminho(pasta, arquivo);
    MostrarAlerta(QStringLiteral("Arquivo ACJEF Gerado no Destino: ") + m_ultimoArquivo + fora.Texto(), TAPressioneESC);
}

void TREP_AFDT::GerarAEJ(const QDate &inicial, const QDate &final, const TProgresso &progresso)
{
    ChecarPeriodo(inicial, final);
    m_ultimoArquivo.clear();
    const TJanelaCarregando janela;
    std::optional<TravaSessao> trava;
    if (!TravarApuracao(trava, db()))
        return;
    // The file states the punches, absences and bank movements of this moment, as the AFDT, the
    // ACJEF and the time sheet do: the day records that give the marks their sequence are
    // rebuilt first, whatever the punch grid last made of them.
    const QVector<int> funcionarios = FuncionariosDoPeriodo(db(), inicial);
    if (!FuncionariosIdentificados(db(), funcionarios, QStringLiteral("AEJ")))
        return;
    QVector<int> processados;
    if (!RecalcularRegistros(db(), funcionarios, inicial, final, progresso, QStringLiteral("AEJ"))
        || !RodarApuracao(db(), inicial, final, QStringLiteral("AEJ"), {}, {}, processados, true))
        return;
    TmREP_AEJ aej;
    aej.EscolherArquivo = EscolherArquivoAEJ;
    aej.Gerar(inicial, final, funcionarios);
    m_ultimoArquivo = aej.ArquivoGerado();
}

void TREP_AFDT::ExpMod1(const QDate &inicial, const QDate &final, const TProgresso &progresso)
{
    ChecarPeriodo(inicial, final);
    m_ultimoArquivo.clear();
    const QString pasta = Pasta(PastaArquivo(TTipoArquivo::ExpProsoft));
    std::optional<TravaSessao> trava;
    IniciarExpMod1();
    QVector<int> processados;
    const bool ok = ApurarComTrava(
        trava, db(), inicial, final, QStringLiteral("ExpMod1"), progresso,
        [this](const QString &falta, const QString &atraso, const QString &noturno, const QString &dsr,
               const QString &extra, const QString &extraferiado, int codrep, int matricula) {
            GerarExpMod1(falta, atraso, noturno, dsr, extra, extraferiado, codrep, matricula);
        },
        processados);
    if (!ok)
        return;
    GravarExpMod1(inicial, final);
}

void TREP_AFDT::IniciarExpMod1()
{
    m_linhasExp.clear();
    m_exp.clear();
    // Each employee's name and the company code of the first clock linked to him.
    QSqlQuery q = ExecutarConsulta(
        db(),
        QStringLiteral("select f.codrepfuncionario, f.nome, v.codempresa from repfuncionario f "
                       "left join (select distinct on (vr.codrepfuncionario) vr.codrepfuncionario, r.codempresa "
                       "from vinculorepfuncionario vr join rep r on r.codrep = vr.codrep "
                       "order by vr.codrepfuncionario, vr.codvinculorepfuncionario) v "
                       "on v.codrepfuncionario = f.codrepfuncionario"),
        {}, QStringLiteral("Empresas dos funcionários"));
    while (q.next())
        m_exp.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).isNull() ? QString() : q.value(2).toString()});
    m_expIniciada = true;
}

void TREP_AFDT::GerarExpMod1(const QString &falta, const QString &atraso, const QString &noturno, const QString &dsr,
                             const QString &extra, const QString &extraferiado, int codrep, qint64 matricula)
{
    Q_UNUSED(dsr);
    if (!m_expIniciada)
        IniciarExpMod1();
    const TFuncionarioExp f = m_exp.value(codrep);
    QStringList linhas;
    try {
        const QString zero = QStringLiteral("0");
        const QPair<const char *, QString> eventos[] = {{"010", noturno}, {"723", falta},  {"178", atraso},
                                                        {"179", zero},    {"607", extra}, {"613", extraferiado}};
        for (const auto &ev : eventos)
            linhas << LinhaExpMod1(f.codempresa, matricula, QLatin1String(ev.first), ev.second);
    } catch (const ErroPrx &e) {
        // The employee is left out whole; the others' lines stay.
        Falhar(QStringLiteral("%1 (%2)").arg(e.mensagem(), f.nome));
    }
    m_linhasExp << linhas;
}

void TREP_AFDT::GravarExpMod1(const QDate &inicial, const QDate &final)
{
    const QString pasta = Pasta(PastaArquivo(TTipoArquivo::ExpProsoft));
    const QString nome = JuntarCaminho(pasta, NomeArquivo(TTipoArquivo::ExpProsoft, inicial, final));
    QString texto;
    for (const QString &l : std::as_const(m_linhasExp))
        texto += l + QStringLiteral("\r\n");
    GravarArquivoCompleto(nome, ParaWindows1252(texto));
    m_linhasExp.clear();
    m_expIniciada = false;
    m_ultimoArquivo = nome;
    Avisar(QStringLiteral("Arquivo de Exportação Prosoft Gerado no Destino: "), nome);
}
