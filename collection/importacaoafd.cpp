#include "collection/importacaoafd.h"

#include "collection/afd671.h"
#include "collection/leitorlinhas.h"
#include "core/base/erros.h"
#include "core/base/funcoesuteis.h"
#include "core/dados/transacao.h"
#include "core/dados/travas.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace {

QStringView Col(const QString &linha, int inicio, int largura)
{
    return QStringView(linha).mid(qMin<qsizetype>(inicio - 1, linha.size()), largura);
}

QString Aparado(QStringView t)
{
    return t.trimmed().toString();
}

bool SoDigitos(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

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

// The layout a data line is written in, read from its own columns before anything is taken
// from it: the header's start date, or the date that follows the type in every other record.
} // namespace

QString LayoutDaLinhaAFD(const QString &l)
{
    if (l.size() < 10)
        return {};
    if (l.at(9) == u'1') {
        if (Col(l, 207, 10).size() == 10 && DataISO(Col(l, 207, 10)))
            return QStringLiteral("671");
        if (SoDigitos(Col(l, 205, 8)) && Col(l, 205, 8).size() == 8)
            return QStringLiteral("1510");
        return {};
    }
    if (DataISO(Col(l, 11, 10)))
        return QStringLiteral("671");
    if (Col(l, 11, 12).size() == 12 && SoDigitos(Col(l, 11, 12)))
        return QStringLiteral("1510");
    return {};
}

namespace {

// Array parameters: every value sent once per batch as one PostgreSQL array literal.
class TColunaArray
{
public:
    void Adicionar(const QString &v)
    {
        m_t += m_n++ ? QStringLiteral(",\"") : QStringLiteral("{\"");
        for (QChar c : v) {
            if (c == u'"' || c == u'\\')
                m_t += u'\\';
            m_t += c;
        }
        m_t += u'"';
    }
    void AdicionarNulo()
    {
        m_t += m_n++ ? QStringLiteral(",NULL") : QStringLiteral("{NULL");
    }
    void Adicionar(int v) { m_t += (m_n++ ? QStringLiteral(",") : QStringLiteral("{")) + QString::number(v); }
    void Adicionar(const QDate &d)
    {
        if (d.isValid())
            Adicionar(d.toString(Qt::ISODate));
        else
            AdicionarNulo();
    }
    QString Literal() const { return m_n ? m_t + u'}' : QStringLiteral("{}"); }
    void Limpar()
    {
        m_t.clear();
        m_n = 0;
    }

private:
    QString m_t;
    int m_n = 0;
};

// One batch of a record table: its columns (the first is nsr) and their SQL types.
struct TLote
{
    QStringList colunas;
    QStringList tipos;
    std::vector<TColunaArray> valores;
    int quantidade = 0;

