#include "entities/controllers.h"

#include "core/dados/conexao.h"
#include "core/dados/consultasql.h"
#include "core/vx/vxpoolquery.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>

using namespace vx;

namespace {

template<class T>
DaoEntidade<T> NovoDao(const QSqlDatabase &db = DefaultConnection())
{
    return TvxDAO<T>::New(db, true);
}

// The first row whose integer column equals the code (defaults without one).
template<class T>
std::unique_ptr<T> PorCodigo(const QString &coluna, qint32 codigo, const QSqlDatabase &db = DefaultConnection())
{
    return NovoDao<T>(db)->AddWhere(coluna, codigo, twIgual).Find(0).First();
}

// The rows a DAO read, taken from it as it goes: a copy of each would only double the work.
template<class T>
std::unique_ptr<TObjectList<T>> Tomar(const DaoEntidade<T> &dao)
{
    return std::make_unique<TObjectList<T>>(std::move(dao->Itens()));
}

// A value of the first row of a one-column read, V{} without rows.
template<class T, class V>
V PrimeiroValor(const QString &coluna, qint32 EmpresaID, V T::*membro)
{
    const DaoEntidade<T> dao = NovoDao<T>();
    dao->Campos({coluna}).AddEmpresaID(EmpresaID).Find(1);
    return dao->Itens().Count() > 0 ? dao->Itens().At(0)->*membro : V{};
}

} // namespace

DaoEntidade<TRep> TController_Rep::GetDao()
{
    return NovoDao<TRep>();
}

std::unique_ptr<TRep> TController_Rep::Get(qint32 Codrep)
{
    return PorCodigo<TRep>(QStringLiteral("codrep"), Codrep);
}

std::unique_ptr<TRep> TController_Rep::Get(qint32 Codrep, const QSqlDatabase &db)
{
    return PorCodigo<TRep>(QStringLiteral("codrep"), Codrep, db);
}

DaoEntidade<TRepFuncionario> TController_RepFuncionario::GetDao()
{
    return NovoDao<TRepFuncionario>();
}

std::unique_ptr<TRepFuncionario> TController_RepFuncionario::Get(qint32 CodFuncionario)
{
    return PorCodigo<TRepFuncionario>(QStringLiteral("codrepfuncionario"), CodFuncionario);
}

std::unique_ptr<TObjectList<TRepFuncionario>> TController_RepFuncionario::GetVarios(const QList<qint32> &Codigos,
                                                                                   const QSqlDatabase &db)
{
    const DaoEntidade<TRepFuncionario> dao = NovoDao<TRepFuncionario>(db);
    dao->AddWhereIn(QStringLiteral("codrepfuncionario"), Codigos)
        .Order(CriarCampoOrder(QStringLiteral("codrepfuncionario"), tcoCrescente, true))
        .Find(0);
    return Tomar(dao);
}

DaoEntidade<TRepHorario> TController_RepHorario::GetDao()
{
    return NovoDao<TRepHorario>();
}

std::unique_ptr<TRepHorario> TController_RepHorario::Get(qint32 CodRepHorario)
{
    return PorCodigo<TRepHorario>(QStringLiteral("codrephorario"), CodRepHorario);
}

std::unique_ptr<TRepHorario> TController_RepHorario::Get(qint32 CodRepHorario, const QSqlDatabase &db)
{
    return PorCodigo<TRepHorario>(QStringLiteral("codrephorario"), CodRepHorario, db);
}

DaoEntidade<TRepGerenciamentoDePonto> TController_RepGerenciamentoDePonto::GetDao()
{
    return NovoDao<TRepGerenciamentoDePonto>();
}

std::unique_ptr<TObjectList<TRepGerenciamentoDePonto>>
TController_RepGerenciamentoDePonto::GetForAEJ(const QDate &dtInicial, const QDate &dtFinal, qint32 CodFuncionario)
{
    return GetDao()
        ->AddWhere(QStringLiteral("codrepfuncionario"), CodFuncionario, twIgual)
        .AddWhere(QStringLiteral("data"), dtInicial, twMaiorIgual)
        .AddWhere(QStringLiteral("data"), dtFinal, twMenorIgual)
        .Order(CriarCampoOrder(QStringLiteral("data"), tcoCrescente, true))
        .Find(0)
        .ItensCopia();
}

