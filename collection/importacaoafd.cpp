#include "collection/importacaoafd.h"

#include "collection/afd671.h"
#include "collection/legal/kpponto_afd.h"
#include "collection/leitorlinhas.h"
#include "core/base/documentos.h"
#include "core/base/erros.h"
#include "core/base/funcoesuteis.h"
#include "core/dados/consultasql.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"
#include "devices/controlid/relogiopontoc.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace {

const QString kContexto = QStringLiteral("Erro ao gravar o AFD no banco de dados");
// Records of a file compared with the stored ones per statement.
constexpr int kLinhasPorConferencia = 20000;

bool LerNSR(QStringView campo, int &nsr)
{
    const QStringView t = campo.trimmed();
    if (!SoDigitos(t) || t.size() > 9)
        return false;
    nsr = t.toInt();
    return true;
}

// "ddmmyyyy"; a null date when it is not a real day.
QDate DataDDMMAAAA(QStringView t)
{
    if (t.size() != 8 || !SoDigitos(t))
        return {};
    return QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.mid(0, 2).toInt());
}

// "hhmm" as "hh:mm"; empty when it is not a time of day.
QString HoraHHMM(QStringView t)
{
    if (t.size() != 4 || !SoDigitos(t) || t.mid(0, 2).toInt() > 23 || t.mid(2, 2).toInt() > 59)
        return {};
    return t.mid(0, 2).toString() + u':' + t.mid(2, 2).toString();
}

bool DataISO(QStringView t)
{
    return t.size() >= 10 && SoDigitos(t.mid(0, 4)) && t.at(4) == u'-' && SoDigitos(t.mid(5, 2)) && t.at(7) == u'-'
           && SoDigitos(t.mid(8, 2));
}