    TLote(QStringList c, QStringList t)
        : colunas(std::move(c))
        , tipos(std::move(t))
        , valores(colunas.size())
    {
    }
    TColunaArray &operator[](int i) { return valores[size_t(i)]; }
    void Limpar()
    {
        for (auto &v : valores)
            v.Limpar();
        quantidade = 0;
    }
    // "unnest(...) WITH ORDINALITY AS u(colunas, ord)" with parameters :a0, :a1...
    QString Fonte() const
    {
        QStringList args;
        for (int i = 0; i < colunas.size(); ++i)
            args << QStringLiteral("CAST(:a%1 AS %2[])").arg(i).arg(tipos.at(i));
        return QStringLiteral("unnest(%1) WITH ORDINALITY AS u(%2, ord)").arg(args.join(u", "), colunas.join(u", "));
    }
    void Vincular(QSqlQuery &q) const
    {
        for (int i = 0; i < colunas.size(); ++i)
            q.bindValue(QStringLiteral(":a%1").arg(i), valores[size_t(i)].Literal());
    }
};

QSqlQuery ExecutarSql(const QSqlDatabase &db, const QString &sql, const QVariantHash &valores = {},
                   const TLote *lote = nullptr)
{
    QSqlQuery q(db);
    // Statements without values (DDL among them) cannot go through PREPARE.
    if (valores.isEmpty() && !lote) {
        if (!q.exec(sql))
            Falhar(QStringLiteral("Erro ao gravar o AFD no banco de dados: %1").arg(q.lastError().text()));
        return q;
    }
    if (!q.prepare(sql))
        Falhar(QStringLiteral("Erro ao preparar a gravação do AFD: %1").arg(q.lastError().text()));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bindValue(u':' + it.key(), it.value());
    if (lote)
        lote->Vincular(q);
    if (!q.exec())
        Falhar(QStringLiteral("Erro ao gravar o AFD no banco de dados: %1").arg(q.lastError().text()));
    return q;
}

struct TRegistroPendente
{
    QString NSR, Identificacao, Hora;
};

class TExecucao
{
public:
    TExecucao(TImportadorAFD &imp, const QSqlDatabase &db, int codrep, QString layout)
        : m_imp(imp)
        , m_db(db)
        , m_codrep(codrep)
        , m_layout(std::move(layout))
        , m_r1({"nsr", "tipoempregador", "cnpjcpf", "cei", "razaosocial", "numeroserierep", "datainicial",
                "datafinal", "datageracao", "horariogeracao"},
               {"integer", "integer", "text", "text", "text", "text", "date", "date", "date", "text"})
        , m_r2({"nsr", "datagravacao", "horagravacao", "tipoempregador", "cnpjcpf", "cei", "razaosocial",
                "localprestacao"},
               {"integer", "date", "text", "integer", "text", "text", "text", "text"})
        , m_r3({"nsr", "data", "hora", "pis", "ident"}, {"integer", "date", "text", "text", "text"})
        , m_r4({"nsr", "dataantes", "horaantes", "dataajustada", "horaajustada"},
               {"integer", "date", "text", "date", "text"})
        , m_r5({"nsr", "data", "hora", "operacao", "pis", "nome", "ident"},
               {"integer", "date", "text", "text", "text", "text", "text"})
    {
        m_res.Portaria = m_layout;
    }

    TResultadoImportacaoAFD Executar(const QString &arquivo);
    TResultadoImportacaoAFD GravarLista(const TListaMarcacoes &lista);

private:
    void Linha1510(const QString &l, qint64 numero);
    void Marcacao671(const TMarcacao671 &m, qint64 numero);
    void Registro5_671(const TRegistro5_671 &r, qint64 numero);
    bool NovoNSR(int tipo, QStringView campo, qint64 numero, int &nsr);
    void Rejeitar(qint64 numero, QStringView nsr, const QString &motivo)
    {
        m_res.Rejeitadas.append({numero, nsr.trimmed().toString(), motivo});
    }
    void AdicionarMarcacao(int nsr, const QDate &data, const QString &hora, const QString &pis,
                           const QString &identificacao);
    void EnviarMarcacoes();
    void EnviarOutros(int tipo, TLote &lote);
    void CriarMapas();
    void CriarMapaRegistro5();
    void Maior(int nsr) { m_res.MaiorNSR = qMax(m_res.MaiorNSR, nsr); }