std::unique_ptr<TObjectList<TRepGerenciamentoDePonto>>
TController_RepGerenciamentoDePonto::GetForAEJ(const QDate &dtInicial, const QDate &dtFinal,
                                               const QList<qint32> &CodFuncionarios, const QSqlDatabase &db,
                                               const QStringList &Propriedades)
{
    // A punch's properties are found through its slot's key: asked for, they bring it.
    QStringList pedidas = Propriedades;
    for (const PropriedadeVx &p : TRepGerenciamentoDePonto::Mapeamento().Propriedades())
        if (const QString alias = p.AliasTabela(true); alias.startsWith(QLatin1String("ra"))
            && Propriedades.contains(p.Nome(), Qt::CaseInsensitive))
            pedidas << QStringLiteral("Codponto") + alias.mid(2);
    const auto lida = [&](const PropriedadeVx &p) {
        return pedidas.isEmpty() ? p.Nome() != QLatin1String("Datahorainsercao")
                                 : pedidas.contains(p.Nome(), Qt::CaseInsensitive);
    };
    // The punch behind each slot is read once and found by its key, rather than joined ten
    // times to every day: the same values, a fraction of the server's work. The day records' own columns
    // first (the server drops the joins nothing reads), then the punches their slots name. The
    // moment a record was written is no part of what the file states: left out, it spares a
    // local date-time (and the system's zone files) per row.
    const MapaVx &mapa = TRepGerenciamentoDePonto::Mapeamento();
    const QString principal = QStringLiteral("rg");
    QStringList doDia;
    for (const PropriedadeVx &p : mapa.Propriedades())
        if (p.AliasTabela(true) == principal && lida(p))
            doDia << p.NomeBusca();
    // Each employee's days through the index of employee and date, whatever the server knows of
    // the tables or makes of a statement prepared once: a read of the group's days by date would
    // cross every employee's month, each group again.
    const RttiVx rtti(mapa, true);
    const QueryEmprestada consulta(db,
                                   QStringLiteral("select %1 from (select distinct unnest(cast(:codigos as integer[])) "
                                                  "as cod) f cross join lateral (select * from repgerenciamentodeponto rg "
                                                  "where rg.codrepfuncionario = f.cod and rg.data between :de and :ate "
                                                  "offset 0) rg order by rg.codrepfuncionario, rg.data, "
                                                  "rg.codrepgerenciamentodeponto")
                                       .arg(rtti.FieldsSelect(doDia)),
                                   false);
    consulta->bindValue(QStringLiteral(":codigos"), ArrayCodigos(CodFuncionarios));
    consulta->bindValue(QStringLiteral(":de"), dtInicial);
    consulta->bindValue(QStringLiteral(":ate"), dtFinal);
    ExecutarConsulta(*consulta);
    auto dias = std::make_unique<TObjectList<TRepGerenciamentoDePonto>>();
    rtti.DataSetToEntityList(*consulta, *dias);

    // Slot n: its key property and the properties its join (alias "ra<n>") fills, each with
    // the place of its column in the punch read.
    struct Vaga
    {
        const PropriedadeVx *chave = nullptr;
        QVector<const PropriedadeVx *> ponto;
        QVector<int> coluna;
    };
    std::array<Vaga, 10> vagas;
    for (int n = 0; n < 10; ++n) {
        vagas[n].chave = mapa.FindProperty(QStringLiteral("codponto%1").arg(n + 1));
        const QString alias = QStringLiteral("ra%1").arg(n + 1);
        for (const PropriedadeVx &p : mapa.Propriedades())
            if (p.AliasTabela(true) == alias && lida(p))
                vagas[n].ponto << &p;
    }
    QSet<int> chaves;
    for (const auto &d : *dias)
        for (const Vaga &v : vagas)
            if (const int c = v.chave->Ref<qint32>(*d); c != 0)
                chaves.insert(c);
    if (chaves.isEmpty())
        return dias;
    QStringList colunas;
    for (Vaga &v : vagas)
        for (const PropriedadeVx *p : std::as_const(v.ponto)) {
            if (!colunas.contains(p->NomeCampoPg()))
                colunas << p->NomeCampoPg();
            v.coluna << int(colunas.indexOf(p->NomeCampoPg()));
        }
    // Each punch's columns one after the other (NULL: an invalid value), found by its key.
    const qsizetype largura = colunas.size();
    QVector<QVariant> valores;
    valores.reserve(chaves.size() * largura);
    QHash<int, qsizetype> pontos;
    pontos.reserve(chaves.size());
    QVector<QSqlField> campos;
    const auto lerPontos = [&](QSqlQuery &q) {
        ExecutarConsulta(q);
        if (campos.isEmpty()) {
            const QSqlRecord registro = q.record();
            for (int c = 0; c < colunas.size(); ++c)
                campos << registro.field(c + 1);
        }
        while (q.next()) {
            const int chave = q.value(0).toInt();
            // Another punch of the same people and days, in no slot.
            if (!chaves.contains(chave))
                continue;
            pontos.insert(chave, valores.size());
            for (int c = 0; c < largura; ++c)
                valores.append(q.isNull(c + 1) ? QVariant() : q.value(c + 1));
        }
    };
    // The slots' punches are nearly all the employees' own of the period's days (a night
    // shift's exit on the day after): read as such, a few pages of the table for the group,
    // rather than a descent of the key's index for each one. Those found elsewhere are read
    // by key. Prepared once per connection and thread, as the DAO's statements are.
    const QString colunasPonto = colunas.join(QStringLiteral(", "));
    {
        const QueryEmprestada dosFuncionarios(db,
                                              QStringLiteral("select codrepafdregistro3, %1 from repafdregistro3 "
                                                             "where codrepfuncionario = any(cast(:codigos as integer[])) "
                                                             "and datamarcacao between :de and :ate")
                                                  .arg(colunasPonto),
                                              false);
        dosFuncionarios->bindValue(QStringLiteral(":codigos"), ArrayCodigos(CodFuncionarios));
        dosFuncionarios->bindValue(QStringLiteral(":de"), dtInicial.addDays(-1));
        dosFuncionarios->bindValue(QStringLiteral(":ate"), dtFinal.addDays(1));
        lerPontos(*dosFuncionarios);
    }
    QList<int> outras;
    for (const int chave : std::as_const(chaves))
        if (!pontos.contains(chave))
            outras << chave;
    if (!outras.isEmpty()) {
        const QueryEmprestada pelaChave(db,
                                        QStringLiteral("select codrepafdregistro3, %1 from repafdregistro3 "
                                                       "where codrepafdregistro3 = any(cast(:chaves as integer[]))")
                                            .arg(colunasPonto),
                                        false);
        pelaChave->bindValue(QStringLiteral(":chaves"), ArrayCodigos(outras));
        lerPontos(*pelaChave);
    }
    for (const auto &d : *dias)
        for (const Vaga &v : vagas) {
            const auto it = pontos.constFind(v.chave->Ref<qint32>(*d));
            if (it == pontos.cend())
                continue;
            for (qsizetype k = 0; k < v.ponto.size(); ++k) {
                const PropriedadeVx &p = *v.ponto[k];
                const QVariant &valor = valores[*it + v.coluna[k]];
                p.SetValueFromValor(valor, !valor.isValid(), campos[v.coluna[k]], p.IsPfx(true), p.IsFotoBytea(),
                                    p.IsNullable(), *d);
            }
        }
    return dias;
}