// "yyyy-mm-ddThh:mm..." (the clock's local time; the zone suffix is left out).
bool DataHoraISO(QStringView t, QDate &data, QString &hora)
{
    if (t.size() < 16 || !DataISO(t) || (t.at(10) != u'T' && t.at(10) != u' ') || !SoDigitos(t.mid(11, 2))
        || t.at(13) != u':' || !SoDigitos(t.mid(14, 2)))
        return false;
    data = QDate(t.mid(0, 4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
    if (!data.isValid() || t.mid(11, 2).toInt() > 23 || t.mid(14, 2).toInt() > 59)
        return false;
    hora = t.mid(11, 5).toString();
    return true;
}

// A control character (NUL among them) is in no record of either layout, and PostgreSQL text
// cannot hold a NUL.
bool TemCaractereDeControle(const QString &l)
{
    for (QChar c : l)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

QString Aparado(const QString &t)
{
    return t.trimmed();
}

// Columns of a PIS or CPF field in both layouts: the 11 digits zero-filled on the left.
constexpr int kColunasIdentificador = 12;
// Columns of the employer's CNPJ/CPF in the 1510 header and employer record.
constexpr int kColunasCNPJCPF = 14;

// A PIS or CPF read whole from a line shorter than its record: its 11 digits are there. When the
// line ends inside the field (cortado), a first digit "0" may be the field's fill with the last
// digit cut off: such 11 digits are not taken for whole.
bool IdentificadorInteiro(QStringView campo, bool cortado)
{
    int digitos = 0;
    QChar primeiro;
    for (QChar c : campo)
        if (c.unicode() >= u'0' && c.unicode() <= u'9' && digitos++ == 0)
            primeiro = c;
    return digitos >= 11 && !(cortado && primeiro == u'0');
}

} // namespace

// The layout a data line is written in, read from its own columns before anything is taken
// from it: the header's start date, or the date that follows the type in every other record.
QString LayoutDaLinhaAFD(const QString &l)
{
    if (l.size() < 10)
        return {};
    if (l.at(9) == u'1') {
        if (DataISO(QStringView(l).mid(kInicioDataCabecalho671 - 1, 10)))
            return QStringLiteral("671");
        KpPonto_AFD::TCabecalho c;
        KpPonto_AFD::LerLinha(l, c);
        if (c.Campo08.size() == 8 && SoDigitos(c.Campo08))
            return QStringLiteral("1510");
        return {};
    }
    if (DataISO(QStringView(l).mid(InicioDataHora671() - 1, 10)))
        return QStringLiteral("671");
    // Every other 1510 record begins with a date and a time, as a punch does.
    KpPonto_AFD::TRegistro3 r;
    KpPonto_AFD::LerLinha(l, r);
    if (SoDigitos(QString(r.Campo03 + r.Campo04)) && r.Campo03.size() + r.Campo04.size() == 12)
        return QStringLiteral("1510");
    return {};
}

namespace {

// The identifier a punch was stored with, as compared (IdentificadorComparavel): mask characters
// out, the leading zero of 12 digits cut, 10 digits at least; NULL for zeros or none.
QString IdentificadorGravado(const QString &coluna)
{
    return QStringLiteral("CASE WHEN %1 ~ '^0+$' THEN NULL WHEN %1 ~ '^0[0-9]{11}$' THEN substr(%1, 2) "
                          "WHEN %1 ~ '^[0-9]{10,}$' THEN %1 END")
        .arg(QStringLiteral("translate(coalesce(%1, ''), '., -/()', '')").arg(coluna));
}

// The stored punch names nobody: no employee, and a PIS or CPF of zeros or none.
QString NinguemNaMarcacao(const QString &marcacao)
{
    return QStringLiteral("(%1.codrepfuncionario IS NULL AND %2 IS NULL)")
        .arg(marcacao, IdentificadorGravado(marcacao + QStringLiteral(".pis")));
}

// The stored punch is of the person of the identifier, or both name nobody (a record of the file
// set against the one stored: under another number, two people without a document in one minute
// stay two).
QString MesmaPessoaOuNinguem(const QString &identificador, const QString &pessoa, const QString &marcacao)
{
    return QStringLiteral("((%1 IS NULL AND %2) OR %3)")
        .arg(identificador, NinguemNaMarcacao(marcacao), CondicaoMesmaPessoa(identificador, pessoa, marcacao));
}

struct TRegistroPendente
{
    QString Identificacao, Hora;
    QDate Data;
    qint64 Linha = 0;
};

// A batch of punches: its rows, what the lists show of each (by NSR) and its lowest NSR.
struct TLoteMarcacoes
{
    TLoteColunas linhas{{"nsr", "datamarcacao", "horamarcacao", "pis", "ident"}, {"integer", "date", "text", "text", "text"}};
    QHash<int, TRegistroPendente> pendentes;
    qint64 menorNSR = -1;
};

// The batches a file's reading thread fills, sent in order by the thread that owns the
// connection: the server stores one batch while the next is read. At most one waits, so memory
// stays a few batches whatever the file's size.
class TFilaEnvios
{
public:
    // Reading thread: waits while a batch waits; false once the sending thread gave up.
    bool Por(std::function<void()> envio)
    {
        std::unique_lock l(m_m);
        m_cv.wait(l, [this] { return m_fila.empty() || m_abandonada; });
        if (m_abandonada)
            return false;
        m_fila.push_back(std::move(envio));
        m_cv.notify_all();
        return true;
    }
    // Reading thread: nothing more to send (erro: why it stopped).
    void Terminar(std::exception_ptr erro = nullptr)
    {
        const std::lock_guard l(m_m);
        m_fim = true;
        m_erro = std::move(erro);
        m_cv.notify_all();
    }
    // Sending thread: the next batch; false once the reading thread ended and all were taken.
    bool Tirar(std::function<void()> &envio)
    {
        std::unique_lock l(m_m);
        m_cv.wait(l, [this] { return !m_fila.empty() || m_fim; });
        if (m_fila.empty())
            return false;
        envio = std::move(m_fila.front());
        m_fila.pop_front();
        m_cv.notify_all();
        return true;
    }
    // Sending thread: it failed; the reading thread stops at its next batch.
    void Abandonar()
    {
        const std::lock_guard l(m_m);
        m_abandonada = true;
        m_fila.clear();
        m_cv.notify_all();
    }
    std::exception_ptr Erro() const { return m_erro; }

private:
    std::mutex m_m;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_fila;
    bool m_fim = false, m_abandonada = false;
    std::exception_ptr m_erro;
};

// Thrown in the reading thread to leave the file when the sending thread gave up.
struct TLeituraAbandonada
{
};

// What one batch statement stored: its count, highest NSR, the NSRs stored without employee
// and the employees of the others.
struct TGravados
{
    int quantidade = 0;
    int maiorNSR = 0;
    QStringList semFuncionario;
    QStringList funcionarios;
    QStringList conflitos; // "nsr:code of the punch stored before under that NSR"
};

// The numbering of a file's NSRs: the clock's AFD's, unless the program built the file from a
// clock's access log (its 671 header names the clock so), whose ids it carries.
QString NumeracaoDoArquivo(const QString &primeiraLinha, const QString &layout)
{
    const qsizetype inicio = kInicioDataCabecalho671 - 1 - kNumeroREPAcessos.size();
    if (layout != u"1510" && primeiraLinha.size() > 9 && primeiraLinha.at(9) == u'1'
        && QStringView(primeiraLinha).mid(inicio, kNumeroREPAcessos.size()) == kNumeroREPAcessos)
        return QStringLiteral("ACESSOS");
    return QStringLiteral("AFD");
}

// How a numbering is told to the user.
QString NomeNumeracao(const QString &numeracao)
{
    return numeracao == u"ACESSOS" ? QStringLiteral("pelos números dos registros de acesso do relógio")
                                   : QStringLiteral("pelos NSR do AFD do relógio");
}

class TExecucao
{
public:
    TExecucao(TImportadorAFD &imp, const QSqlDatabase &db, int codrep, QString layout)
        : m_imp(imp)
        , m_db(db)
        , m_codrep(codrep)
        , m_layout(std::move(layout))
    {
        m_res.Portaria = m_layout;
    }

    TResultadoImportacaoAFD Executar(const QString &arquivo);
    TResultadoImportacaoAFD GravarLista(const TListaMarcacoes &lista);

private:
    void Preparar();
    void Linha(const QString &l, qint64 numero, bool longa, bool ultima);
    void Linha1510(const QString &l, qint64 numero, bool ultima);
    bool Curta(const QString &l, int largura, QStringView nsr, bool identificadorInteiro, qint64 numero, bool ultima);
    void Marcacao671(const TMarcacao671 &m, qint64 numero);
    void Registro5_671(const TRegistro5_671 &r, qint64 numero);
    bool NovoNSR(int tipo, QStringView campo, qint64 numero, int &nsr);
    void Rejeitar(qint64 numero, QStringView nsr, const QString &motivo)
    {
        m_res.Rejeitadas.append({numero, nsr.trimmed().toString(), motivo});
    }
    void AdicionarMarcacao(int nsr, const QDate &data, const QString &hora, const QString &pis,
                           const QString &identificacao);
    void AdicionarRegistro5(int nsr, const QDate &data, const QString &hora, const QString &operacao,
                            const QString &pis, const QString &nome);
    TGravados Gravar(const QString &insercao, TLoteColunas &lote, const QString &previa = {},
                     const QString &conflitos = {});
    void ListarConflitos(const QStringList &conflitos, const QHash<int, TRegistroPendente> &pendentes);
    // Sends the full batch of punches, through the reading thread's queue when there is one.
    void LoteCheio();
    void Enviar(std::function<void()> envio);
    void EnviarMarcacoes(TLoteMarcacoes &lote);
    void EnviarOutros(int tipo, TLoteColunas &lote);
    void CriarMapaRegistro5();
    void Concluir();
    void ConferirNumeracao(const QString &primeiraLinha);
    void ConferirJaGravadas(const TLoteMarcacoes &lote);
    void ConferirUltimaGravada(const TLoteMarcacoes &lote);
    [[noreturn]] void FalharSemAUltima();
    QString MarcacoesConferidas() const;
    void LerArquivo();
    void Maior(int nsr) { m_res.MaiorNSR = qMax(m_res.MaiorNSR, nsr); }

    TImportadorAFD &m_imp;
    QSqlDatabase m_db;
    int m_codrep;
    QString m_layout;
    QString m_descricao; // the clock's
    QString m_numeracaoRelogio; // the numbering its punches are stored in; empty when not known
    QString m_numeracao; // the file's; empty: the clock's is left as it is
    // The highest NSR of the records stored before the clock's numbering was kept, when no file
    // has shown which numbering they are in (0: none), and whether this file shows it.
    int m_incertaAte = 0;
    bool m_mostraIncerta = false;
    // This file does not show the numbering of those records: its punches already among them,
    // under whatever number, are passed over.
    bool m_porPessoa = false;
    // The NSR of the last punch stored, while no batch of a file in another numbering than the
    // records stored without one kept has shown it holds that punch.
    int m_ultimaGravada = 0;
    TResultadoImportacaoAFD m_res;
    // Batches of each record table: the table's columns (ident: the identifier as compared).
    TLoteColunas m_r1{{"nsr", "tipoempregador", "cnpjcpf", "cei", "razaosocial", "numeroserierep", "datainicial",
                       "datafinal", "datageracao", "horariogeracao"},
                      {"integer", "integer", "text", "text", "text", "text", "date", "date", "date", "text"}};
    TLoteColunas m_r2{{"nsr", "datagravacao", "horagravacao", "tipoempregador", "cnpjcpf", "cei", "razaosocial",
                       "localprestacao"},
                      {"integer", "date", "text", "integer", "text", "text", "text", "text"}};
    TLoteMarcacoes m_r3;
    TLoteColunas m_r4{{"nsr", "dataantesdoajuste", "horaantesdoajuste", "dataajustada", "horaajustada"},
                      {"integer", "date", "text", "date", "text"}};
    TLoteColunas m_r5{{"nsr", "datagravacao", "horagravacao", "operacao", "pis", "nomeempregado", "ident"},
                      {"integer", "date", "text", "text", "text", "text", "text"}};
    QSet<int> m_vistos[6];
    QSet<int> m_funcionarios; // employees of the stored 671 punches
    // Highest NSR of the clock's punches stored before this import (the clock's writers wait for
    // one another): a batch above it needs no check.
    qint64 m_maiorAnterior3 = -1;
    // Highest NSR of the records read that the tables hold after the import (new or already
    // stored): the last NSR the clock holds, from which the next collection goes on.
    int m_maiorDoRelogio = 0;
    int m_lotes = 0;
    qint64 m_linhaAtual = 0; // line (or list item) whose records are being read
    QString m_arquivo;
    bool m_layoutConferido = false;
    // Where the reading thread hands its batches over (none: they are sent as they fill).
    TFilaEnvios *m_fila = nullptr;
    // A 671 file that does not hold the record stored under the clock's highest NSR, for a clock
    // with no numbering kept: that NSR (0 otherwise). Its punches are looked for among the stored
    // ones under other numbers.
    int m_semOMaiorGravado = 0;
    // Records of the current line, reused line after line.
    KpPonto_AFD::TCabecalho m_cab;
    KpPonto_AFD::TRegistro2 m_reg2;
    KpPonto_AFD::TRegistro3 m_reg3;
    KpPonto_AFD::TRegistro4 m_reg4;
    KpPonto_AFD::TRegistro5 m_reg5;
    TMarcacao671 m_m671;
    TRegistro5_671 m_r5_671;
};

bool TExecucao::NovoNSR(int tipo, QStringView campo, qint64 numero, int &nsr)
{
    if (!LerNSR(campo, nsr)) {
        Rejeitar(numero, campo, QStringLiteral("NSR ilegível"));
        return false;
    }
    if (m_vistos[tipo].contains(nsr)) {
        Rejeitar(numero, campo, QStringLiteral("NSR repetido no arquivo"));
        return false;
    }
    m_vistos[tipo].insert(nsr);
    // every record that gets this far is in its table after the import, new or already there
    m_maiorDoRelogio = qMax(m_maiorDoRelogio, nsr);
    return true;
}

void TExecucao::Preparar()
{
    QSqlQuery rep = ExecutarConsulta(m_db,
                                     QStringLiteral("SELECT trim(coalesce(descricao, '')), coalesce(ultimonsr_origem, ''), "
                                                    "coalesce(nsr_numeracao_incerta, 0) FROM rep WHERE codrep = ?"),
                                     {m_codrep}, kContexto);
    if (!rep.next())
        Falhar(QStringLiteral("REP de código %1 não cadastrado: as marcações não foram gravadas.").arg(m_codrep));
    m_descricao = rep.value(0).toString();
    m_numeracaoRelogio = rep.value(1).toString();
    m_incertaAte = rep.value(2).toInt();
    CriarMapaIdentificadores(m_db, m_codrep, m_layout);
    RemoverTabelasTemporarias(m_db, {QStringLiteral("prx_afd_ident5")});
    QSqlQuery maior = ExecutarConsulta(m_db, QStringLiteral("SELECT max(nsr) FROM repafdregistro3 WHERE codrep = ?"),
                                       {m_codrep}, kContexto);
    if (maior.next() && !maior.value(0).isNull())
        m_maiorAnterior3 = maior.value(0).toLongLong();
}

void TExecucao::AdicionarMarcacao(int nsr, const QDate &data, const QString &hora, const QString &pis,
                                  const QString &identificacao)
{
    TLoteColunas &l = m_r3.linhas;
    if (l.Quantidade() == 0 || nsr < m_r3.menorNSR)
        m_r3.menorNSR = nsr;
    l.Inteiro(nsr).Data(data).Texto(hora).Texto(pis);
    const QString comparavel = IdentificadorComparavel(identificacao);
    comparavel.isEmpty() ? l.Nulo() : l.Texto(comparavel);
    l.FimLinha();
    m_r3.pendentes.insert(nsr, {identificacao, hora, data, m_linhaAtual});
    if (l.Quantidade() >= m_imp.TamanhoLote)
        LoteCheio();
}

void TExecucao::LoteCheio()
{
    // Handed over whole: a copy would share its arrays with the batch this thread goes on
    // filling, and both threads would then clear them.
    Enviar([this, lote = std::exchange(m_r3, {})]() mutable { EnviarMarcacoes(lote); });
}

void TExecucao::Enviar(std::function<void()> envio)
{
    if (!m_fila)
        envio();
    else if (!m_fila->Por(std::move(envio)))
        throw TLeituraAbandonada();
}

void TExecucao::AdicionarRegistro5(int nsr, const QDate &data, const QString &hora, const QString &operacao,
                                   const QString &pis, const QString &nome)
{
    m_r5.Inteiro(nsr).Data(data).Texto(hora).Texto(operacao).Texto(pis).Texto(nome);
    const QString c = IdentificadorComparavel(pis);
    c.isEmpty() ? m_r5.Nulo() : m_r5.Texto(c);
    m_r5.FimLinha();
}

// A line shorter than its record. The file's last line may be cut by an interrupted download:
// stored, it would hold part of its fields for good (a later import passes its NSR over), so it
// waits for the complete file whatever it holds. Any other line is as its writer made it: it is
// stored when what identifies the record reads whole (the NSR, date and time are checked by
// each record; the PIS, CPF or the employer's CNPJ/CPF here), and refused when it does not.
// True: refused.
bool TExecucao::Curta(const QString &l, int largura, QStringView nsr, bool identificadorInteiro, qint64 numero,
                      bool ultima)
{
    if (l.size() >= largura)
        return false;
    if (!ultima && identificadorInteiro)
        return false;
    Rejeitar(numero, nsr, QStringLiteral("linha incompleta"));
    return true;
}

void TExecucao::Linha1510(const QString &l, qint64 numero, bool ultima)
{
    using namespace KpPonto_AFD;
    const QChar tipo = l.at(9);
    int nsr = 0;
    if (tipo == u'1') {
        LerLinha(l, m_cab);
        // The employer's CNPJ/CPF fills its 14 columns: a line that ends inside them lost digits.
        if (Curta(l, LarguraLinha(m_cab), m_cab.Campo01, m_cab.Campo04.size() == kColunasCNPJCPF, numero, ultima))
            return;
        if (!NovoNSR(1, m_cab.Campo01, numero, nsr))
            return;
        bool ok = false;
        const int ti = m_cab.Campo03.toInt(&ok);
        m_r1.Inteiro(nsr);
        ok ? m_r1.Inteiro(ti) : m_r1.Nulo();
        m_r1.Texto(Aparado(m_cab.Campo04))
            .Texto(Aparado(m_cab.Campo05))
            .Texto(Aparado(m_cab.Campo06))
            .Texto(Aparado(m_cab.Campo07))
            .Data(DataDDMMAAAA(m_cab.Campo08))
            .Data(DataDDMMAAAA(m_cab.Campo09))
            .Data(DataDDMMAAAA(m_cab.Campo10));
        const QString h = HoraHHMM(m_cab.Campo11);
        h.isEmpty() ? m_r1.Nulo() : m_r1.Texto(h);
        m_r1.FimLinha();
    } else if (tipo == u'2') {
        LerLinha(l, m_reg2);
        if (Curta(l, LarguraLinha(m_reg2), m_reg2.Campo01, m_reg2.Campo06.size() == kColunasCNPJCPF, numero, ultima))
            return;
        const QDate d = DataDDMMAAAA(m_reg2.Campo03);
        const QString h = HoraHHMM(m_reg2.Campo04);
        if (!d.isValid() || h.isEmpty()) {
            Rejeitar(numero, m_reg2.Campo01, QStringLiteral("data ou hora ilegível"));
            return;
        }
        if (!NovoNSR(2, m_reg2.Campo01, numero, nsr))
            return;
        bool ok = false;
        const int ti = m_reg2.Campo05.toInt(&ok);
        m_r2.Inteiro(nsr)
            .Data(d)
            .Texto(h)
            .Inteiro(ok ? ti : 1)
            .Texto(Aparado(m_reg2.Campo06))
            .Texto(Aparado(m_reg2.Campo07))
            .Texto(Aparado(m_reg2.Campo08))
            .Texto(Aparado(m_reg2.Campo09))
            .FimLinha();
    } else if (tipo == u'3') {
        LerLinha(l, m_reg3);
        // The 1510 fields are read as they stand: a cut field is shorter than its columns.
        if (Curta(l, LarguraLinha(m_reg3), m_reg3.Campo01,
                  IdentificadorInteiro(m_reg3.Campo05, m_reg3.Campo05.size() < kColunasIdentificador), numero, ultima))
            return;
        const QDate d = DataDDMMAAAA(m_reg3.Campo03);
        const QString h = HoraHHMM(m_reg3.Campo04);
        if (!d.isValid()) {
            Rejeitar(numero, m_reg3.Campo01, QStringLiteral("data ilegível"));
            return;
        }
        if (h.isEmpty()) {
            Rejeitar(numero, m_reg3.Campo01, QStringLiteral("hora ilegível"));
            return;
        }
        if (!NovoNSR(3, m_reg3.Campo01, numero, nsr))
            return;
        const QString pis = Aparado(m_reg3.Campo05);
        AdicionarMarcacao(nsr, d, h, PISArmazenado(pis), pis);
    } else if (tipo == u'4') {
        LerLinha(l, m_reg4);
        if (Curta(l, LarguraLinha(m_reg4), m_reg4.Campo01, true, numero, ultima))
            return;
        const QDate d1 = DataDDMMAAAA(m_reg4.Campo03), d2 = DataDDMMAAAA(m_reg4.Campo05);
        const QString h1 = HoraHHMM(m_reg4.Campo04), h2 = HoraHHMM(m_reg4.Campo06);
        if (!d1.isValid() || !d2.isValid() || h1.isEmpty() || h2.isEmpty()) {
            Rejeitar(numero, m_reg4.Campo01, QStringLiteral("data ou hora ilegível"));
            return;
        }
        if (!NovoNSR(4, m_reg4.Campo01, numero, nsr))
            return;
        m_r4.Inteiro(nsr).Data(d1).Texto(h1).Data(d2).Texto(h2).FimLinha();
    } else if (tipo == u'5') {
        LerLinha(l, m_reg5);
        if (Curta(l, LarguraLinha(m_reg5), m_reg5.Campo01,
                  IdentificadorInteiro(m_reg5.Campo06, m_reg5.Campo06.size() < kColunasIdentificador), numero, ultima))
            return;
        const QDate d = DataDDMMAAAA(m_reg5.Campo03);
        const QString h = HoraHHMM(m_reg5.Campo04);
        if (!d.isValid() || h.isEmpty()) {
            Rejeitar(numero, m_reg5.Campo01, QStringLiteral("data ou hora ilegível"));
            return;
        }
        if (!NovoNSR(5, m_reg5.Campo01, numero, nsr))
            return;
        AdicionarRegistro5(nsr, d, h, Aparado(m_reg5.Campo05), Aparado(m_reg5.Campo06), Aparado(m_reg5.Campo07));
    }
}

void TExecucao::Marcacao671(const TMarcacao671 &m, qint64 numero)
{
    QDate d;
    QString h;
    if (!DataHoraISO(m.DataHoraISO, d, h)) {
        Rejeitar(numero, m.NSR, QStringLiteral("data ou hora ilegível"));
        return;
    }
    int nsr = 0;
    if (!NovoNSR(3, m.NSR, numero, nsr))
        return;
    QString digitos = RemoverMascara(m.CPF);
    if (digitos.size() == 12 && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    AdicionarMarcacao(nsr, d, h, PISArmazenado(digitos.left(12)), m.CPF);
}

void TExecucao::Registro5_671(const TRegistro5_671 &r, qint64 numero)
{
    QDate d;
    QString h;
    if (!DataHoraISO(r.DataHoraISO, d, h)) {
        Rejeitar(numero, r.NSR, QStringLiteral("data ou hora ilegível"));
        return;
    }
    int nsr = 0;
    if (!NovoNSR(5, r.NSR, numero, nsr))
        return;
    AdicionarRegistro5(nsr, d, h, r.Operacao, r.CPF.left(12), r.Nome.trimmed());
}

void TExecucao::CriarMapaRegistro5()
{
    // Employee changes name employees linked to the clock: by PIS, then (671) by CPF.
    const QString fonte =
        m_layout == u"1510"
            ? QStringLiteral("SELECT pisd AS ident, codrepfuncionario, ativo, 0 AS pri FROM prx_afd_func "
                             "WHERE vinculado AND pisd IS NOT NULL")
            : QStringLiteral("SELECT pisd AS ident, f.codrepfuncionario, ativo, 0 AS pri FROM prx_afd_func f "
                             "WHERE pisd IS NOT NULL AND EXISTS (SELECT 1 FROM vinculorepfuncionario v "
                             "  WHERE v.codrep = %1 AND v.codrepfuncionario = f.codrepfuncionario) "
                             "UNION ALL "
                             "SELECT cpfd, f.codrepfuncionario, ativo, 1 FROM prx_afd_func f "
                             "WHERE cpfd IS NOT NULL AND EXISTS (SELECT 1 FROM vinculorepfuncionario v "
                             "  WHERE v.codrep = %1 AND v.codrepfuncionario = f.codrepfuncionario)");
    // The clock's code is a number of ours: written into the DDL, which takes no parameters.
    ExecutarComando(m_db,
                     QStringLiteral("CREATE TEMP TABLE prx_afd_ident5 ON COMMIT DROP AS "
                                    "SELECT DISTINCT ON (ident) ident, codrepfuncionario FROM (%1) x "
                                    "ORDER BY ident, pri, NOT ativo, codrepfuncionario")
                         .arg(QString(fonte).replace(QStringLiteral("%1"), QString::number(m_codrep))), kContexto);
    ExecutarComando(m_db, QStringLiteral("ALTER TABLE prx_afd_ident5 ADD PRIMARY KEY (ident)"), kContexto);
}

// Inserts a batch: `insercao` is "INSERT ... SELECT ... FROM %1 ... RETURNING nsr,
// codrepfuncionario" over the batch's rows as u. A record already stored for the clock (same
// NSR) is passed over: the check walks the (codrep, nsr) index row by row, a plan that stays
// right however the table grows inside the import's transaction. With `previa` ("c AS (...
// FROM %1 ...)", the batch's rows with what the check found) the insertion reads c as u, and
// `conflitos` is a text aggregate over c.
TGravados TExecucao::Gravar(const QString &insercao, TLoteColunas &lote, const QString &previa,
                            const QString &conflitos)
{
    TGravados g;
    if (lote.Quantidade() == 0)
        return g;
    const QString fonte = lote.Fonte(QStringLiteral("u"));
    QSqlQuery q = ExecutarConsultaNomeada(
        m_db,
        QStringLiteral("WITH %1 novas AS (%2) SELECT count(*), coalesce(max(nsr), 0), "
                       "string_agg(nsr::text, ',') FILTER (WHERE codrepfuncionario IS NULL), "
                       "string_agg(DISTINCT codrepfuncionario::text, ','), %3 FROM novas")
            .arg(previa.isEmpty() ? QString() : QString(previa).arg(fonte) + u',',
                 insercao.arg(previa.isEmpty() ? fonte : QStringLiteral("c AS u")),
                 conflitos.isEmpty() ? QStringLiteral("NULL") : u'(' + conflitos + u')'),
        QList<QPair<QString, QVariant>>{{QStringLiteral("codrep"), m_codrep}} + lote.Valores(), kContexto);
    lote.Limpar();
    if (!q.next())
        return g;
    g.quantidade = q.value(0).toInt();
    g.maiorNSR = q.value(1).toInt();
    if (!q.value(2).isNull())
        g.semFuncionario = q.value(2).toString().split(u',');
    if (!q.value(3).isNull())
        g.funcionarios = q.value(3).toString().split(u',');
    if (!q.value(4).isNull())
        g.conflitos = q.value(4).toString().split(u',');
    Maior(g.maiorNSR);
    return g;
}

// The duplicate check: a LATERAL subquery with LIMIT is never turned into a join, so each row
// probes the (codrep, nsr) index instead of hashing every stored punch of the clock.
const QString kJaGravado = QStringLiteral(
    "LEFT JOIN LATERAL (SELECT 1 AS x FROM repafdregistro%1 r WHERE r.codrep = :codrep AND r.nsr = u.nsr LIMIT 1) g "
    "ON true WHERE g.x IS NULL ");

// The punch check: a stored punch of the same NSR with the same day and time is the punch
// itself unless it belongs to another person: two known employees, the stored punch not of the
// person of the file's (CondicaoMesmaPessoa: an employee dismissed and registered again under a
// new code keeps his punches). One that differs leaves both stored and is listed. An aggregate
// subquery is never turned into a join either: one index probe a row. The batch's rows as c, with
// gravada (the first punch stored under the NSR) and iguais (0: to be stored).
QString TExecucao::MarcacoesConferidas() const
{
    const QString pessoa = CondicaoMesmaPessoa(QStringLiteral("u.ident"), QStringLiteral("p"), QStringLiteral("r"));
    const QString lote = QStringLiteral("%1 LEFT JOIN prx_afd_ident3 i ON i.ident = u.ident")
                         + JuncaoPessoa(QStringLiteral("u.ident"), QStringLiteral("p"))
                         + QStringLiteral("LEFT JOIN LATERAL (SELECT min(r.codrepafdregistro3) AS gravada, count(*) "
                                          "FILTER (WHERE r.datamarcacao = u.datamarcacao AND r.horamarcacao = "
                                          "u.horamarcacao AND (r.codrepfuncionario IS NULL OR i.codrepfuncionario IS "
                                          "NULL OR %1)) AS iguais FROM repafdregistro3 r WHERE r.codrep = :codrep AND "
                                          "r.nsr = u.nsr) g ON true")
                               .arg(pessoa);
    if (!m_porPessoa)
        return QStringLiteral("c AS MATERIALIZED (SELECT u.*, g.gravada, g.iguais FROM %1)").arg(lote);
    // The records up to m_incertaAte may be numbered otherwise than the file: what they hold under
    // the file's NSR says nothing. A punch of the file is one of them when they hold it under any
    // number (the same person, day and time, or both naming nobody), each of theirs standing for
    // one of the file's (she may have pressed twice in one minute). Above them the records are in
    // the file's numbering and are checked as usual. Two counts, each probing its own index: the
    // person's punches, the unlinked ones.
    const QString ate = QString::number(m_incertaAte);
    return QStringLiteral(
               "c0 AS MATERIALIZED (SELECT u.*, g.gravada, g.iguais AS mesmas, o.n + z.n AS outras FROM %1 "
               "CROSS JOIN LATERAL (SELECT count(*) AS n FROM %3 r WHERE r.codrep = :codrep "
               "AND r.tipomobile IS NULL AND r.nsr <= %2 AND r.horamarcacao = u.horamarcacao) o "
               "CROSS JOIN LATERAL (SELECT count(*) AS n FROM repafdregistro3 r WHERE u.ident IS NULL "
               "AND r.codrep = :codrep AND r.codrepfuncionario IS NULL AND r.tipomobile IS NULL AND r.nsr <= %2 "
               "AND r.datamarcacao = u.datamarcacao AND r.horamarcacao = u.horamarcacao AND %4) z), "
               "c1 AS (SELECT c0.*, c0.nsr > %2 AND c0.mesmas > 0 AS propria FROM c0), "
               "c AS (SELECT c1.*, CASE WHEN propria OR row_number() OVER (PARTITION BY ident, datamarcacao, "
               "horamarcacao, propria ORDER BY nsr) <= outras THEN 1 ELSE 0 END AS iguais FROM c1)")
        .arg(lote, ate,
             MarcacoesDaPessoaNoDia(QStringLiteral("u.ident"), QStringLiteral("p"), QStringLiteral("u.datamarcacao")),
             NinguemNaMarcacao(QStringLiteral("r")));
}

void TExecucao::EnviarMarcacoes(TLoteMarcacoes &lote)
{
    const int enviadas = lote.linhas.Quantidade();
    if (enviadas == 0)
        return;
    // New punches appended after the stored ones (the usual collection) skip the check.
    const bool conferir = lote.menorNSR <= m_maiorAnterior3 || m_porPessoa;
    if (conferir || m_semOMaiorGravado > 0 || m_ultimaGravada > 0)
        GarantirMapaPessoas(m_db);
    if (m_semOMaiorGravado > 0)
        ConferirJaGravadas(lote);
    if (m_ultimaGravada > 0)
        ConferirUltimaGravada(lote);
    // A punch keeps the identifier its clock wrote (the PIS of a 1510 file, the CPF of a 671
    // one), whoever it names: its employee is known by his code.
    const QString pis = QStringLiteral("u.pis");
    const TGravados g = Gravar(
        QStringLiteral("INSERT INTO repafdregistro3 (codrep, codrepfuncionario, nsr, datamarcacao, horamarcacao, pis) "
                       "SELECT :codrep, i.codrepfuncionario, u.nsr, u.datamarcacao, u.horamarcacao, %1 "
                       "FROM %2 LEFT JOIN prx_afd_ident3 i ON i.ident = u.ident ")
                .arg(pis, QStringLiteral("%1"))
            + (conferir ? QStringLiteral("WHERE u.iguais = 0 ") : QString())
            + QStringLiteral("ORDER BY u.ordinality RETURNING nsr, codrepfuncionario"),
        lote.linhas,
        conferir ? MarcacoesConferidas() : QString(),
        conferir ? QStringLiteral("SELECT string_agg(nsr || ':' || gravada, ',' ORDER BY ordinality) FROM c "
                                  "WHERE gravada IS NOT NULL AND iguais = 0")
                 : QString());
    for (const QString &n : g.semFuncionario) {
        const TRegistroPendente &p = lote.pendentes[n.toInt()];
        m_res.NaoEncontrados.append({m_codrep, p.Identificacao, n, p.Hora});
    }
    ListarConflitos(g.conflitos, lote.pendentes);
    if (m_layout != u"1510")
        for (const QString &f : g.funcionarios)
            m_funcionarios.insert(f.toInt());
    m_res.Registros[3] += g.quantidade;
    m_res.MarcacoesExistentes += enviadas - g.quantidade;
    lote.pendentes.clear();
    ++m_lotes;
    if (m_imp.Progresso)
        m_imp.Progresso(QStringLiteral("Gravando Marcações... %1").arg(m_res.Registros[3] + m_res.MarcacoesExistentes));
    if (m_imp.AposLote)
        m_imp.AposLote(m_lotes);
}

// Punches stored under the NSR of another punch stored before: both are kept, and each is
// listed with what it holds.
void TExecucao::ListarConflitos(const QStringList &conflitos, const QHash<int, TRegistroPendente> &pendentes)
{
    if (conflitos.isEmpty())
        return;
    QList<int> codigos;
    for (const QString &c : conflitos)
        codigos << c.section(u':', 1).toInt();
    QHash<int, QString> gravadas;
    QSqlQuery q = ExecutarConsulta(m_db,
                                   QStringLiteral("SELECT r.codrepafdregistro3, to_char(r.datamarcacao, 'DD/MM/YYYY') || ' ' "
                                                  "|| coalesce(r.horamarcacao, '') || ', ' || coalesce(nullif(trim(f.nome), "
                                                  "''), 'sem funcionário') FROM repafdregistro3 r LEFT JOIN repfuncionario f "
                                                  "ON f.codrepfuncionario = r.codrepfuncionario "
                                                  "WHERE r.codrepafdregistro3 = ANY(CAST(? AS integer[]))"),
                                   {ArrayCodigos(codigos)}, kContexto);
    while (q.next())
        gravadas.insert(q.value(0).toInt(), q.value(1).toString());
    for (const QString &c : conflitos) {
        const int nsr = c.section(u':', 0, 0).toInt();
        const TRegistroPendente p = pendentes.value(nsr);
        m_res.Conflitos.append({p.Linha, QString::number(nsr),
                                QStringLiteral("%1 %2, %3").arg(p.Data.toString(QStringLiteral("dd/MM/yyyy")), p.Hora,
                                                                 p.Identificacao.isEmpty() ? QStringLiteral("sem PIS/CPF")
                                                                                           : p.Identificacao),
                                gravadas.value(c.section(u':', 1).toInt())});
    }
}

void TExecucao::EnviarOutros(int tipo, TLoteColunas &lote)
{
    QString sql;
    switch (tipo) {
    case 1:
        sql = QStringLiteral("INSERT INTO repafdregistro1 (codrep, nsr, tipoempregador, cnpjcpf, cei, razaosocial, "
                             "numeroserierep, datainicial, datafinal, datageracao, horariogeracao) "
                             "SELECT :codrep, u.nsr, u.tipoempregador, u.cnpjcpf, u.cei, u.razaosocial, "
                             "u.numeroserierep, u.datainicial, u.datafinal, u.datageracao, u.horariogeracao FROM %1 ");
        break;
    case 2:
        sql = QStringLiteral("INSERT INTO repafdregistro2 (codrep, nsr, datagravacao, horagravacao, tipoempregador, "
                             "cnpjcpf, cei, razaosocial, localprestacao) "
                             "SELECT :codrep, u.nsr, u.datagravacao, u.horagravacao, u.tipoempregador, u.cnpjcpf, "
                             "u.cei, u.razaosocial, u.localprestacao FROM %1 ");
        break;
    case 4:
        sql = QStringLiteral("INSERT INTO repafdregistro4 (codrep, nsr, dataantesdoajuste, horaantesdoajuste, "
                             "dataajustada, horaajustada) "
                             "SELECT :codrep, u.nsr, u.dataantesdoajuste, u.horaantesdoajuste, u.dataajustada, "
                             "u.horaajustada FROM %1 ");
        break;
    default:
        sql = QStringLiteral("INSERT INTO repafdregistro5 (codrep, nsr, datagravacao, horagravacao, operacao, pis, "
                             "nomeempregado, codrepfuncionario) "
                             "SELECT :codrep, u.nsr, u.datagravacao, u.horagravacao, u.operacao, u.pis, "
                             "u.nomeempregado, i.codrepfuncionario "
                             "FROM %1 LEFT JOIN prx_afd_ident5 i ON i.ident = u.ident ");
        break;
    }
    // Only punches report their employees back.
    const TGravados g = Gravar(sql + kJaGravado.arg(tipo)
                                   + QStringLiteral("ORDER BY u.ordinality RETURNING nsr, 0 AS codrepfuncionario"),
                               lote);
    m_res.Registros[tipo] += g.quantidade;
}

void TExecucao::Concluir()
{
    if (m_ultimaGravada > 0)
        FalharSemAUltima();
    // Punches stored earlier without employee whose identifier now names one.
    m_res.MarcacoesVinculadas = VincularMarcacoesSemFuncionario(m_db, m_codrep, m_layout);
    // Not the highest new one only: a last NSR set to 0 by hand re-reads the clock once and then
    // goes on from the last record it holds, also when nothing of it was new. A file that gives
    // the clock its numbering gives it its own last NSR: the one kept counts in the other. So does
    // a collection, which reads the clock to its last record, while the numbering of the records
    // stored before is uncertain: an earlier version left "Último NSR" in the other numbering.
    const int ultimo = qMax(m_res.MaiorNSR, m_maiorDoRelogio);
    const bool proprio = m_incertaAte > 0 && (m_numeracaoRelogio.isEmpty() || !m_imp.OrigemNSR.isEmpty());
    if (ultimo > 0)
        ExecutarConsultaNomeada(m_db,
                                QStringLiteral("UPDATE rep SET ultimonsr = :nsr WHERE codrep = :codrep "
                                               "AND (coalesce(ultimonsr, 0) < :nsr OR :proprio)"),
                                {{QStringLiteral("nsr"), ultimo},
                                 {QStringLiteral("codrep"), m_codrep},
                                 {QStringLiteral("proprio"), proprio}},
                                kContexto);
    if (ultimo > 0 && !m_numeracao.isEmpty()) {
        // A file that did not show the numbering of the records stored before gives it to the
        // records to come only: those stay to be checked by every later file and collection.
        ExecutarConsultaNomeada(m_db,
                                QStringLiteral("UPDATE rep SET ultimonsr_origem = :origem, nsr_numeracao_incerta = "
                                               "nullif(:incerta, 0) WHERE codrep = :codrep"),
                                {{QStringLiteral("origem"), m_numeracao},
                                 {QStringLiteral("incerta"), m_mostraIncerta ? 0 : m_incertaAte},
                                 {QStringLiteral("codrep"), m_codrep}},
                                kContexto);
    }
}

// The numbering of the file against the records stored for the clock. A file in another numbering
// than the one kept would store them again under other numbers and move the last NSR into it, from
// which the next collection would skip or repeat punches: refused whole. Where none is kept (an
// older version stored the records) or the records stored before it was kept are of a numbering
// not known (up to m_incertaAte), the file's records under their numbers tell: the same ones show
// its numbering is theirs; otherwise its punches already among them, under whatever number, are
// passed over (MarcacoesConferidas). Where none is kept, the file gives the clock its numbering,
// so it must go on from the records stored, or the punches the clock took between them and the
// file would never be received: one holding other records under their numbers must hold the last
// punch of them (ConferirUltimaGravada); one holding nothing under their numbers must be an AFD
// beginning right after the highest NSR stored (a clock read by pen drive) with none of their
// punches under another number (ConferirJaGravadas).
void TExecucao::ConferirNumeracao(const QString &primeiraLinha)
{
    m_numeracao = m_imp.OrigemNSR.isEmpty() ? NumeracaoDoArquivo(primeiraLinha, m_layout) : m_imp.OrigemNSR;
    if (m_layout == u"1510")
        return;
    const bool semNumeracao = m_numeracaoRelogio.isEmpty();
    if (!semNumeracao && m_numeracaoRelogio != m_numeracao)
        Falhar(QStringLiteral("O arquivo \"%1\" numera as marcações %2, e as do REP %3 estão gravadas %4: importado, ele "
                              "gravaria de novo, com outros números, marcações já gravadas, e a próxima coleta começaria do "
                              "número errado. Nada foi importado; receba as marcações deste REP Via Relógio.")
                   .arg(m_arquivo, NomeNumeracao(m_numeracao), m_descricao, NomeNumeracao(m_numeracaoRelogio)));
    const int nsr = semNumeracao ? MaiorNSRGravado(m_db, m_codrep) : m_incertaAte;
    if (nsr <= 0)
        return;
    int menor = 0, maior = 0;
    const TConferenciaNSR c = ConferirRegistroGravado(m_db, m_codrep, nsr, m_arquivo, &menor, &maior);
    if (c == TConferenciaNSR::Confere) {
        m_mostraIncerta = true;
        return;
    }
    if (maior == 0)
        return; // no record to store
    m_incertaAte = nsr;
    if (!semNumeracao) {
        m_porPessoa = true;
        return;
    }
    if (c == TConferenciaNSR::Difere) {
        m_porPessoa = true;
        // The last punch stored, looked for in the file's batches.
        QSqlQuery q = ExecutarConsulta(m_db,
                                       QStringLiteral("SELECT max(nsr) FROM repafdregistro3 WHERE codrep = ? "
                                                      "AND tipomobile IS NULL AND nsr <= ?"),
                                       {m_codrep, nsr}, kContexto);
        m_ultimaGravada = q.next() ? q.value(0).toInt() : 0;
        return;
    }
    if (m_numeracao == u"ACESSOS" || menor > nsr + 1)
        Falhar(QStringLiteral("O arquivo \"%1\" não tem o registro gravado do REP %2 com o NSR %3, que mostraria se ele "
                              "numera as marcações como as já gravadas, e %4: importado, o REP passaria à numeração "
                              "dele, e marcações que o relógio tomou entre as gravadas e as deste arquivo poderiam nunca "
                              "ser recebidas. Nada foi importado; %5")
                   .arg(m_arquivo, m_descricao)
                   .arg(nsr)
                   .arg(m_numeracao == u"ACESSOS"
                            ? QStringLiteral("foi montado dos registros de acesso do relógio")
                            : QStringLiteral("começa no NSR %1, não no %2").arg(menor).arg(nsr + 1),
                        m_numeracao == u"ACESSOS"
                            ? QStringLiteral("receba as marcações deste REP Via Relógio.")
                            : QStringLiteral("importe o AFD inteiro do relógio ou receba as marcações deste REP Via "
                                             "Relógio.")));
    m_semOMaiorGravado = nsr;
}

// A file in another numbering than the records stored without one kept, imported, gives the clock
// its numbering: without the last punch of them, the clock's punches between it and the file's
// would never be received.
void TExecucao::ConferirUltimaGravada(const TLoteMarcacoes &lote)
{
    QSqlQuery q = ExecutarConsultaNomeada(
        m_db,
        QStringLiteral("SELECT 1 FROM %1 %2 JOIN repafdregistro3 r ON r.codrep = :codrep AND r.nsr = :nsr "
                       "AND r.tipomobile IS NULL AND r.datamarcacao = u.datamarcacao AND r.horamarcacao = u.horamarcacao "
                       "WHERE %3 LIMIT 1")
            .arg(lote.linhas.Fonte(QStringLiteral("u")), JuncaoPessoa(QStringLiteral("u.ident"), QStringLiteral("p")),
                 MesmaPessoaOuNinguem(QStringLiteral("u.ident"), QStringLiteral("p"), QStringLiteral("r"))),
        QList<QPair<QString, QVariant>>{{QStringLiteral("codrep"), m_codrep}, {QStringLiteral("nsr"), m_ultimaGravada}}
            + lote.linhas.Valores(),
        kContexto);
    if (q.next())
        m_ultimaGravada = 0;
}

void TExecucao::FalharSemAUltima()
{
    QSqlQuery q = ExecutarConsulta(m_db,
                                   QStringLiteral("SELECT to_char(r.datamarcacao, 'DD/MM/YYYY') || ' ' || "
                                                  "coalesce(r.horamarcacao, '') || ', ' || coalesce(nullif(trim(f.nome), "
                                                  "''), 'sem funcionário') FROM repafdregistro3 r LEFT JOIN repfuncionario f "
                                                  "ON f.codrepfuncionario = r.codrepfuncionario WHERE r.codrep = ? "
                                                  "AND r.nsr = ? AND r.tipomobile IS NULL ORDER BY r.codrepafdregistro3 "
                                                  "LIMIT 1"),
                                   {m_codrep, m_ultimaGravada}, kContexto);
    Falhar(QStringLiteral("O arquivo \"%1\" numera as marcações de outra forma que as já gravadas do REP %2 e não tem a "
                          "última delas (NSR %3: %4): importado, o REP passaria à numeração dele, e marcações que o "
                          "relógio tomou depois dela e antes das deste arquivo poderiam nunca ser recebidas. Nada foi "
                          "importado; importe o AFD inteiro do relógio ou receba as marcações deste REP Via Relógio. Um "
                          "relógio cujo AFD inteiro não tenha essa marcação não é o que a tomou, ou teve a memória "
                          "apagada: cadastre-o como um novo REP.")
               .arg(m_arquivo, m_descricao)
               .arg(m_ultimaGravada)
               .arg(q.next() ? q.value(0).toString() : QString()));
}

// A file without the record under the highest NSR stored cannot show which numbering it follows.
// A clock never takes one person twice in the same minute: a punch of the batch stored under
// another number (same person, day and time) shows the file numbers the punches otherwise, and
// imported it would store them a second time. The batch's NSRs already stored hold the same
// records (ConferirNumeracao saw to it); only punches stored before this import count. The same
// person as every check of the import has her (CondicaoMesmaPessoa).
void TExecucao::ConferirJaGravadas(const TLoteMarcacoes &lote)
{
    QSqlQuery q = ExecutarConsultaNomeada(
        m_db,
        QStringLiteral("SELECT u.nsr, g.nsr FROM %1 %2 "
                       "CROSS JOIN LATERAL (SELECT r.nsr FROM %3 r WHERE r.codrep = :codrep "
                       "AND r.tipomobile IS NULL AND r.nsr <> u.nsr AND r.nsr <= :maior "
                       "AND r.horamarcacao = u.horamarcacao ORDER BY r.nsr LIMIT 1) g "
                       "WHERE NOT EXISTS (SELECT 1 FROM repafdregistro3 x WHERE x.codrep = :codrep AND x.nsr = u.nsr "
                       "AND x.tipomobile IS NULL) ORDER BY u.ordinality LIMIT 1")
            .arg(lote.linhas.Fonte(QStringLiteral("u")), JuncaoPessoa(QStringLiteral("u.ident"), QStringLiteral("p")),
                 MarcacoesDaPessoaNoDia(QStringLiteral("u.ident"), QStringLiteral("p"), QStringLiteral("u.datamarcacao"))),
        QList<QPair<QString, QVariant>>{{QStringLiteral("codrep"), m_codrep}, {QStringLiteral("maior"), m_semOMaiorGravado}}
            + lote.linhas.Valores(),
        kContexto);
    if (!q.next())
        return;
    const int nsr = q.value(0).toInt();
    const TRegistroPendente p = lote.pendentes.value(nsr);
    Falhar(QStringLiteral("O arquivo \"%1\" não tem o registro gravado do REP %2 com o NSR %3, que mostraria se ele numera "
                          "as marcações como as já gravadas, e a sua marcação com o NSR %4 (%5 %6, %7) já está gravada "
                          "com o NSR %8: importado, ele gravaria de novo, com outros números, marcações já gravadas. Nada "
                          "foi importado; importe um arquivo que tenha o NSR %3 (o AFD inteiro do relógio) ou receba as "
                          "marcações deste REP Via Relógio.")
               .arg(m_arquivo, m_descricao)
               .arg(m_semOMaiorGravado)
               .arg(nsr)
               .arg(p.Data.toString(QStringLiteral("dd/MM/yyyy")), p.Hora,
                    p.Identificacao.trimmed().isEmpty() ? QStringLiteral("sem PIS/CPF") : p.Identificacao.trimmed())
               .arg(q.value(1).toInt()));
}

TResultadoImportacaoAFD TExecucao::GravarLista(const TListaMarcacoes &lista)
{
    Preparar();
    qint64 item = 0;
    for (const TMarcacao &m : lista) {
        m_linhaAtual = ++item;
        const QString nsrTexto = QString::number(m.NSR);
        const QDate d = QDate::fromString(m.Data.trimmed(), QStringLiteral("dd/MM/yyyy"));
        const QString hora = HoraHHMM(QString(m.Hora.trimmed().left(5)).remove(u':'));
        if (!d.isValid()) {
            Rejeitar(item, nsrTexto, QStringLiteral("data ilegível"));
            continue;
        }
        if (hora.isEmpty() || m.Hora.trimmed().mid(2, 1) != u":") {
            Rejeitar(item, nsrTexto, QStringLiteral("hora ilegível"));
            continue;
        }
        if (TemCaractereDeControle(m.PIS)) {
            Rejeitar(item, nsrTexto, QStringLiteral("caractere de controle no PIS"));
            continue;
        }
        int nsr = 0;
        if (m.NSR < 0 || !NovoNSR(3, nsrTexto, item, nsr))
            continue;
        AdicionarMarcacao(nsr, d, hora, PISArmazenado(m.PIS.trimmed().left(12)), m.PIS.trimmed());
    }
    EnviarMarcacoes(m_r3);
    Concluir();
    return m_res;
}

void TExecucao::Linha(const QString &l, qint64 numero, bool longa, bool ultima)
{
    m_linhaAtual = numero;
    if (longa) {
        Rejeitar(numero, QStringView(l).left(9), QStringLiteral("linha longa demais"));
        return;
    }
    if (l.size() < 10) {
        // Too short to hold its type: no record of either layout. A blank line is nothing, and
        // neither is a trailer cut to its "999999999" (some files end so).
        if (!l.trimmed().isEmpty() && !l.startsWith(QLatin1String("999999999")))
            Rejeitar(numero, QStringView(l).left(9), QStringLiteral("linha incompleta"));
        return;
    }
    const QChar tipo = l.at(9);
    if (tipo != u'1' && tipo != u'2' && tipo != u'3' && tipo != u'4' && tipo != u'5' && tipo != u'7')
        return;
    if (TemCaractereDeControle(l)) {
        Rejeitar(numero, QStringView(l).left(9), QStringLiteral("caractere de controle na linha"));
        return;
    }
    if (!m_layoutConferido) {
        const QString doArquivo = LayoutDaLinhaAFD(l);
        if (doArquivo.isEmpty())
            Falhar(QStringLiteral("O arquivo \"%1\" não está em um leiaute de AFD conhecido (linha %2). "
                                  "Nada foi importado.")
                       .arg(m_arquivo)
                       .arg(numero));
        if (doArquivo != m_layout)
            Falhar(QStringLiteral("O arquivo \"%1\" está no leiaute da Portaria %2, mas o REP está configurado "
                                  "para a Portaria %3. Nada foi importado.")
                       .arg(m_arquivo, doArquivo, m_layout));
        m_layoutConferido = true;
    }
    if (m_layout == u"1510") {
        Linha1510(l, numero, ultima);
    } else if (tipo == u'3' || tipo == u'7') {
        CortarMarcacao671(l, m_m671);
        if (!Curta(l, LarguraMarcacao671(), m_m671.NSR,
                   IdentificadorInteiro(m_m671.CPF, l.size() < FimCPFMarcacao671()), numero, ultima))
            Marcacao671(m_m671, numero);
    } else if (tipo == u'5') {
        CortarRegistro5_671(l, m_r5_671);
        if (!Curta(l, LarguraRegistro5_671(), m_r5_671.NSR,
                   IdentificadorInteiro(m_r5_671.CPF, l.size() < FimCPFRegistro5_671()), numero, ultima))
            Registro5_671(m_r5_671, numero);
    }
    // Other records are few: sent by batches as well, after the punches.
    for (auto [t, lote] : {std::pair{1, &m_r1}, std::pair{2, &m_r2}, std::pair{4, &m_r4}})
        if (lote->Quantidade() >= m_imp.TamanhoLote)
            Enviar([this, tipo = t, cheio = lote->Retirar()]() mutable { EnviarOutros(tipo, cheio); });
}

void TExecucao::LerArquivo()
{
    TLeitorLinhas leitor(m_arquivo, kLimiteLinhaAFD);
    // A line is handled once the next one is read: only then is it known whether it is the
    // file's last one, which an interrupted download may have cut.
    QString l, anterior;
    qint64 numeroAnterior = 0;
    bool longaAnterior = false, haAnterior = false;
    while (leitor.Proxima(l)) {
        if (haAnterior)
            Linha(anterior, numeroAnterior, longaAnterior, false);
        else
            Enviar([this, primeira = l] { ConferirNumeracao(primeira); });
        anterior.swap(l);
        numeroAnterior = leitor.NumeroLinha();
        longaAnterior = leitor.LinhaLonga();
        haAnterior = true;
    }
    if (haAnterior)
        Linha(anterior, numeroAnterior, longaAnterior, true);
}

TResultadoImportacaoAFD TExecucao::Executar(const QString &arquivo)
{
    Preparar();
    m_arquivo = arquivo;
    // The file is read and its batches made on a thread of their own while the server stores
    // the batch before; they are sent here, on the connection's thread, in the file's order.
    TFilaEnvios fila;
    m_fila = &fila;
    std::thread leitura([this, &fila] {
        try {
            LerArquivo();
            fila.Terminar();
        } catch (const TLeituraAbandonada &) {
            fila.Terminar();
        } catch (...) {
            fila.Terminar(std::current_exception());
        }
    });
    try {
        std::function<void()> envio;
        while (fila.Tirar(envio)) {
            envio();
            envio = nullptr;
        }
    } catch (...) {
        fila.Abandonar();
        leitura.join();
        m_fila = nullptr;
        throw;
    }
    leitura.join();
    m_fila = nullptr;
    if (fila.Erro())
        std::rethrow_exception(fila.Erro());
    EnviarMarcacoes(m_r3);
    if (m_layout != u"1510" && !m_funcionarios.isEmpty()) {
        // A 671 punch links its employee to the clock, with the employee's code as user code.
        ExecutarConsultaNomeada(
            m_db,
            QStringLiteral("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) "
                           "SELECT :codrep, c, c FROM unnest(CAST(:cods AS integer[])) c "
                           "WHERE NOT EXISTS (SELECT 1 FROM vinculorepfuncionario v WHERE v.codrep = :codrep "
                           "AND v.codrepfuncionario = c) ORDER BY c"),
            {{QStringLiteral("codrep"), m_codrep}, {QStringLiteral("cods"), ArrayCodigos(m_funcionarios.values())}}, kContexto);
    }
    EnviarOutros(1, m_r1);
    EnviarOutros(2, m_r2);
    EnviarOutros(4, m_r4);
    if (m_r5.Quantidade()) {
        CriarMapaRegistro5();
        EnviarOutros(5, m_r5);
    }
    Concluir();
    return m_res;
}

} // namespace

int MaiorNSRGravado(const QSqlDatabase &db, int Codrep)
{
    // punches that came from the cloud carry no clock NSR
    QSqlQuery q = ExecutarConsulta(
        db,
        QStringLiteral("SELECT coalesce(greatest((SELECT max(nsr) FROM repafdregistro3 WHERE codrep = ? AND tipomobile IS NULL), "
                       "(SELECT max(nsr) FROM repafdregistro2 WHERE codrep = ?), (SELECT max(nsr) FROM repafdregistro4 "
                       "WHERE codrep = ?), (SELECT max(nsr) FROM repafdregistro5 WHERE codrep = ?)), 0)"),
        {Codrep, Codrep, Codrep, Codrep}, kContexto);
    return q.next() ? q.value(0).toInt() : 0;
}

TConferenciaNSR ConferirRegistroGravado(const QSqlDatabase &db, int Codrep, int Nsr, const QString &Arquivo,
                                        int *Menor, int *Maior)
{
    // The maps of the employees and their documents: the import's, or made for this check.
    Transacao t(db);
    {
        QSqlQuery m = ExecutarConsulta(db, QStringLiteral("SELECT to_regclass('pg_temp.prx_afd_func') IS NULL"), {},
                                       kContexto);
        if (m.next() && m.value(0).toBool())
            CriarMapaIdentificadores(db, Codrep, QStringLiteral("671"));
    }
    GarantirMapaPessoas(db);
    const QString gravado = QStringLiteral("EXISTS (SELECT 1 FROM repafdregistro%1 r WHERE r.codrep = :codrep "
                                           "AND r.nsr = a.nsr%2)");
    const QString marcacao = gravado.arg(QStringLiteral("3"), QStringLiteral(" AND r.tipomobile IS NULL"));
    const QString mudanca = gravado.arg(QStringLiteral("5"), QString());
    // The records of the file under the numbers that can be stored, sent by batches: a punch
    // ("3") with its day, time and person, an employee change ("5") with its day and time, any
    // other record ("X").
    TLoteColunas a({QStringLiteral("nsr"), QStringLiteral("tipo"), QStringLiteral("data"), QStringLiteral("hora"),
                    QStringLiteral("ident")},
                   {QStringLiteral("integer"), QStringLiteral("text"), QStringLiteral("date"), QStringLiteral("text"),
                    QStringLiteral("text")});
    bool difere = false, temOMaior = false;
    const auto conferir = [&] {
        if (a.Quantidade() == 0)
            return;
        QSqlQuery q = ExecutarConsultaNomeada(
            db,
            QStringLiteral("WITH c AS (SELECT a.nsr, %2 OR %3 OR %4 OR %5 AS gravado, CASE a.tipo "
                           "WHEN '3' THEN EXISTS (SELECT 1 FROM repafdregistro3 r WHERE r.codrep = :codrep "
                           "  AND r.nsr = a.nsr AND r.tipomobile IS NULL AND r.datamarcacao = a.data "
                           "  AND r.horamarcacao = a.hora AND %6) "
                           "WHEN '5' THEN EXISTS (SELECT 1 FROM repafdregistro5 r WHERE r.codrep = :codrep "
                           "  AND r.nsr = a.nsr AND r.datagravacao = a.data AND r.horagravacao = a.hora) "
                           "ELSE NOT %2 AND NOT %3 END AS igual FROM %1 %7) "
                           "SELECT coalesce(bool_or(gravado AND NOT igual), false), "
                           "coalesce(bool_or(nsr = :nsr AND gravado AND igual), false) FROM c")
                .arg(a.Fonte(QStringLiteral("a")), marcacao, mudanca, gravado.arg(QStringLiteral("2"), QString()),
                     gravado.arg(QStringLiteral("4"), QString()),
                     MesmaPessoaOuNinguem(QStringLiteral("a.ident"), QStringLiteral("p"), QStringLiteral("r")),
                     JuncaoPessoa(QStringLiteral("a.ident"), QStringLiteral("p"))),
            QList<QPair<QString, QVariant>>{{QStringLiteral("codrep"), Codrep}, {QStringLiteral("nsr"), Nsr}}
                + a.Valores(),
            kContexto);
        a.Limpar();
        if (!q.next())
            return;
        difere = difere || q.value(0).toBool();
        temOMaior = temOMaior || q.value(1).toBool();
    };
    int menor = 0, maior = 0;
    const auto linha = [&](QStringView campo, QStringView tipo, QStringView iso, const QString &pessoa) {
        int n = 0;
        if (!LerNSR(campo, n) || n <= 0)
            return;
        menor = menor == 0 ? n : qMin(menor, n);
        maior = qMax(maior, n);
        if (n > Nsr)
            return;
        QDate data;
        QString hora;
        a.Inteiro(n).Texto(tipo);
        if (!iso.isNull() && DataHoraISO(iso, data, hora))
            a.Data(data).Texto(hora);
        else
            a.Nulo().Nulo();
        pessoa.isEmpty() ? a.Nulo() : a.Texto(pessoa);
        a.FimLinha();
        if (a.Quantidade() >= kLinhasPorConferencia)
            conferir();
    };
    PercorrerAFD671(Arquivo, {[&](const TMarcacao671 &m, qint64) {
                                  linha(m.NSR, u"3", m.DataHoraISO, IdentificadorComparavel(m.CPF));
                              },
                              [&](const TRegistro5_671 &r, qint64) { linha(r.NSR, u"5", r.DataHoraISO, {}); },
                              [&](QStringView nsr, QChar, qint64) { linha(nsr, u"X", {}, {}); }});
    conferir();
    t.confirmar();
    if (Menor)
        *Menor = menor;
    if (Maior)
        *Maior = maior;
    if (difere)
        return TConferenciaNSR::Difere;
    return temOMaior ? TConferenciaNSR::Confere : TConferenciaNSR::SemRegistro;
}

void DefinirNumeracaoGravada(const QSqlDatabase &db, int Codrep, const QString &Numeracao)
{
    ExecutarConsulta(db,
                     QStringLiteral("UPDATE rep SET ultimonsr_origem = ? WHERE codrep = ? "
                                    "AND coalesce(ultimonsr_origem, '') = ''"),
                     {Numeracao, Codrep}, kContexto);
}

void BloquearGravacaoMarcacoes(const QSqlDatabase &db, int Codrep)
{
    TravarTransacao(db, ChaveTrava::GravacaoMarcacoes, Codrep);
}

TImportadorAFD::TImportadorAFD(const QSqlDatabase &db)
    : m_db(db)
{
}

TResultadoImportacaoAFD TImportadorAFD::Importar(int Codrep, const QString &Arquivo, const QString &Portaria)
{
    const QString layout = LayoutDaPortaria(Portaria);
    if (layout.isEmpty())
        Falhar(QStringLiteral("Portaria \"%1\" desconhecida no cadastro do REP: informe 1510 ou 671. "
                              "O arquivo não foi importado.")
                   .arg(Portaria.trimmed()));
    Transacao t(m_db);
    BloquearGravacaoMarcacoes(m_db, Codrep);
    TExecucao execucao(*this, m_db, Codrep, layout);
    TResultadoImportacaoAFD r = execucao.Executar(Arquivo);
    t.confirmar();
    return r;
}

TResultadoImportacaoAFD TImportadorAFD::GravarLista(int Codrep, const TListaMarcacoes &Lista)
{
    Transacao t(m_db);
    BloquearGravacaoMarcacoes(m_db, Codrep);
    // Employees of the clock by PIS, as in a 1510 file.
    TExecucao execucao(*this, m_db, Codrep, QStringLiteral("1510"));
    TResultadoImportacaoAFD r = execucao.GravarLista(Lista);
    t.confirmar();
    return r;
}