    TImportadorAFD &m_imp;
    QSqlDatabase m_db;
    int m_codrep;
    QString m_layout;
    TResultadoImportacaoAFD m_res;
    TLote m_r1, m_r2, m_r3, m_r4, m_r5;
    QHash<int, TRegistroPendente> m_lote3; // NSR -> what the not-found list shows
    QSet<int> m_vistos[6];
    QSet<int> m_funcionarios; // employees of the stored 671 punches
    int m_lotes = 0;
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
    return true;
}

void TExecucao::AdicionarMarcacao(int nsr, const QDate &data, const QString &hora, const QString &pis,
                                  const QString &identificacao)
{
    m_r3[0].Adicionar(nsr);
    m_r3[1].Adicionar(data);
    m_r3[2].Adicionar(hora);
    m_r3[3].Adicionar(pis);
    const QString comparavel = IdentificadorComparavel(identificacao);
    if (comparavel.isEmpty())
        m_r3[4].AdicionarNulo();
    else
        m_r3[4].Adicionar(comparavel);
    m_lote3.insert(nsr, {QString::number(nsr), identificacao, hora});
    if (++m_r3.quantidade >= m_imp.TamanhoLote)
        EnviarMarcacoes();
}

void TExecucao::Linha1510(const QString &l, qint64 numero)
{
    const QChar tipo = l.at(9);
    int nsr = 0;
    if (tipo == u'1') {
        if (!NovoNSR(1, Col(l, 1, 9), numero, nsr))
            return;
        TLote &b = m_r1;
        b[0].Adicionar(nsr);
        bool ok = false;
        const int ti = Col(l, 11, 1).toInt(&ok);
        ok ? b[1].Adicionar(ti) : b[1].AdicionarNulo();
        b[2].Adicionar(Aparado(Col(l, 12, 14)));
        b[3].Adicionar(Aparado(Col(l, 26, 12)));
        b[4].Adicionar(Aparado(Col(l, 38, 150)));
        b[5].Adicionar(Aparado(Col(l, 188, 17)));
        b[6].Adicionar(DataDDMMAAAA(Col(l, 205, 8)));
        b[7].Adicionar(DataDDMMAAAA(Col(l, 213, 8)));
        b[8].Adicionar(DataDDMMAAAA(Col(l, 221, 8)));
        const QString h = HoraHHMM(Col(l, 229, 4));
        h.isEmpty() ? b[9].AdicionarNulo() : b[9].Adicionar(h);
        ++b.quantidade;
    } else if (tipo == u'2') {
        const QDate d = DataDDMMAAAA(Col(l, 11, 8));
        const QString h = HoraHHMM(Col(l, 19, 4));
        if (!d.isValid() || h.isEmpty()) {
            Rejeitar(numero, Col(l, 1, 9), QStringLiteral("data ou hora ilegível"));
            return;
        }
        if (!NovoNSR(2, Col(l, 1, 9), numero, nsr))
            return;
        TLote &b = m_r2;
        b[0].Adicionar(nsr);
        b[1].Adicionar(d);
        b[2].Adicionar(h);
        bool ok = false;
        const int ti = Col(l, 23, 1).toInt(&ok);
        b[3].Adicionar(ok ? ti : 1);
        b[4].Adicionar(Aparado(Col(l, 24, 14)));
        b[5].Adicionar(Aparado(Col(l, 38, 12)));
        b[6].Adicionar(Aparado(Col(l, 50, 150)));
        b[7].Adicionar(Aparado(Col(l, 200, 100)));
        ++b.quantidade;
    } else if (tipo == u'3') {
        const QDate d = DataDDMMAAAA(Col(l, 11, 8));
        const QString h = HoraHHMM(Col(l, 19, 4));
        if (!d.isValid()) {
            Rejeitar(numero, Col(l, 1, 9), QStringLiteral("data ilegível"));
            return;
        }
        if (h.isEmpty()) {
            Rejeitar(numero, Col(l, 1, 9), QStringLiteral("hora ilegível"));
            return;
        }
        if (!NovoNSR(3, Col(l, 1, 9), numero, nsr))
            return;
        const QString pis = Aparado(Col(l, 23, 12));
        AdicionarMarcacao(nsr, d, h, pis, pis);
    } else if (tipo == u'4') {
        const QDate d1 = DataDDMMAAAA(Col(l, 11, 8)), d2 = DataDDMMAAAA(Col(l, 23, 8));
        const QString h1 = HoraHHMM(Col(l, 19, 4)), h2 = HoraHHMM(Col(l, 31, 4));
        if (!d1.isValid() || !d2.isValid() || h1.isEmpty() || h2.isEmpty()) {
            Rejeitar(numero, Col(l, 1, 9), QStringLiteral("data ou hora ilegível"));
            return;
        }
        if (!NovoNSR(4, Col(l, 1, 9), numero, nsr))
            return;
        TLote &b = m_r4;
        b[0].Adicionar(nsr);
        b[1].Adicionar(d1);
        b[2].Adicionar(h1);
        b[3].Adicionar(d2);
        b[4].Adicionar(h2);
        ++b.quantidade;
    } else if (tipo == u'5') {
        const QDate d = DataDDMMAAAA(Col(l, 11, 8));
        const QString h = HoraHHMM(Col(l, 19, 4));
        if (!d.isValid() || h.isEmpty()) {
            Rejeitar(numero, Col(l, 1, 9), QStringLiteral("data ou hora ilegível"));
            return;
        }
        if (!NovoNSR(5, Col(l, 1, 9), numero, nsr))
            return;
        TLote &b = m_r5;
        const QString pis = Aparado(Col(l, 24, 12));
        b[0].Adicionar(nsr);
        b[1].Adicionar(d);
        b[2].Adicionar(h);
        b[3].Adicionar(Aparado(Col(l, 23, 1)));
        b[4].Adicionar(pis);
        b[5].Adicionar(Aparado(Col(l, 36, 52)));
        const QString c = IdentificadorComparavel(pis);
        c.isEmpty() ? b[6].AdicionarNulo() : b[6].Adicionar(c);
        ++b.quantidade;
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
    AdicionarMarcacao(nsr, d, h, digitos.left(12), m.CPF);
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
    TLote &b = m_r5;
    b[0].Adicionar(nsr);
    b[1].Adicionar(d);
    b[2].Adicionar(h);
    b[3].Adicionar(r.Operacao);
    b[4].Adicionar(r.CPF.left(12));
    b[5].Adicionar(r.Nome.trimmed());
    const QString c = IdentificadorComparavel(r.CPF);
    c.isEmpty() ? b[6].AdicionarNulo() : b[6].Adicionar(c);
    ++b.quantidade;
}

void TExecucao::CriarMapas()
{
    // Every employee once, with the PIS and CPF digits as the file's are compared.
    ExecutarSql(m_db, QStringLiteral("DROP TABLE IF EXISTS prx_afd_func, prx_afd_ident3, prx_afd_ident5"));
    ExecutarSql(m_db,
             QStringLiteral(
                 "CREATE TEMP TABLE prx_afd_func ON COMMIT DROP AS "
                 "SELECT codrepfuncionario, pis, ativo, vinculado, "
                 "       CASE WHEN p ~ '^[0-9]{10,}$' THEN p END AS pisd, "
                 "       CASE WHEN c ~ '^[0-9]{10,}$' THEN c END AS cpfd "
                 "FROM (SELECT codrepfuncionario, pis, ativo, vinculado, "
                 "             CASE WHEN p ~ '^0[0-9]{11}$' THEN substr(p, 2) ELSE p END AS p, "
                 "             CASE WHEN c ~ '^0[0-9]{11}$' THEN substr(c, 2) ELSE c END AS c "
                 "      FROM (SELECT f.codrepfuncionario, f.pis, "
                 "                   f.datademissao IS NULL AND NOT coalesce(f.demitido, false) AS ativo, "
                 "                   EXISTS (SELECT 1 FROM vinculorepfuncionario v WHERE v.codrep = :codrep "
                 "                           AND v.codrepfuncionario = f.codrepfuncionario) AS vinculado, "
                 "                   regexp_replace(coalesce(f.pis, ''), '[^0-9]', '', 'g') AS p, "
                 "                   regexp_replace(coalesce(f.cpf, ''), '[^0-9]', '', 'g') AS c "
                 "            FROM repfuncionario f) a) b")
                 .replace(QStringLiteral(":codrep"), QString::number(m_codrep)));
    // Punches: a 1510 file names employees linked to the clock by PIS; a 671 file any employee
    // by CPF, else by PIS, an active one before a dismissed one.
    const QString fonte =
        m_layout == u"1510"
            ? QStringLiteral("SELECT pisd AS ident, codrepfuncionario, pis, ativo, 0 AS pri FROM prx_afd_func "
                             "WHERE vinculado AND pisd IS NOT NULL")
            : QStringLiteral("SELECT cpfd AS ident, codrepfuncionario, pis, ativo, 0 AS pri FROM prx_afd_func "
                             "WHERE cpfd IS NOT NULL UNION ALL "
                             "SELECT pisd, codrepfuncionario, pis, ativo, 1 FROM prx_afd_func WHERE pisd IS NOT NULL");
    ExecutarSql(m_db, QStringLiteral("CREATE TEMP TABLE prx_afd_ident3 ON COMMIT DROP AS "
                                  "SELECT DISTINCT ON (ident) ident, codrepfuncionario, pis FROM (%1) x "
                                  "ORDER BY ident, NOT ativo, pri, codrepfuncionario")
                       .arg(fonte));
    ExecutarSql(m_db, QStringLiteral("ALTER TABLE prx_afd_ident3 ADD PRIMARY KEY (ident)"));
    ExecutarSql(m_db, QStringLiteral("ANALYZE prx_afd_ident3"));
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
                             "  WHERE v.codrep = :codrep AND v.codrepfuncionario = f.codrepfuncionario) "
                             "UNION ALL "
                             "SELECT cpfd, f.codrepfuncionario, ativo, 1 FROM prx_afd_func f "
                             "WHERE cpfd IS NOT NULL AND EXISTS (SELECT 1 FROM vinculorepfuncionario v "
                             "  WHERE v.codrep = :codrep AND v.codrepfuncionario = f.codrepfuncionario)");
    // The clock's code is a number of ours: written into the DDL, which takes no parameters.
    ExecutarSql(m_db, QStringLiteral("CREATE TEMP TABLE prx_afd_ident5 ON COMMIT DROP AS "
                                     "SELECT DISTINCT ON (ident) ident, codrepfuncionario FROM (%1) x "
                                     "ORDER BY ident, pri, NOT ativo, codrepfuncionario")
                          .arg(fonte)
                          .replace(QStringLiteral(":codrep"), QString::number(m_codrep)));
    ExecutarSql(m_db, QStringLiteral("ALTER TABLE prx_afd_ident5 ADD PRIMARY KEY (ident)"));
}

void TExecucao::EnviarMarcacoes()
{
    if (m_r3.quantidade == 0)
        return;
    const QString pis = m_layout == u"1510" ? QStringLiteral("u.pis")
                                             : QStringLiteral("coalesce(nullif(i.pis, ''), u.pis)");
    QSqlQuery q = ExecutarSql(
        m_db,
        QStringLiteral("INSERT INTO repafdregistro3 (codrep, codrepfuncionario, nsr, datamarcacao, horamarcacao, pis) "
                       "SELECT :codrep, i.codrepfuncionario, u.nsr, u.data, u.hora, %1 "
                       "FROM %2 LEFT JOIN prx_afd_ident3 i ON i.ident = u.ident "
                       "WHERE NOT EXISTS (SELECT 1 FROM repafdregistro3 r WHERE r.codrep = :codrep AND r.nsr = u.nsr) "
                       "ORDER BY u.ord RETURNING nsr, codrepfuncionario")
            .arg(pis, m_r3.Fonte()),
        {{QStringLiteral("codrep"), m_codrep}}, &m_r3);
    int gravadas = 0;
    while (q.next()) {
        ++gravadas;
        const int nsr = q.value(0).toInt();
        Maior(nsr);
        if (q.value(1).isNull()) {
            const TRegistroPendente &p = m_lote3[nsr];
            m_res.NaoEncontrados.append({m_codrep, p.Identificacao, p.NSR, p.Hora});
        } else {
            m_funcionarios.insert(q.value(1).toInt());
        }
    }
    m_res.Registros[3] += gravadas;
    m_res.MarcacoesExistentes += m_r3.quantidade - gravadas;
    m_r3.Limpar();
    m_lote3.clear();
    ++m_lotes;
    if (m_imp.Progresso)
        m_imp.Progresso(QStringLiteral("Gravando Marcações... %1").arg(m_res.Registros[3] + m_res.MarcacoesExistentes));
    if (m_imp.AposLote)
        m_imp.AposLote(m_lotes);
}

void TExecucao::EnviarOutros(int tipo, TLote &lote)
{
    if (lote.quantidade == 0)
        return;
    QString sql;
    switch (tipo) {
    case 1:
        sql = QStringLiteral("INSERT INTO repafdregistro1 (codrep, nsr, tipoempregador, cnpjcpf, cei, razaosocial, "
                             "numeroserierep, datainicial, datafinal, datageracao, horariogeracao) "
                             "SELECT :codrep, nsr, tipoempregador, cnpjcpf, cei, razaosocial, numeroserierep, "
                             "datainicial, datafinal, datageracao, horariogeracao FROM %1 ");
        break;
    case 2:
        sql = QStringLiteral("INSERT INTO repafdregistro2 (codrep, nsr, datagravacao, horagravacao, tipoempregador, "
                             "cnpjcpf, cei, razaosocial, localprestacao) "
                             "SELECT :codrep, nsr, datagravacao, horagravacao, tipoempregador, cnpjcpf, cei, "
                             "razaosocial, localprestacao FROM %1 ");
        break;
    case 4:
        sql = QStringLiteral("INSERT INTO repafdregistro4 (codrep, nsr, dataantesdoajuste, horaantesdoajuste, "
                             "dataajustada, horaajustada) "
                             "SELECT :codrep, nsr, dataantes, horaantes, dataajustada, horaajustada FROM %1 ");
        break;
    default:
        sql = QStringLiteral("INSERT INTO repafdregistro5 (codrep, nsr, datagravacao, horagravacao, operacao, pis, "
                             "nomeempregado, codrepfuncionario) "
                             "SELECT :codrep, u.nsr, u.data, u.hora, u.operacao, u.pis, u.nome, i.codrepfuncionario "
                             "FROM %1 LEFT JOIN prx_afd_ident5 i ON i.ident = u.ident ");
        break;
    }
    sql = sql.arg(lote.Fonte())
          + QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM repafdregistro%1 r WHERE r.codrep = :codrep "
                           "AND r.nsr = u.nsr) ORDER BY u.ord RETURNING nsr")
                .arg(tipo);
    QSqlQuery q = ExecutarSql(m_db, sql, {{QStringLiteral("codrep"), m_codrep}}, &lote);
    while (q.next()) {
        ++m_res.Registros[tipo];
        Maior(q.value(0).toInt());
    }
    lote.Limpar();
}