DaoEntidade<TRepMotivoPonto> TController_RepMotivoPonto::GetDao()
{
    return NovoDao<TRepMotivoPonto>();
}

std::unique_ptr<TRepMotivoPonto> TController_RepMotivoPonto::getByCodRepGerenciamentoDePonto(qint32 CodRepGerenciamentoDePonto,
                                                                                            const QString &Tipo)
{
    return GetDao()
        ->AddWhere(QStringLiteral("codrepgerenciamentodeponto"), CodRepGerenciamentoDePonto, twIgual)
        .AddWhere(QStringLiteral("tipo"), Tipo, twIgual)
        .Find(1)
        .First();
}

DaoEntidade<TRepBancoDeHoras> TController_RepBancoDeHoras::GetDao()
{
    return NovoDao<TRepBancoDeHoras>();
}

std::unique_ptr<TObjectList<TRepBancoDeHoras>>
TController_RepBancoDeHoras::GetMovimentoPeriodo(qint32 CodRepFuncionario, const QDate &D1, const QDate &D2)
{
    return GetDao()
        ->AddWhere(QStringLiteral("codrepfuncionario"), CodRepFuncionario, twIgual)
        .AddWhere(QStringLiteral("data"), D1, twMaiorIgual)
        .AddWhere(QStringLiteral("data"), D2, twMenorIgual)
        .AddWhere(QStringLiteral("saldohora"), QStringLiteral("00:00"), twDiferente)
        .Order(CriarCampoOrder(QStringLiteral("data"), tcoCrescente, true))
        .Find(0)
        .ItensCopia();
}

DaoEntidade<TEmitenteDFe> TController_EmitenteDFe::GetDao()
{
    return NovoDao<TEmitenteDFe>();
}

std::unique_ptr<TEmitenteDFe> TController_EmitenteDFe::GetEmitente(qint32 EmpresaID)
{
    return GetDao()->AddEmpresaID(EmpresaID).Find(1).First();
}

qint32 TController_EmitenteDFe::GetCrt(qint32 EmpresaID)
{
    return PrimeiroValor(QStringLiteral("crt"), EmpresaID, &TEmitenteDFe::Crt);
}

QString TController_EmitenteDFe::GetUF(qint32 EmpresaID)
{
    return PrimeiroValor(QStringLiteral("uf"), EmpresaID, &TEmitenteDFe::Uf);
}

qint32 TController_EmitenteDFe::GetCodUltimoModelo(qint32 EmpresaID)
{
    return PrimeiroValor(QStringLiteral("codultimomodelo"), EmpresaID, &TEmitenteDFe::CodUltimoModelo);
}