TResultadoImportacaoAFD TExecucao::GravarLista(const TListaMarcacoes &lista)
{
    QSqlQuery rep = ExecutarSql(m_db, QStringLiteral("SELECT 1 FROM rep WHERE codrep = :codrep"),
                                {{QStringLiteral("codrep"), m_codrep}});
    if (!rep.next())
        Falhar(QStringLiteral("REP de código %1 não cadastrado: as marcações não foram gravadas.").arg(m_codrep));
    CriarMapas();
    qint64 item = 0;
    for (const TMarcacao &m : lista) {
        ++item;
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
        int nsr = 0;
        if (m.NSR < 0 || !NovoNSR(3, nsrTexto, item, nsr))
            continue;
        AdicionarMarcacao(nsr, d, hora, m.PIS.trimmed().left(12), m.PIS.trimmed());
    }
    EnviarMarcacoes();
    if (m_res.MaiorNSR > 0)
        ExecutarSql(m_db,
                    QStringLiteral("UPDATE rep SET ultimonsr = :nsr WHERE codrep = :codrep "
                                   "AND coalesce(ultimonsr, 0) < :nsr"),
                    {{QStringLiteral("nsr"), m_res.MaiorNSR}, {QStringLiteral("codrep"), m_codrep}});
    return m_res;
}

TResultadoImportacaoAFD TExecucao::Executar(const QString &arquivo)
{
    QSqlQuery rep = ExecutarSql(m_db, QStringLiteral("SELECT 1 FROM rep WHERE codrep = :codrep"),
                               {{QStringLiteral("codrep"), m_codrep}});
    if (!rep.next())
        Falhar(QStringLiteral("REP de código %1 não cadastrado: o arquivo não foi importado.").arg(m_codrep));
    CriarMapas();

    TLeitorLinhas leitor(arquivo);
    QString l;
    bool layoutConferido = false;
    TMarcacao671 m;
    TRegistro5_671 r5;
    // Other records are few: kept until the punches are in, then sent by batches as well.
    auto guardar = [&](int tipo, TLote &lote) {
        if (lote.quantidade >= m_imp.TamanhoLote && tipo != 5)
            EnviarOutros(tipo, lote);
    };
    while (leitor.Proxima(l)) {
        if (l.size() < 10)
            continue;
        const QChar tipo = l.at(9);
        if (tipo != u'1' && tipo != u'2' && tipo != u'3' && tipo != u'4' && tipo != u'5' && tipo != u'7')
            continue;
        if (!layoutConferido) {
            const QString doArquivo = LayoutDaLinhaAFD(l);
            if (doArquivo.isEmpty())
                Falhar(QStringLiteral("O arquivo \"%1\" não está em um leiaute de AFD conhecido (linha %2). "
                                      "Nada foi importado.")
                           .arg(arquivo)
                           .arg(leitor.NumeroLinha()));
            if (doArquivo != m_layout)
                Falhar(QStringLiteral("O arquivo \"%1\" está no leiaute da Portaria %2, mas o REP está configurado "
                                      "para a Portaria %3. Nada foi importado.")
                           .arg(arquivo, doArquivo, m_layout));
            layoutConferido = true;
        }
        if (m_layout == u"1510") {
            Linha1510(l, leitor.NumeroLinha());
            guardar(1, m_r1);
            guardar(2, m_r2);
            guardar(4, m_r4);
        } else if (tipo == u'3' || tipo == u'7') {
            CortarMarcacao671(l, m);
            Marcacao671(m, leitor.NumeroLinha());
        } else if (tipo == u'5') {
            CortarRegistro5_671(l, r5);
            Registro5_671(r5, leitor.NumeroLinha());
        }
    }
    EnviarMarcacoes();
    if (m_layout != u"1510" && !m_funcionarios.isEmpty()) {
        // A 671 punch links its employee to the clock, with the employee's code as user code.
        TColunaArray cods;
        for (int c : std::as_const(m_funcionarios))
            cods.Adicionar(c);
        ExecutarSql(m_db,
                   QStringLiteral("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) "
                                  "SELECT :codrep, c, c FROM unnest(CAST(:cods AS integer[])) c "
                                  "WHERE NOT EXISTS (SELECT 1 FROM vinculorepfuncionario v WHERE v.codrep = :codrep "
                                  "AND v.codrepfuncionario = c) ORDER BY c"),
                   {{QStringLiteral("codrep"), m_codrep}, {QStringLiteral("cods"), cods.Literal()}});
    }
    EnviarOutros(1, m_r1);
    EnviarOutros(2, m_r2);
    EnviarOutros(4, m_r4);
    if (m_r5.quantidade) {
        CriarMapaRegistro5();
        EnviarOutros(5, m_r5);
    }
    if (m_res.MaiorNSR > 0)
        ExecutarSql(m_db,
                   QStringLiteral("UPDATE rep SET ultimonsr = :nsr WHERE codrep = :codrep "
                                  "AND coalesce(ultimonsr, 0) < :nsr"),
                   {{QStringLiteral("nsr"), m_res.MaiorNSR}, {QStringLiteral("codrep"), m_codrep}});
    return m_res;
}

} // namespace

QString LayoutDaPortaria(const QString &Portaria)
{
    const QString p = Portaria.trimmed();
    if (p.isEmpty() || p == u"1510")
        return QStringLiteral("1510");
    if (p.contains(u"671"))
        return QStringLiteral("671");
    return {};
}

QString IdentificadorComparavel(const QString &Texto)
{
    QString d = RemoverMascara(Texto.trimmed());
    if (d.size() == 12 && d.startsWith(u'0'))
        d.remove(0, 1);
    if (d.size() < 10 || !SoDigitos(d))
        return {};
    return d;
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
